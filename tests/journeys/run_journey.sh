#!/usr/bin/env bash
# Runs one journey: the real program, headless, in a fresh program folder holding a copy of data.pak, driven by
# scripts. A journey file is bash: it defines `journey`, which uses the helpers below.
#   run_journey.sh KABOLTER DATA_PAK JOURNEY_FILE
# Exit status: 0 passed, 1 failed, 77 skipped.
set -u

KABOLTER=$1
DATA_PAK=$2
JOURNEY=$3

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kabolter-journey-XXXXXX")
HOME_DIR="$WORK/home"
mkdir -p "$HOME_DIR"
cp "$DATA_PAK" "$HOME_DIR/data.pak"
FAILED=0
STATUS=0
OUT="$WORK/out.txt"
BACKGROUND=()
cleanup() {
    local pid
    for pid in "${BACKGROUND[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    chmod -R u+w "$WORK" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    FAILED=1
}

# write_script NAME TEXT: a script file in the work folder; prints its path.
write_script() {
    printf '%s\n' "$2" > "$WORK/$1"
    echo "$WORK/$1"
}

# start_game SCRIPT_FILE OUTPUT: a run in the background, ended with the journey; prints nothing, sets GAME_PID.
start_game() {
    KABOLTER_HOST=headless KABOLTER_HOME="$HOME_DIR" KABOLTER_SCRIPT="$1" SDL_AUDIODRIVER=dummy \
        "$KABOLTER" > "$2" 2>&1 &
    GAME_PID=$!
    BACKGROUND+=("$GAME_PID")
}

# run_game SCRIPT_TEXT [SECONDS [FOLDER]]: one bounded run; STATUS holds its exit status (124 when it timed out),
# $OUT what it printed.
run_game() {
    local script seconds folder
    script=$(write_script script.txt "$1")
    seconds=${2:-20}
    folder=${3:-$HOME_DIR}
    KABOLTER_HOST=headless KABOLTER_HOME="$folder" KABOLTER_SCRIPT="$script" SDL_AUDIODRIVER=dummy \
        timeout "$seconds" "$KABOLTER" > "$OUT" 2>&1
    STATUS=$?
    if [ "$STATUS" -eq 124 ]; then fail "the program did not end within $seconds s"; fi
}

expect_status() {
    if [ "$STATUS" -ne "$1" ]; then fail "exit status $STATUS, expected $1"; sed 's/^/  | /' "$OUT"; fi
}

expect_nonzero_status() {
    if [ "$STATUS" -eq 0 ] || [ "$STATUS" -eq 124 ]; then fail "exit status $STATUS, expected a failure status"; fi
}

expect_output() {
    if ! grep -qF -- "$1" "$OUT"; then fail "output lacks \"$1\""; sed 's/^/  | /' "$OUT"; fi
}

expect_file() {
    if [ ! -s "$1" ]; then fail "no file $1"; fi
}

expect_no_file() {
    if [ -e "$1" ]; then fail "file $1 should not exist"; fi
}

# expect_in_file FILE TEXT
expect_in_file() {
    if ! grep -qF -- "$2" "$1" 2>/dev/null; then fail "$1 lacks \"$2\""; fi
}

# as_player: fills AS_PLAYER with the command prefix that runs the program as an ordinary user, so that file
# permissions apply (the superuser reads and writes past them): as root the unprivileged user "nobody", who then
# owns the program folder; otherwise nothing. Returns 77 (skip) when no such user can run the program.
AS_PLAYER=()
as_player() {
    AS_PLAYER=()
    if [ "$(id -u)" -ne 0 ]; then return 0; fi
    if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
        echo "SKIP: no unprivileged user to run as"
        return 77
    fi
    AS_PLAYER=(setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups)
    chmod a+rx "$WORK"
    chown -R nobody "$HOME_DIR"
    if ! "${AS_PLAYER[@]}" test -x "$KABOLTER"; then
        echo "SKIP: $KABOLTER cannot be run as nobody"
        return 77
    fi
}

# run_game_as_player SCRIPT_TEXT [SECONDS]: run_game as the user that as_player chose.
run_game_as_player() {
    local script seconds
    script=$(write_script script.txt "$1")
    chmod a+r "$script"
    seconds=${2:-20}
    "${AS_PLAYER[@]}" env KABOLTER_HOST=headless KABOLTER_HOME="$HOME_DIR" KABOLTER_SCRIPT="$script" \
        SDL_AUDIODRIVER=dummy timeout "$seconds" "$KABOLTER" > "$OUT" 2>&1
    STATUS=$?
    if [ "$STATUS" -eq 124 ]; then fail "the program did not end within $seconds s"; fi
}

# The drawn-text trace of the last run_game (every string the fonts drew: frame, x, y, width, height, text).
TRACE="$WORK/trace.txt"
export KABOLTER_TEXT_TRACE="$TRACE"
# Screenshots a journey keeps for people to look at: the test output folder (KABOLTER_JOURNEY_OUTPUT), one folder
# per journey; the work folder when none is given.
SHOTS="${KABOLTER_JOURNEY_OUTPUT:-$WORK/shots}/$(basename "$JOURNEY" .journey)"
mkdir -p "$SHOTS"

# expect_drawn TEXT: the last run drew TEXT (a whole string).
expect_drawn() {
    if ! awk -F'\t' -v t="$1" '$6 == t { found = 1 } END { exit !found }' "$TRACE" 2>/dev/null; then
        fail "\"$1\" was never drawn"
    fi
}

expect_not_drawn() {
    if awk -F'\t' -v t="$1" '$6 == t { found = 1 } END { exit !found }' "$TRACE" 2>/dev/null; then
        fail "\"$1\" was drawn"
    fi
}

# expect_row LEFT RIGHT: in the last frame that drew LEFT, RIGHT was drawn on the same line (a title and its value):
# the two texts' tops lie less than LEFT's height apart.
expect_row() {
    if ! awk -F'\t' -v a="$1" -v b="$2" '
        { f[NR] = $1; y[NR] = $3; t[NR] = $6 }
        $6 == a { frame = $1; ay = $3; ah = $5 }
        END {
            for (i = 1; i <= NR; i++)
                if (frame != "" && f[i] == frame && t[i] == b && (y[i] - ay < ah && ay - y[i] < ah)) exit 0
            exit 1
        }' "$TRACE" 2>/dev/null; then
        fail "\"$2\" was not drawn beside the last \"$1\""
    fi
}

# shellcheck source=/dev/null
source "$JOURNEY"
journey
JOURNEY_STATUS=$?
if [ "$JOURNEY_STATUS" -eq 77 ]; then exit 77; fi
if [ "$FAILED" -ne 0 ] || [ "$JOURNEY_STATUS" -ne 0 ]; then exit 1; fi
echo "PASS: $(basename "$JOURNEY" .journey)"
exit 0
