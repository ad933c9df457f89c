#!/bin/sh
# run-with-xvfb.sh [--wm openbox] [--compositor xcompmgr] [--limit SECONDS] COMMAND [ARGS...]
#
# Runs COMMAND on a private X server (Xvfb, 1600x900, 24 bit) on a free
# display, optionally with the openbox window manager and a compositing
# manager, then stops them all. The window tests run once each way: window
# managers change focus and placement, a compositor turns window opacity
# on, and every setup must pass.
#
# COMMAND gets SECONDS (default 240) to finish: then it is sent SIGTERM and,
# five seconds later, SIGKILL, so a hung test fails with its name and the
# runner still ends what it started (the programs a test starts die with
# it).
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
VOSTRA_SCRIPT=run-with-xvfb
. "$ROOT/scripts/lib.sh"
vostra_trap

WM=""
COMPOSITOR=""
LIMIT=240
while [ $# -gt 0 ]; do
    case "$1" in
        --wm) WM="$2"; shift 2 ;;
        --compositor) COMPOSITOR="$2"; shift 2 ;;
        --limit) LIMIT="$2"; shift 2 ;;
        *) break ;;
    esac
done

vostra_start_xvfb -screen 0 1600x900x24 -noreset
[ -n "$WM" ] && vostra_start_wm "$WM"

if [ -n "$COMPOSITOR" ]; then
    "$COMPOSITOR" >/dev/null 2>&1 &
    vostra_track $!
    vostra_wait_until 10 "$COMPOSITOR to composite the screen" vostra_selection_owned _NET_WM_CM_S0
fi

# GTK under a bare server: no accessibility bus, no session bus services.
export NO_AT_BRIDGE=1
export GTK_A11Y=none
# Nor a session bus: GLib would start one of its own (X11 autolaunch) that
# outlives the test.
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}"
export VOSTRA_UI_WM="${WM:-none}${COMPOSITOR:+-$COMPOSITOR}"

status=0
timeout -k 5 "$LIMIT" "$@" || status=$?
[ $status -eq 124 ] && vostra_say "timed out after $LIMIT s: $*"
exit $status
