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
. scripts/lib.sh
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

vostra_trap
WORK=$(mktemp -d /tmp/vostra-run-XXXXXX)
vostra_track_path "$WORK"

DEMO=http://127.0.0.1:18080
SERVER_PID=""
if ! vostra_answers "$DEMO/"; then
    "$BUILD/tools/demo_server/vostra-demo-server" --port 18080 >/dev/null &
    SERVER_PID=$!
    vostra_track "$SERVER_PID"
    vostra_wait_until 10 "the demo server on $DEMO" vostra_answers "$DEMO/"
fi

# The pipe every launcher process holds open: its end is the run's end.
mkfifo "$WORK/alive"
(
    cat "$WORK/alive" >/dev/null
    [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null
) &
WATCH_PID=$!
vostra_track "$WATCH_PID"
exec 9>"$WORK/alive"

status=0
"$BUILD/vostra-launcher" "$@" 9>&9 || status=$?
exec 9>&-
# A fresh launcher or an updated client may still run: wait for the last,
# however long the player plays.
wait "$WATCH_PID" 2>/dev/null || true
vostra_untrack "$WATCH_PID"
# The watch has asked the server to stop: it is gone within three seconds,
# or killed.
[ -z "$SERVER_PID" ] || vostra_end "$SERVER_PID"
exit "$status"
