#!/bin/sh
# tour.sh BUILD_DIR [--update]
#
# The headless tour of the launcher, for a machine without a display (run
# by ./scripts/run.sh when DISPLAY is unset). Starts its own X server on a
# free display (Xvfb -displayfd) with openbox and an XEmbed tray (trayer),
# the demo operator server on a free port, and the launcher in a fresh data
# folder of its own (temporary XDG_DATA_HOME, XDG_CACHE_HOME, XDG_CONFIG_HOME
# and desktop folder: no earlier install or cookie is met). Then it walks
# the main flow as a player would, with xdotool, and saves a numbered
# screenshot of every step under tour/ at the checkout's root, and a contact
# sheet of them all (tour/contact-sheet.png). The last line of its output
# is the folder's path. Exits 1 when a step was not seen.
#
# With --update the demo server first publishes a newer client (a copy of
# the built launcher stamped 1.0.0.1, its download slowed so that the
# progress shows): the tour sees the download's progress in the login
# window, the hand-over, the installed client replaced and started, and
# the login again as 1.0.0.1, then goes on as usual with it.
#
# Where WebKit's bubblewrap sandbox cannot start (a chroot or a container),
# the tour turns the sandbox off for its own run, after a failed probe, and
# says so: it shows only the local demo pages.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=${1:-build}
UPDATE=""
[ "${2:-}" = "--update" ] && UPDATE=1
BENCH="$BUILD/tools/bench"
TOUR="$ROOT/tour"
LOGIN_TITLE="Vostra登录器"
GAME_MARKER=0f1a12  # the demo game's background
FORM_MARKER=1d2433  # the demo login page's background

WORK=$(mktemp -d /tmp/vostra-tour-XXXXXX)
PIDS=""
LAUNCHER_PID=""
# The processes of the tour's launcher: it, its game window, a fresh
# launcher after a new server and the web engine's helpers all carry the
# tour's marker in their environment.
tour_pids() {
    for environ in /proc/[0-9]*/environ; do
        if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qx "VOSTRA_TOUR_RUN=$WORK"; then
            pid=${environ#/proc/}
            echo "${pid%/environ}"
        fi
    done
}
cleanup() {
    for pid in $LAUNCHER_PID $(tour_pids); do kill "$pid" 2>/dev/null || true; done
    for pid in $PIDS; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    chmod -R u+rwx "$WORK" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

rm -rf "$TOUR"
mkdir -p "$TOUR"
FAILED=""
STEP=0

say() { echo "tour: $*" >&2; }
fail() {
    say "NOT SEEN: $1"
    FAILED="$FAILED $1"
}
# shot NAME: the next numbered screenshot.
shot() {
    STEP=$((STEP + 1))
    file=$(printf '%s/%02d-%s.png' "$TOUR" "$STEP" "$1")
    import -window root "$file" 2>/dev/null || fail "screenshot $1"
    say "$(basename "$file")"
}
# visible_window NAME [TIMEOUT_S]: the id of the largest visible window of
# that exact title, waiting for it; empty when none came.
visible_window() {
    i=0
    limit=$((${2:-20} * 10))
    while [ $i -lt $limit ]; do
        best=""
        best_area=0
        for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
            area=$((WIDTH * HEIGHT))
            if [ $area -gt $best_area ]; then best=$id; best_area=$area; fi
        done
        [ -n "$best" ] && { echo "$best"; return 0; }
        sleep 0.1
        i=$((i + 1))
    done
    return 0
}
gone() {
    i=0
    while [ $i -lt $((${2:-10} * 10)) ]; do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}
# answer_question TITLE STEP X: waits for the message box, photographs it
# and clicks its button at (X, 83) of the box (OK at 77, Cancel at 179).
answer_question() {
    box=$(visible_window "$1" 10)
    if [ -z "$box" ]; then
        fail "$2"
        return 1
    fi
    sleep 0.4
    shot "$2"
    geometry "$box"
    click_at $((X + $3)) $((Y + 83))
}
# file_version FILE: the FileVersion in the launcher's version record.
file_version() {
    objcopy -O binary --only-section=.vostra_version "$1" "$WORK/version-record" 2>/dev/null &&
        strings -a "$WORK/version-record" | sed -n '3p'
}
# geometry ID: sets X Y WIDTH HEIGHT of the window.
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
click_at() {
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool click "${3:-1}"
}
# pixels TIMEOUT_MS GOAL...: wait-for-pixels on the root window.
pixels() {
    t=$1
    shift
    "$BENCH/wait-for-pixels" --timeout "$t" "$@" >/dev/null 2>&1
}

# --- The display, the window manager, the tray ------------------------------
mkfifo "$WORK/display"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
PIDS="$PIDS $!"
NUMBER=""
read -r NUMBER <"$WORK/display" || true
[ -n "$NUMBER" ] || { say "Xvfb did not start"; cat "$WORK/xvfb.log" >&2; exit 1; }
export DISPLAY=":$NUMBER"
say "X display $DISPLAY"
openbox >/dev/null 2>&1 &
PIDS="$PIDS $!"
i=0
while [ $i -lt 100 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    sleep 0.1
    i=$((i + 1))
done
trayer --edge top --align right --widthtype request --height 24 \
    --SetDockType true --SetPartialStrut true >/dev/null 2>&1 &
PIDS="$PIDS $!"
export NO_AT_BRIDGE=1 GTK_A11Y=none
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}"

# --- A fresh data folder of the tour's own -----------------------------------
export XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache" XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$XDG_CONFIG_HOME" "$WORK/Desktop"
echo "XDG_DESKTOP_DIR=\"$WORK/Desktop\"" >"$XDG_CONFIG_HOME/user-dirs.dirs"
# No default browser of the machine's is started from the tour.
export BROWSER=true

if ! "$BUILD/tools/tour/webkit-probe"; then
    export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1
    say "WebKit's sandbox (bubblewrap) cannot start here; this tour of the local demo pages runs with it turned off"
    "$BUILD/tools/tour/webkit-probe" || say "the web engine does not start even without its sandbox"
fi

# --- The demo operator server ------------------------------------------------
PUBLISH=""
if [ -n "$UPDATE" ]; then
    # About five seconds of download for the client as built.
    size=$(stat -c %s "$BUILD/vostra-launcher")
    PUBLISH="--publish 1.0.0.1 --publish-rate $((size / 5))"
fi
# shellcheck disable=SC2086
"$BUILD/tools/demo_server/vostra-demo-server" --port 0 $PUBLISH >"$WORK/server.out" 2>"$WORK/server.err" &
PIDS="$PIDS $!"
OPERATOR=""
i=0
while [ -z "$OPERATOR" ] && [ $i -lt 100 ]; do
    OPERATOR=$(sed -n 's/^listening on //p' "$WORK/server.out" | head -n 1)
    [ -n "$OPERATOR" ] || sleep 0.1
    i=$((i + 1))
done
[ -n "$OPERATOR" ] || { say "the demo server did not start"; exit 1; }
say "demo operator server $OPERATOR"

# --- The tour ----------------------------------------------------------------
VOSTRA_OPERATOR_URL="$OPERATOR" VOSTRA_TOUR_RUN="$WORK" \
    "$BUILD/vostra-launcher" >"$WORK/launcher.out" 2>"$WORK/launcher.err" &
LAUNCHER_PID=$!

INSTALLED="$XDG_DATA_HOME/orbix/vstr/vostra-launcher"
if [ -n "$UPDATE" ]; then
    # The update: its download runs at the login page's first load.
    i=0
    while [ $i -lt 300 ] && ! ls "$XDG_DATA_HOME"/cache/kxvstrtmp.exe.*.part >/dev/null 2>&1; do
        sleep 0.1
        i=$((i + 1))
    done
    if [ $i -ge 300 ]; then
        fail "update download"
    else
        sleep 1.5
        shot update-download-progress
    fi
    # The hand-over replaces the installed client and starts it: 1.0.0.1.
    i=0
    while [ $i -lt 600 ] && [ "$(file_version "$INSTALLED")" != 1.0.0.1 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    [ $i -lt 600 ] || fail "installed client replaced by 1.0.0.1"
    # The first launcher has ended; the new one shows the login again.
    i=0
    while [ $i -lt 200 ] && kill -0 "$LAUNCHER_PID" 2>/dev/null; do
        sleep 0.1
        i=$((i + 1))
    done
    LAUNCHER_PID=""
    sleep 1
fi

# The login window with the operator's login form.
LOGIN=$(visible_window "$LOGIN_TITLE" 30)
if [ -z "$LOGIN" ]; then
    fail "login window"
else
    geometry "$LOGIN"
    LX=$X
    LY=$Y
    # The popup sits at (409, 139) of the login window; the form's page
    # shows its background at (600, 420) of the popup.
    pixels 30000 "$((LX + 1009)),$((LY + 559))=$FORM_MARKER" || fail "login form"
    sleep 0.5
    if [ -n "$UPDATE" ]; then
        shot login-after-update
        # The new client asked the version service as 1.0.0.1 and was told
        # it is current; the update log has both processes' lines.
        curl -s "$OPERATOR/demo/stats" | grep -q '^version 2$' || fail "version query of the updated client"
        LOG="$XDG_DATA_HOME/orbix/vstr/res/update.log"
        if [ -f "$LOG" ]; then
            iconv -f UTF-16LE -t UTF-8 "$LOG" | tr -d '\r' >"$TOUR/update.log.txt"
            say "update log:"
            sed 's/^/    /' "$TOUR/update.log.txt" >&2
        else
            fail "update log"
        fi
    else
        shot login-window
    fi
    # The account field, then the password, typed as a player does.
    click_at $((LX + 589)) $((LY + 336))
    xdotool type --delay 60 "player1"
    xdotool key Tab
    xdotool type --delay 60 "secret"
    sleep 0.3
    shot login-typed
    xdotool key Return
fi

# The hand-over: the frame with the game window inside it.
GAME=$(visible_window "Vostra" 30)
FRAME=$(visible_window "$LOGIN_TITLE" 10)
[ -n "$GAME" ] && [ -n "$FRAME" ] || fail "frame with the game window"
if [ -n "$FRAME" ]; then
    geometry "$FRAME"
    FX=$X
    FY=$Y
    FW=$WIDTH
    pixels 30000 "$((FX + 100)),$((FY + 80))=$GAME_MARKER" || fail "game page in the frame"
    sleep 1
    shot frame-with-game

    # A click in the game: the ship fires.
    click_at $((FX + FW / 2)) $((FY + 500))
    sleep 0.4
    shot click-in-game

    # Full screen by its button, back by the full-screen key (F11).
    click_at $((FX + FW - 192 + 30)) $((FY + 15))
    pixels 10000 "100,10=$GAME_MARKER" || fail "full screen"
    sleep 0.5
    shot full-screen
    xdotool key F11
    pixels 10000 "$((FX + 100)),$((FY + 80))=$GAME_MARKER" || true
    sleep 0.8
    shot full-screen-left

    # The boss key (F10) hides the frame with the game, and shows it again.
    xdotool key F10
    gone "$LOGIN_TITLE" 10 || fail "boss key hides"
    sleep 0.3
    shot boss-key-hidden
    xdotool key F10
    [ -n "$(visible_window "$LOGIN_TITLE" 10)" ] || fail "boss key shows"
    sleep 0.8
    shot boss-key-shown

    # The cache cleaning over a disk cache full of files: the overlay.
    python3 - "$XDG_CACHE_HOME/orbix/vstr/webcache/tour-filler" <<'PY'
import os, sys
root = sys.argv[1]
for d in range(300):
    folder = os.path.join(root, "d%03d" % d)
    os.makedirs(folder, exist_ok=True)
    for f in range(200):
        with open(os.path.join(folder, "entry%03d" % f), "w") as out:
            out.write("cached")
PY
    click_at $((FX + FW - 384 + 40)) $((FY + 15))
    OVERLAY=$(visible_window "缓存清理中，请稍后……" 10)
    if [ -z "$OVERLAY" ]; then
        fail "cache cleaning overlay"
    else
        shot cache-cleaning-overlay
        T0=$(date +%s%N)
        gone "缓存清理中，请稍后……" 60 || fail "cache cleaning ends"
        say "the overlay was on screen for about $(( ($(date +%s%N) - T0) / 1000000 )) ms after the screenshot"
    fi
    [ ! -e "$XDG_CACHE_HOME/orbix/vstr/webcache/tour-filler" ] || fail "cache folder emptied"
    sleep 0.5
    shot cache-cleaned

    # The tray icon's menu (trayer at the top right).
    click_at 1587 12 3
    sleep 0.8
    shot tray-menu
    xdotool key Escape
    sleep 0.3

    # The new-server question, declined; the exit question, answered OK:
    # the launcher ends.
    click_at $((FX + FW - 531 + 30)) $((FY + 15))
    answer_question "选服" new-server-question 179 && # Cancel
        { gone "选服" 10 || fail "new-server question answered"; }
    click_at $((FX + FW - 28 + 10)) $((FY + 15))
    answer_question "关闭提示" exit-question 77 || true # OK
fi

# The launcher ends, and the game window within about two seconds.
i=0
while [ -n "$(tour_pids)" ] && [ $i -lt 50 ]; do
    sleep 0.2
    i=$((i + 1))
done
if [ -n "$(tour_pids)" ]; then
    fail "every launcher process ends after the exit question"
else
    LAUNCHER_PID=""
    shot ended
fi

# --- The contact sheet --------------------------------------------------------
montage -label '%t' "$TOUR"/[0-9][0-9]-*.png -tile 3x -geometry 800x450+6+6 \
    -background '#202020' -fill white -pointsize 16 "$TOUR/contact-sheet.png" 2>/dev/null ||
    fail "contact sheet"

if [ -n "$FAILED" ]; then
    say "steps not seen:$FAILED"
    cp "$WORK/launcher.err" "$TOUR/launcher.err" 2>/dev/null || true
    echo "$TOUR"
    exit 1
fi
say "every step seen"
echo "$TOUR"
