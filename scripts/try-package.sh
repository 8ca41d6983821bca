#!/usr/bin/env bash
# Installs the Debian package on this machine and tries it as a new user would: ostrakon-initdb
# --demo into a temporary folder, then ostrakon on a virtual screen (Xvfb) until its login dialog
# shows; then a first start with no database at all, where the offer to make one is taken with
# Enter (an empty hotel) and the login dialog follows. The package is removed at the end, also
# when a step fails. Needs root (or sudo) for apt-get.
#
#   bash scripts/try-package.sh [PACKAGE.deb]      (default: made from build/ by check-package.sh)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

work=$(mktemp -d)
chmod 700 "$work"
xvfb_pid=""
program_pid=""
installed=0
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    if [ "$installed" = 1 ]; then
        $SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq ostrakon >/dev/null &&
            echo "removed the package"
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "try-package: $*" >&2; exit 1; }

deb=${1:-}
if [ -z "$deb" ]; then
    bash "$root/scripts/check-package.sh" "${OSTRAKON_BUILD_DIR:-$root/build}" "$work/package" >/dev/null
    deb=$(ls "$work"/package/ostrakon_*.deb)
fi
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")

echo "installing $deb"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
installed=1
[ "$(command -v ostrakon)" = /usr/bin/ostrakon ] || fail "ostrakon is not /usr/bin/ostrakon"
[ "$(command -v ostrakon-initdb)" = /usr/bin/ostrakon-initdb ] || fail "ostrakon-initdb is not in /usr/bin"
man -w ostrakon >/dev/null && man -w ostrakon-initdb >/dev/null || fail "a manual page is missing"

display=90
while [ -e /tmp/.X11-unix/X$display ] || [ -e /tmp/.X$display-lock ]; do display=$((display + 1)); done
Xvfb :$display -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$display ] && break; sleep 0.1; done
export DISPLAY=:$display

# The name of the window the running copy brings forward, asked the way a second copy asks.
front_window() {
    python3 - "$1/Quellmoor-$(id -u)" <<'PY' 2>/dev/null || true
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.settimeout(5)
s.connect(sys.argv[1])
s.sendall(b"raise\n")
print(s.makefile().readline().strip())
PY
}

wait_for_window() { # runtime folder, window name
    for _ in $(seq 300); do
        [ "$(front_window "$1")" = "$2" ] && return 0
        kill -0 "$program_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Runs the installed program on its own data and runtime folders.
start_program() { # name
    mkdir -p "$work/$1/run" && chmod 700 "$work/$1/run"
    XDG_DATA_HOME="$work/$1/data" XDG_RUNTIME_DIR="$work/$1/run" /usr/bin/ostrakon >"$work/$1/output.txt" 2>&1 &
    program_pid=$!
}

stop_program() { # name
    kill "$program_pid"
    wait "$program_pid" || fail "ostrakon ended with exit code $?: $(cat "$work/$1/output.txt")"
    program_pid=""
}

# 1. The demo hotel made by the set-up tool, then the program to its login dialog.
XDG_DATA_HOME="$work/demo/data" ostrakon-initdb --demo "$work/demo/data/Varnholt/Tolmere/"
start_program demo
wait_for_window "$work/demo/run" LoginForm || fail "no login dialog: $(cat "$work/demo/output.txt")"
echo "the login dialog shows on the demo hotel"
stop_program demo

# 2. A first start without a database: the offer comes, Enter takes its first choice (an empty
# hotel), the set-up tool found on the PATH makes it and the login dialog follows.
start_program first
for _ in $(seq 300); do
    grep -q "There is no hotel database yet" "$work/first/output.txt" && break
    sleep 0.1
done
grep -q "There is no hotel database yet" "$work/first/output.txt" || fail "no offer: $(cat "$work/first/output.txt")"
window=$(xdotool search --sync --onlyvisible --name 'Ostrakon Lite Version' | head -1)
sleep 0.5
xdotool windowfocus --sync "$window" key Return
wait_for_window "$work/first/run" LoginForm || fail "no login dialog after the offer: $(cat "$work/first/output.txt")"
[ -f "$work/first/data/Varnholt/Tolmere/ZDB.db" ] || fail "no database was made"
echo "a first start offers a new database, makes it and shows the login dialog"
stop_program first
