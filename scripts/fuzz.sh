#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build briefly on its seed corpus (fuzz/corpus/NAME). Usage: scripts/fuzz.sh BUILD_DIR
set -eu
dir=$1
secs=${KABOLTER_FUZZ_SECONDS:-15}
cd "$(dirname "$0")/.."
status=0
for bin in "$dir"/bin/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin"); name=${name#fuzz_}
  work=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  if "$bin" -max_total_time="$secs" -rss_limit_mb=2048 -timeout=10 "$work" >"$dir/fuzz_$name.log" 2>&1; then
    echo "fuzz $name: ok"
  else
    echo "fuzz $name: FAILED"; tail -40 "$dir/fuzz_$name.log"; status=1
  fi
  rm -rf "$work"
done
exit $status
