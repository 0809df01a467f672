#!/usr/bin/env python3
"""Network play with real processes on 127.0.0.1: a dedicated headless server and headless clients that find it by
Refresh, join, chat in the lobby and play a whole match as scripted humans against the server's computer player.

    network_play.py KABOLTER DATA_PAK match|three|password|hostile|lossy HOSTILE_PEER

After every turn both sides' per-turn digests in log.txt must be equal. "three" runs two clients and kills one of
them mid-battle; "password" joins with a wrong password; "hostile" runs the hostile peer beside an honest client;
"lossy" puts the server and the client in two network namespaces of their own, joined through vde-wirefilter with
packet loss and delay (as root; skipped where namespaces cannot be made). Every run is bounded in time; exit 0
passed, 1 failed, 77 skipped.
"""
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

KABOLTER, DATA_PAK, MODE = sys.argv[1], sys.argv[2], sys.argv[3]
HOSTILE = sys.argv[4] if len(sys.argv) > 4 else ""
MATCH_SECONDS = 240
DIGEST = re.compile(r"Turn digest battle (\d+) shot (\d+): land ([0-9a-f]+) tanks ([0-9a-f]+)")
PROCS = []


def fail(text):
    print("FAIL:", text)
    raise SystemExit(1)


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# The default keys with "Chat Taunt" on T, as a player who chats would set them in Customize Controls.
CONTROL_KEYS = [0x86, -1, 0xC3, 0x25, 0x26, 0x27, 0x28, 0xC1, -1, -1, 0xC2, 122, 0x54]
CONTROL_FLAGS = [0] * 11 + [1, 0]


def controls_dat():
    n = len(CONTROL_KEYS)
    return struct.pack("<Ii%di" % n, 1, n, *CONTROL_KEYS) + struct.pack("<i%di" % n, n, *CONTROL_FLAGS)


def make_home(root, name, files, controls=True):
    home = os.path.join(root, name)
    os.makedirs(home)
    shutil.copy(DATA_PAK, os.path.join(home, "data.pak"))
    for file_name, text in files.items():
        with open(os.path.join(home, file_name), "w") as f:
            f.write(text)
    if controls:
        with open(os.path.join(home, "controls.dat"), "wb") as f:
            f.write(controls_dat())
    return home


def start(home, script=None, extra=None, prefix=()):
    env = dict(os.environ, KABOLTER_HOST="headless", KABOLTER_HOME=home, SDL_AUDIODRIVER="dummy",
               KABOLTER_BROADCAST="127.255.255.255")
    if script:
        path = os.path.join(home, "script.txt")
        with open(path, "w") as f:
            f.write(script)
        env["KABOLTER_SCRIPT"] = path
    env.update(extra or {})
    out = open(os.path.join(home, "out.txt"), "w")
    p = subprocess.Popen(list(prefix) + [KABOLTER], env=env, stdout=out, stderr=subprocess.STDOUT)
    PROCS.append(p)
    return p


def read(home, name):
    try:
        with open(os.path.join(home, name), errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def log(home):
    return read(home, "log.txt")


def wait_for(predicate, seconds, what):
    end = time.time() + seconds
    while time.time() < end:
        if predicate():
            return
        time.sleep(0.25)
    fail("timed out waiting for " + what)


def output(home):
    return read(home, "out.txt")


def await_join(server, name, home, proc, lossy):
    """Waits for the client to join. Over the lossy link a Refresh's query or answer may be lost, and the client's
    script, finding no server listed, ends: it is started again, as a player would press Refresh again."""
    end = time.time() + 150
    tries = 1
    while time.time() < end:
        if "%s joined" % name in log(server):
            return proc
        if proc.poll() is not None:
            seen = output(home)
            if lossy and '"Arena" was not drawn' in seen and tries < 4:
                print("%s saw no server after a Refresh (a lost packet); starting it again" % name)
                tries += 1
                proc = start(home, extra={"KABOLTER_OWNER": name, "KABOLTER_BROADCAST": "10.77.0.255"},
                             script=open(os.path.join(home, "script.txt")).read(), prefix=proc.args[:-1])
                continue
            fail("%s ended before joining (%s):\n%s" % (name, proc.returncode, seen[-2000:]))
        time.sleep(0.25)
    fail("timed out waiting for %s to join:\n%s" % (name, output(home)[-2000:]))


def digests(home):
    return {(int(b), int(s)): (land, tanks) for b, s, land, tanks in DIGEST.findall(log(home))}


# The server's match, set through its menus as its owner would before starting it dedicated: one battle of tanks
# with 300 hitpoints against an elite computer, at the fastest game speed.
SERVER_SETUP = "\n".join([
    'wait-text "Settings" 600', 'tap-text "Settings"', 'wait-text "Tank Options" 100', 'tap-text "Tank Options"',
    'wait-text "Hitpoints" 100', 'tap-text "Hitpoints"'] + ["key LEFT"] * 6 + [
    'tap-text "Done"', 'wait-text "Gameplay Options" 100', 'tap-text "Gameplay Options"',
    'wait-text "Battles" 100', 'tap-text "Battles"', 'tap-text "Difficulty"'] + ["key RIGHT"] * 7 + [
    'tap-text "Update Scale"'] + ["key RIGHT"] * 13 + ['tap-text "Done"', "frames 5", "quit"]) + "\n"


def set_up_server(home):
    path = os.path.join(home, "setup.txt")
    with open(path, "w") as f:
        f.write(SERVER_SETUP)
    env = dict(os.environ, KABOLTER_HOST="headless", KABOLTER_HOME=home, SDL_AUDIODRIVER="dummy",
               KABOLTER_SCRIPT=path)
    subprocess.run([KABOLTER], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    os.remove(os.path.join(home, "log.txt"))


# Return as the window sends it: the key of "Fire cannon" and the character 13.
ENTER = ["key FIRE", "char 13"]


def client_script(chat, presses, enter=False):
    lines = ['wait-text "Settings" 600', 'tap-text "Settings"', 'wait-text "Network Game" 100',
             'tap-text "Network Game"', 'wait-text "Join Game" 100', 'tap-text "Join Game"',
             'wait-text "Refresh" 100', 'tap-text "Refresh"', 'wait-text "Arena" 300', 'frames 15',
             'tap-text "Arena"', 'frames 15', 'tap-text "Join"', 'wait-text "Players:" 300']
    if chat:
        # Default controls leave "Chat Taunt" unbound: Enter opens and sends the line, as the lobby's hint says.
        chat_key = ENTER if enter else ["key T"]
        lines += chat_key + ["char " + c for c in chat.replace(" ", "_")] + chat_key + ["frames 10"]
    for _ in range(presses):
        lines += ["key FIRE", "frames 20"]
    lines.append("quit")
    return "\n".join(lines) + "\n"


def compare(server_home, client_home, name):
    s, c = digests(server_home), digests(client_home)
    common = sorted(set(s) & set(c))
    if len(common) < 3:
        fail("%s: only %d turns to compare (server %d, client %d)" % (name, len(common), len(s), len(c)))
    for key in common:
        if s[key] != c[key]:
            fail("%s: after battle %d shot %d the server has %s and the client %s" % (name, key[0], key[1], s[key],
                                                                                        c[key]))
    print("%s: %d turns with equal land and tanks" % (name, len(common)))


class LossyLink:
    """Two namespaces, each with one tap device, joined by vde_plug through wirefilter: 3% loss, 40 ms each way."""
    SERVER_IP, CLIENT_IP = "10.77.0.1", "10.77.0.2"

    def __init__(self):
        tag = str(os.getpid())
        self.server_ns, self.client_ns = "kbnet-s" + tag, "kbnet-c" + tag
        self.made = []

    def skip(self, why):
        print("SKIP: lossy link not available:", why)
        raise SystemExit(77)

    def up(self):
        if os.geteuid() != 0:
            self.skip("not root")
        for tool in ("ip", "dpipe", "vde_plug", "wirefilter"):
            if not shutil.which(tool):
                self.skip("no " + tool)
        for ns in (self.server_ns, self.client_ns):
            if subprocess.run(["ip", "netns", "add", ns], capture_output=True).returncode != 0:
                self.skip("cannot make a network namespace")
            self.made.append(ns)
        PROCS.append(subprocess.Popen(
            ["dpipe", "ip", "netns", "exec", self.server_ns, "vde_plug", "tap://kbtap", "=", "wirefilter", "-l", "3",
             "-d", "40", "=", "ip", "netns", "exec", self.client_ns, "vde_plug", "tap://kbtap"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        for ns, ip in ((self.server_ns, self.SERVER_IP), (self.client_ns, self.CLIENT_IP)):
            wait_for(lambda: subprocess.run(["ip", "netns", "exec", ns, "ip", "link", "show", "kbtap"],
                                            capture_output=True).returncode == 0, 10, "the tap device")
            for cmd in (["ip", "link", "set", "lo", "up"], ["ip", "link", "set", "kbtap", "up"],
                        ["ip", "addr", "add", ip + "/24", "dev", "kbtap"]):
                subprocess.run(["ip", "netns", "exec", ns] + cmd, check=True)

    def prefix(self, ns):
        return ["ip", "netns", "exec", ns]

    def down(self):
        for ns in self.made:
            subprocess.run(["ip", "netns", "del", ns], capture_output=True)


def main():
    root = tempfile.mkdtemp(prefix="kabolter-net-")
    link = LossyLink() if MODE == "lossy" else None
    try:
        server_prefix, client_prefix, server_ip = [], [], "127.0.0.1"
        if link:
            link.up()
            server_prefix, client_prefix = link.prefix(link.server_ns), link.prefix(link.client_ns)
            server_ip = link.SERVER_IP
        port = free_port()
        server_txt = "port %d\nservername Arena\nstattime 4\nshottime 15\n" % port
        if MODE == "password":
            server_txt += "password secret\n"
        server = make_home(root, "server", {"server.txt": server_txt})
        set_up_server(server)
        start(server, extra={"KABOLTER_DEDICATED": "1"}, prefix=server_prefix)
        wait_for(lambda: "Dedicated server on port %d." % port in log(server), 30, "the server")
        listed = {"servers.txt": "# the test's server\n%s:%d\n" % (server_ip, port)}

        if MODE == "password":
            home = make_home(root, "mallory", listed)
            start(home, client_script("", 20), {"KABOLTER_OWNER": "Mallory"})
            wait_for(lambda: "Refused a join" in log(server), 60, "the refusal")
            wait_for(lambda: "Wrong password." in log(home), 30, "the client to be told")
            if "Mallory joined" in log(server):
                fail("a wrong password joined")
            print("a wrong password is refused")
            return

        names = ["Alice", "Bob"] if MODE == "three" else ["Alice"]
        clients = []
        for name in names:
            defaults = name == "Bob"   # Bob keeps the default controls
            home = make_home(root, name.lower(), listed, controls=not defaults)
            extra = {"KABOLTER_OWNER": name}
            if link:
                extra["KABOLTER_BROADCAST"] = "10.77.0.255"
            clients.append((name, home, start(home, client_script("hello from " + name, 900, enter=defaults), extra,
                                                  prefix=client_prefix)))
        for i, (name, home, proc) in enumerate(clients):
            clients[i] = (name, home, await_join(server, name, home, proc, bool(link)))
        for name, home, _ in clients:
            wait_for(lambda: "%s: hello_from_%s" % (name, name) in log(home), 120, name + "'s chat to come back")
        wait_for(lambda: "Starting game in" in log(server), 120, "the countdown")

        hostile = None
        if MODE == "hostile":
            hostile = subprocess.Popen([HOSTILE, "127.0.0.1", str(port), "100000"], stdout=subprocess.PIPE,
                                       stderr=subprocess.STDOUT, text=True)
            PROCS.append(hostile)

        if MODE == "three":
            wait_for(lambda: len(digests(server)) >= 3, 120, "three turns")
            victim = clients.pop()
            victim[2].send_signal(signal.SIGKILL)
            wait_for(lambda: "%s dropped." % victim[0] in log(server), 60, "the killed client to be dropped")
            print("%s was killed and dropped" % victim[0])

        wait_for(lambda: "has won." in log(server) or "All tanks are dead" in log(server), MATCH_SECONDS,
                 "the outcome")
        time.sleep(2)   # the clients' last updates and log flushes
        for name, home, _ in clients:
            compare(server, home, name)
        if hostile:
            out, _ = hostile.communicate(timeout=120)
            print(out.strip())
            if hostile.returncode != 0:
                fail("the hostile peer reports %d" % hostile.returncode)
        for p in PROCS[:1]:
            if p.poll() is not None:
                fail("the server ended with %s" % p.returncode)
        print("the match ended:", [l for l in log(server).splitlines() if "has won." in l][-1:])
    finally:
        for p in PROCS:
            if p.poll() is None:
                p.kill()
            p.wait()
        if link:
            link.down()
        if os.environ.get("KABOLTER_KEEP_NET"):
            print("kept", root)
        else:
            shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
