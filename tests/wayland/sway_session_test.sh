#!/bin/sh
# sway_session_test.sh BUILD_DIR
#
# The launcher in a Wayland session, as players run one: a headless sway
# compositor (WAYLAND_DISPLAY set) with XWayland (DISPLAY set), against the
# demo server. The whole flow: the login (the demo page logs in by itself),
# the game window reparented into the frame's X window, the game's pixels
# in a screenshot of the compositor (grim), the exit question answered,
# every launcher process gone, and not one GTK critical. Then the same
# session without XWayland: one line that names what is missing, a failed
# exit, nothing left running.
#
# sway refuses to run as root: the compositor and the launcher run as the
# unprivileged uid 65534 with a runtime folder of their own (mode 0700),
# changing no user database. Exit status 77 (skipped) where sway, XWayland
# or grim are missing.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "$1" && pwd)
VOSTRA_SCRIPT=sway-session
. "$ROOT/scripts/lib.sh"
vostra_trap
for tool in sway Xwayland grim setpriv; do
    command -v "$tool" >/dev/null || { vostra_say "$tool is missing"; exit 77; }
done

PLAYER=65534
LOGIN_TITLE="Vostra登录器"
GAME_MARKER=0f1a12  # the demo game's background
WORK=$(mktemp -d /tmp/vostra-sway-XXXXXX)
vostra_track_path "$WORK"
chmod 755 "$WORK"

# as_player COMMAND...: the command as the player, in the session.
as_player() {
    setpriv --reuid=$PLAYER --regid=$PLAYER --clear-groups env -i PATH=/usr/bin:/bin \
        HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" WAYLAND_DISPLAY=wayland-1 \
        ${SESSION_DISPLAY:+DISPLAY=$SESSION_DISPLAY} "$@"
}

# start_sway XWAYLAND: a headless sway of its own (xwayland enable or
# disable); sets SESSION_DISPLAY to XWayland's display when it runs one.
start_sway() {
    rm -rf "$WORK/run" "$WORK/home"
    mkdir -m 700 "$WORK/run" "$WORK/home"
    chown $PLAYER:$PLAYER "$WORK/run" "$WORK/home"
    cat >"$WORK/sway.config" <<EOF
xwayland $1
exec sh -c 'echo "\$DISPLAY" > $WORK/run/display.tmp && mv $WORK/run/display.tmp $WORK/run/display'
EOF
    chmod 644 "$WORK/sway.config"
    SESSION_DISPLAY=""
    setpriv --reuid=$PLAYER --regid=$PLAYER --clear-groups env -i PATH=/usr/bin:/bin \
        HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" WLR_BACKENDS=headless WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 sway -c "$WORK/sway.config" >"$WORK/sway-$1.log" 2>&1 &
    SWAY_PID=$!
    vostra_track $SWAY_PID
    session_up() { [ -S "$WORK/run/wayland-1" ] && [ -f "$WORK/run/display" ]; }
    vostra_wait_until 20 "sway to start" session_up || { tail -n 20 "$WORK/sway-$1.log"; exit 1; }
    SESSION_DISPLAY=$(cat "$WORK/run/display")
}

# --- With XWayland: the whole flow -------------------------------------------
start_sway enable
echo "sway's XWayland display: $SESSION_DISPLAY"
vostra_start_server "$WORK/server.out" "$BUILD/tools/demo_server/vostra-demo-server" --port 0 \
    --auto-login ann || exit 1
# The player may not read the build folder (a checkout under /root): the
# launcher runs from a copy of its own (its pictures and pages are inside).
mkdir -m 755 "$WORK/bin"
cp "$BUILD/vostra-launcher" "$WORK/bin/vostra-launcher"
chmod 755 "$WORK/bin/vostra-launcher"
MARKER="VOSTRA_SWAY_RUN=$WORK"
end_launchers() { vostra_stop_marked "$MARKER"; }
vostra_on_exit end_launchers

as_player XDG_DATA_HOME="$WORK/home/.local/share" XDG_CACHE_HOME="$WORK/home/.cache" \
    XDG_CONFIG_HOME="$WORK/home/.config" VOSTRA_OPERATOR_URL="$VOSTRA_SERVER_URL" "$MARKER" \
    WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 DBUS_SESSION_BUS_ADDRESS=disabled: \
    ASAN_OPTIONS=detect_leaks=0 "$WORK/bin/vostra-launcher" >"$WORK/launcher.out" 2>"$WORK/launcher.err" &
LAUNCHER=$!

# screen_near X Y RRGGBB: whether the compositor's picture (grim) shows that
# colour at (X, Y), give or take 8 per channel.
screen_near() {
    as_player grim - >"$WORK/shot.png" 2>/dev/null || return 1
    seen=$(convert "$WORK/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p')
    [ -n "$seen" ] || return 1
    awk -v a="$seen" -v b="$3" 'function h(s, i) { return ("0x" substr(s, i, 2)) + 0 }
        BEGIN { for (i = 1; i <= 5; i += 2) { d = h(a, i) - h(b, i); if (d > 8 || d < -8) exit 1 } }'
}

# The frame: an X window of XWayland titled like the login window, the
# game window ("Vostra") among its descendants.
frame_id() {
    as_player xdotool search --onlyvisible --name "^$LOGIN_TITLE\$" 2>/dev/null | while read -r id; do
        as_player xwininfo -id "$id" -tree 2>/dev/null | grep -q '"Vostra"' && echo "$id"
    done | head -n 1
}
frame_up() { FRAME=$(frame_id); [ -n "$FRAME" ]; }
FRAME=""
vostra_wait_until 60 "the frame with the game window inside it" frame_up || true
vostra_check "the frame holds the game window (reparented on XWayland)" "[ -n '$FRAME' ]"

# The game's pixels, as the compositor shows them.
if [ -n "$FRAME" ]; then
    eval "$(as_player xdotool getwindowgeometry --shell "$FRAME")"
    game_on_screen() { screen_near $((X + 100)) $((Y + 80)) $GAME_MARKER; }
    vostra_wait_until 60 "the game page in the compositor's picture" game_on_screen || true
    vostra_check "the game page on screen (grim)" game_on_screen
    cp "$WORK/shot.png" "$BUILD/sway-session.png" 2>/dev/null || true

    # The close button, then OK in the exit question.
    as_player xdotool mousemove --sync $((X + WIDTH - 28 + 10)) $((Y + 15)) click 1
    box=""
    box_up() { box=$(as_player xdotool search --onlyvisible --name '^关闭提示$' 2>/dev/null | head -n 1); [ -n "$box" ]; }
    if vostra_wait_until 15 "the exit question" box_up; then
        eval "$(as_player xdotool getwindowgeometry --shell "$box")"
        # Clicked once its own picture shows (its title bar's colour).
        box_drawn() { screen_near $((X + 60)) $((Y + 12)) 15284f; }
        vostra_wait_until 10 "the exit question's picture" box_drawn || true
        as_player xdotool mousemove --sync $((X + 77)) $((Y + 83)) click 1
    fi
fi
launcher_gone() { ! vostra_alive "$LAUNCHER" && [ -z "$(vostra_marked_pids "$MARKER")" ]; }
vostra_wait_until 20 "every launcher process to end" launcher_gone || true
vostra_check "every launcher process ended after the exit question" launcher_gone
wait "$LAUNCHER" 2>/dev/null && status=0 || status=$?
vostra_check "the launcher ended with status 0 (it was $status)" "[ $status -eq 0 ]"
vostra_check "no GTK or GDK critical" "! grep -q CRITICAL '$WORK/launcher.err'"
grep CRITICAL "$WORK/launcher.err" | head -n 5 || true
vostra_end $SWAY_PID

# --- Without XWayland: one line and a failure --------------------------------
start_sway disable
status=0
as_player XDG_DATA_HOME="$WORK/home/.local/share" XDG_CACHE_HOME="$WORK/home/.cache" \
    XDG_CONFIG_HOME="$WORK/home/.config" VOSTRA_OPERATOR_URL="$VOSTRA_SERVER_URL" "$MARKER" \
    ASAN_OPTIONS=detect_leaks=0 DBUS_SESSION_BUS_ADDRESS=disabled: \
    timeout 30 "$WORK/bin/vostra-launcher" >"$WORK/nox.out" 2>"$WORK/nox.err" || status=$?
vostra_check "without an X server the launcher fails (status $status)" "[ $status -ne 0 ] && [ $status -ne 124 ]"
vostra_check "one line on standard error" "[ \"\$(wc -l <'$WORK/nox.err')\" -eq 1 ]"
vostra_check "the line names XWayland" "grep -q XWayland '$WORK/nox.err'"
cat "$WORK/nox.err"
vostra_check "nothing left running" "[ -z \"\$(vostra_marked_pids '$MARKER')\" ]"
exit $VOSTRA_FAILED
