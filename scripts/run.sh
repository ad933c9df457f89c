#!/bin/sh
# run.sh [LAUNCHER ARGUMENTS...]
#
# Installs what is missing, builds the launcher and runs it.
#
# On a desktop session (DISPLAY set): against the demo operator server on
# http://127.0.0.1:18080, started here unless something already answers
# there. The server stops when the last launcher process of this run has
# ended: every launcher process inherits the writing end of a pipe (a fresh
# launcher after "new server", the update hand-over and the client it
# starts included), and the server is stopped once the pipe's reader sees
# its end. Arguments are passed to the launcher (`run.sh -u` asks the
# uninstall question).
#
# With no display (a fresh server, CI), or with --tour: the headless tour
# (scripts/tour.sh), which starts its own X server and walks the main flow
# with screenshots. --tour-update takes the tour with a self-update first.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

BUILD=build
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOSTRA_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

case "${1:-}" in
    --tour) exec ./scripts/tour.sh "$BUILD" ;;
    --tour-update) exec ./scripts/tour.sh "$BUILD" --update ;;
esac
if [ -z "${DISPLAY:-}" ]; then
    exec ./scripts/tour.sh "$BUILD"
fi

WORK=$(mktemp -d /tmp/vostra-run-XXXXXX)
SERVER_PID=""
WATCH_PID=""
cleanup() {
    [ -n "$WATCH_PID" ] && kill "$WATCH_PID" 2>/dev/null || true
    [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if ! curl -s -o /dev/null --max-time 2 "http://127.0.0.1:18080/"; then
    "$BUILD/tools/demo_server/vostra-demo-server" --port 18080 >/dev/null &
    SERVER_PID=$!
fi

# The pipe every launcher process holds open: its end is the run's end.
mkfifo "$WORK/alive"
(
    cat "$WORK/alive" >/dev/null
    [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null
) &
WATCH_PID=$!
exec 9>"$WORK/alive"

status=0
"$BUILD/vostra-launcher" "$@" 9>&9 || status=$?
exec 9>&-
# A fresh launcher or an updated client may still run: wait for the last.
wait "$WATCH_PID" 2>/dev/null || true
WATCH_PID=""
if [ -n "$SERVER_PID" ]; then
    wait "$SERVER_PID" 2>/dev/null || true
    SERVER_PID=""
fi
exit "$status"
