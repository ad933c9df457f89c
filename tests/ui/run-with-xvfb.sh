#!/bin/sh
# run-with-xvfb.sh [--wm openbox] [--compositor xcompmgr] [--tray trayer] COMMAND [ARGS...]
#
# Runs COMMAND on a private X server (Xvfb, 1600x900, 24 bit) on a free
# display, optionally with the openbox window manager and a compositing
# manager, then stops them all. The window tests run once each way: window
# managers change focus and placement, a compositor turns window opacity
# on, and every setup must pass. A tray (trayer, an XEmbed system tray)
# sits at the screen's top right when asked for, as a desktop panel's does.
set -eu

WM=""
COMPOSITOR=""
TRAY=""
while [ $# -gt 0 ]; do
    case "$1" in
        --wm) WM="$2"; shift 2 ;;
        --compositor) COMPOSITOR="$2"; shift 2 ;;
        --tray) TRAY="$2"; shift 2 ;;
        *) break ;;
    esac
done

# Xvfb picks a free display itself and reports its number on a pipe.
DISPLAY_FIFO=$(mktemp -u /tmp/vostra-xvfb-XXXXXX)
mkfifo "$DISPLAY_FIFO"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp -noreset 3>"$DISPLAY_FIFO" 2>/dev/null &
XVFB_PID=$!
read -r NUMBER <"$DISPLAY_FIFO"
rm -f "$DISPLAY_FIFO"
export DISPLAY=":$NUMBER"

WM_PID=""
COMPOSITOR_PID=""
TRAY_PID=""
# A helper may be gone already (a test restarts the tray): a failed kill
# must not stop the cleanup before the server goes.
cleanup() {
    for pid in $TRAY_PID $COMPOSITOR_PID $WM_PID $XVFB_PID; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM

if [ -n "$WM" ]; then
    "$WM" >/dev/null 2>&1 &
    WM_PID=$!
    # Ready once it has claimed the screen's window-manager selection.
    for _ in $(seq 1 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
fi

if [ -n "$COMPOSITOR" ]; then
    "$COMPOSITOR" >/dev/null 2>&1 &
    COMPOSITOR_PID=$!
    # It claims the compositing-manager selection at once; the shell has
    # no way to ask for a selection's owner, so give it a moment.
    sleep 0.5
fi

if [ -n "$TRAY" ]; then
    # The tests wait for its selection (_NET_SYSTEM_TRAY_S0) themselves.
    "$TRAY" --edge top --align right --widthtype request --height 24 \
        --SetDockType true --SetPartialStrut true >/dev/null 2>&1 &
    TRAY_PID=$!
fi

# GTK under a bare server: no accessibility bus, no session bus services.
export NO_AT_BRIDGE=1
export GTK_A11Y=none
# Nor a session bus: GLib would start one of its own (X11 autolaunch) that
# outlives the test.
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}"
export VOSTRA_UI_WM="${WM:-none}${COMPOSITOR:+-$COMPOSITOR}"
export VOSTRA_UI_TRAY="${TRAY:-none}"
"$@"
