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
VOSTRA_SCRIPT=tour
. "$ROOT/scripts/lib.sh"
vostra_trap
BUILD=${1:-build}
UPDATE=""
[ "${2:-}" = "--update" ] && UPDATE=1
BENCH="$BUILD/tools/bench"
TOUR="$ROOT/tour"
LOGIN_TITLE="Vostra登录器"
PLEASE_WAIT="缓存清理中，请稍后……"
GAME_MARKER=0f1a12  # the demo game's background
FORM_MARKER=1d2433  # the demo login page's background
PROGRESS_FILL=cbae5b  # the download's progress bar in the login window
# The please-wait overlay, drawn at 229/255 over a capture of what lies
# beneath (no compositor runs here): its shade (0x191919) over the game's
# background, and its text (0xfff5d3) over the same.
OVERLAY_SHADE=181918
OVERLAY_TEXT=e7dfbf
# The tray menu opens below and left of the icon at the top right: its
# face (the toolkit's menu colour, white) fills that corner.
TRAY_MENU_AREA="1480,30,100,20"
TRAY_MENU_CHECK="$TRAY_MENU_AREA=ffffff:0.5"

WORK=$(mktemp -d /tmp/vostra-tour-XXXXXX)
vostra_track_path "$WORK"
LAUNCHER_PID=""
# The processes of the tour's launcher: it, its game window, a fresh
# launcher after a new server and the web engine's helpers all carry the
# tour's marker in their environment.
MARKER="VOSTRA_TOUR_RUN=$WORK"
tour_pids() { vostra_marked_pids "$MARKER"; }
end_launchers() { vostra_stop_marked "$MARKER"; }
vostra_on_exit end_launchers

rm -rf "$TOUR"
mkdir -p "$TOUR"
FAILED=""
STEP=0

say() { echo "tour: $*" >&2; }
fail() {
    say "NOT SEEN: $1"
    FAILED="$FAILED $1"
}
# shot NAME [TIMEOUT_MS CHECK...]: waits until the screen shows the step
# (the wait-for-pixels checks, in root coordinates) and saves the very
# screen that met them as the next numbered picture; a step whose pixels
# never come fails by its name (its picture is still taken, to look at).
shot() {
    name=$1
    shift
    STEP=$((STEP + 1))
    file=$(printf '%s/%02d-%s.png' "$TOUR" "$STEP" "$name")
    if [ $# -gt 0 ]; then
        limit=$1
        shift
        if "$BENCH/wait-for-pixels" --timeout "$limit" --save "$file" "$@" >/dev/null 2>"$WORK/pixels.err"; then
            say "$(basename "$file")"
            return 0
        fi
        fail "$name"
        sed 's/^/    /' "$WORK/pixels.err" >&2
    fi
    import -window root "$file" 2>/dev/null || fail "screenshot $name"
    say "$(basename "$file")"
}
# visible_window NAME [TIMEOUT_S]: the id of the largest visible window of
# that exact title, waiting for it; empty when none came.
largest_window() {
    best=""
    best_area=0
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
        area=$((WIDTH * HEIGHT))
        if [ $area -gt $best_area ]; then best=$id; best_area=$area; fi
    done
    [ -n "$best" ] && echo "$best"
}
visible_window() {
    found=""
    window_shows() { found=$(largest_window "$1"); [ -n "$found" ]; }
    vostra_wait_until "${2:-20}" "a window \"$1\"" window_shows "$1" 2>/dev/null || true
    echo "$found"
}
menu_closed() { pixels 200 "$TRAY_MENU_AREA!=ffffff:0.9"; }
no_window() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
gone() { vostra_wait_until "${2:-10}" "\"$1\" to go" no_window "$1"; }
# The message box's own picture (256 x 110, picture 304): plain places of
# its title bar and body, away from the texts and from the buttons, whose
# faces change under the pointer.
BOX_PICTURE="60,12=15284f 20,60=111e42 240,95=0c1630"
# answer_question TITLE STEP X: waits for the message box and its picture,
# photographs it and clicks its button at (X, 83) of the box (OK at 77,
# Cancel at 179).
answer_question() {
    box=$(visible_window "$1" 10)
    if [ -z "$box" ]; then
        fail "$2"
        return 1
    fi
    geometry "$box"
    # shellcheck disable=SC2086
    shot "$2" 10000 --name "$1" $BOX_PICTURE
    click_at $((X + $3)) $((Y + 83))
}
# file_version FILE: the FileVersion in the launcher's version record.
file_version() {
    objcopy -O binary --only-section=.vostra_version "$1" "$WORK/version-record" 2>/dev/null &&
        strings -a "$WORK/version-record" | sed -n '3p'
}
# geometry ID: sets X Y WIDTH HEIGHT of the window.
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
# click_at X Y [BUTTON]: the pointer moves there first, as a hand does, and
# the click comes once the server has it there.
pointer_at() { [ "$(xdotool getmouselocation --shell | sed -n 's/^[XY]=//p' | tr '\n' ,)" = "$1,$2," ]; }
click_at() {
    xdotool mousemove "$1" "$2"
    vostra_wait_until 5 "the pointer at $1,$2" pointer_at "$1" "$2" || true
    xdotool click "${3:-1}"
}
# pixels TIMEOUT_MS CHECK...: wait-for-pixels on the root window.
pixels() {
    t=$1
    shift
    "$BENCH/wait-for-pixels" --timeout "$t" "$@" >/dev/null 2>&1
}

# --- The display, the window manager, the tray ------------------------------
# A black root (-br): a hidden window leaves black behind it.
vostra_start_xvfb -screen 0 1600x900x24 -br || exit 1
say "X display $DISPLAY"
vostra_start_wm openbox || exit 1
trayer --edge top --align right --widthtype request --height 24 \
    --SetDockType true --SetPartialStrut true >/dev/null 2>&1 &
vostra_track $!
vostra_wait_until 10 "the tray" vostra_selection_owned _NET_SYSTEM_TRAY_S0 || fail "tray"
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
vostra_start_server "$WORK/server.out" "$BUILD/tools/demo_server/vostra-demo-server" --port 0 $PUBLISH ||
    { say "the demo server did not start"; exit 1; }
OPERATOR=$VOSTRA_SERVER_URL
say "demo operator server $OPERATOR"

# --- The tour ----------------------------------------------------------------
env "VOSTRA_OPERATOR_URL=$OPERATOR" "$MARKER" \
    "$BUILD/vostra-launcher" >"$WORK/launcher.out" 2>"$WORK/launcher.err" &
LAUNCHER_PID=$!

INSTALLED="$XDG_DATA_HOME/orbix/vstr/vostra-launcher"
downloading() { ls "$XDG_DATA_HOME"/cache/kxvstrtmp.exe.*.part >/dev/null 2>&1; }
installed_is() { [ "$(file_version "$INSTALLED")" = "$1" ]; }
launcher_ended() { ! vostra_alive "$LAUNCHER_PID"; }
if [ -n "$UPDATE" ]; then
    # The update: its download runs at the login page's first load, its
    # progress drawn in the login window (the bar's left end filled).
    if vostra_wait_until 30 "the update's download" downloading; then
        LOGIN=$(visible_window "$LOGIN_TITLE" 10)
        geometry "$LOGIN"
        shot update-download-progress 20000 "$((X + 544)),$((Y + 408))=$PROGRESS_FILL"
    else
        fail "update download"
    fi
    # The hand-over replaces the installed client and starts it: 1.0.0.1.
    vostra_wait_until 60 "the installed client replaced by 1.0.0.1" installed_is 1.0.0.1 ||
        fail "installed client replaced by 1.0.0.1"
    # The first launcher ends; the new one shows the login again.
    vostra_wait_until 20 "the first launcher to end" launcher_ended || fail "first launcher ends"
    LAUNCHER_PID=""
fi

# The login window with the operator's login form: the popup sits at
# (409, 139) of the login window; the form's page shows its background at
# (600, 420) of the popup.
LOGIN=$(visible_window "$LOGIN_TITLE" 30)
if [ -z "$LOGIN" ]; then
    fail "login window"
else
    geometry "$LOGIN"
    LX=$X
    LY=$Y
    FORM="$((LX + 1009)),$((LY + 559))=$FORM_MARKER"
    if [ -n "$UPDATE" ]; then
        shot login-after-update 30000 "$FORM"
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
        shot login-window 30000 "$FORM"
    fi
    # The account field, then the password, typed as a player does; the
    # fields (white, at fixed places of the demo page, whose view sits at
    # (0, 47) of the popup) then hold text.
    PX=$((LX + 409))
    PY=$((LY + 139 + 47))
    click_at $((PX + 200)) $((PY + 148))
    xdotool type --delay 60 "player1"
    xdotool key Tab
    xdotool type --delay 60 "secret"
    shot login-typed 10000 "$((PX + 114)),$((PY + 140)),172,16!=ffffff:0.03" \
        "$((PX + 114)),$((PY + 174)),172,16!=ffffff:0.02"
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
    FH=$HEIGHT
    IN_GAME="$((FX + 100)),$((FY + 80))"
    shot frame-with-game 30000 "$IN_GAME=$GAME_MARKER"

    # A click in the game: the ship fires; the page reports the click.
    curl -s -o /dev/null "$OPERATOR/demo/events?clear=1"
    clicked() { curl -s "$OPERATOR/demo/events" | grep -q mousedown; }
    click_at $((FX + FW / 2)) $((FY + 500))
    vostra_wait_until 10 "the game page to see the click" clicked || fail "click in the game"
    shot click-in-game 5000 "$IN_GAME=$GAME_MARKER"

    # Full screen by its button (the game reaches the screen's top), back by
    # the full-screen key (F11): the frame's strip is back above the game.
    click_at $((FX + FW - 192 + 30)) $((FY + 15))
    shot full-screen 10000 "100,10=$GAME_MARKER"
    xdotool key F11
    shot full-screen-left 10000 "$IN_GAME=$GAME_MARKER" "$((FX + 100)),$((FY + 10))!=$GAME_MARKER"

    # The boss key (F10) hides the frame with the game (the black root shows),
    # and shows it again.
    xdotool key F10
    gone "$LOGIN_TITLE" 10 || fail "boss key hides"
    shot boss-key-hidden 10000 "$IN_GAME=000000"
    xdotool key F10
    [ -n "$(visible_window "$LOGIN_TITLE" 10)" ] || fail "boss key shows"
    shot boss-key-shown 10000 "$IN_GAME=$GAME_MARKER"

    # The cache cleaning over a disk cache full of files: the overlay, its
    # shade over the game and its text at the frame's middle, in the blend
    # of a screen without a compositor.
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
    STEP=$((STEP + 1))
    OVERLAY_SHOT=$(printf '%s/%02d-%s.png' "$TOUR" "$STEP" cache-cleaning-overlay)
    click_at $((FX + FW - 384 + 40)) $((FY + 15))
    # Two goals: the overlay's window viewable, then its picture on screen;
    # the time between them is how long it stood mapped and undrawn.
    if times=$("$BENCH/wait-for-pixels" --timeout 10000 --tolerance 5 --save "$OVERLAY_SHOT" \
        --name "$PLEASE_WAIT" "window=nonblack:0.01" \
        --then --name "$PLEASE_WAIT" "100,80=$OVERLAY_SHADE" \
        "$(((FW - 200) / 2)),$(((FH - 31) / 2)),200,31=$OVERLAY_TEXT:0.01" 2>"$WORK/pixels.err"); then
        say "$(basename "$OVERLAY_SHOT")"
        mapped=$(echo "$times" | sed -n 1p)
        drawn=$(echo "$times" | sed -n 2p)
        say "the overlay was seen mapped at $mapped ms and drawn at $drawn ms after the click"
        T0=$(date +%s%N)
        gone "$PLEASE_WAIT" 60 || fail "cache cleaning ends"
        say "the overlay was on screen for about $((($(date +%s%N) - T0) / 1000000)) ms after the screenshot"
    else
        fail "cache-cleaning-overlay"
        sed 's/^/    /' "$WORK/pixels.err" >&2
        import -window root "$OVERLAY_SHOT" 2>/dev/null || true
        gone "$PLEASE_WAIT" 60 || true
    fi
    [ ! -e "$XDG_CACHE_HOME/orbix/vstr/webcache/tour-filler" ] || fail "cache folder emptied"
    shot cache-cleaned 10000 "$IN_GAME=$GAME_MARKER"

    # The tray icon's menu (trayer at the top right), opened beside the
    # pointer: the menu's light face below and left of it.
    click_at 1587 12 3
    shot tray-menu 10000 "$TRAY_MENU_CHECK"
    xdotool key Escape
    vostra_wait_until 5 "the tray menu to close" menu_closed || true

    # The new-server question, declined; the exit question, answered OK:
    # the launcher ends.
    click_at $((FX + FW - 531 + 30)) $((FY + 15))
    answer_question "选服" new-server-question 179 && # Cancel
        { gone "选服" 10 || fail "new-server question answered"; }
    click_at $((FX + FW - 28 + 10)) $((FY + 15))
    answer_question "关闭提示" exit-question 77 || true # OK
fi

# The launcher ends, and the game window within about two seconds; the
# black root is left where the frame was.
no_tour_process() { [ -z "$(tour_pids)" ]; }
if vostra_wait_until 10 "every launcher process to end" no_tour_process; then
    LAUNCHER_PID=""
    shot ended 5000 "${IN_GAME:-100,80}=000000"
else
    fail "every launcher process ends after the exit question"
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
