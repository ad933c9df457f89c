#!/bin/sh
# bench-frame.sh [RUNS]
#
# The frame's two speed figures, on a Release build (build-bench/):
#  1. The cache folder's cleaning alone (CleanFolder, trace to a file) on a
#     synthetic tree of 20,000 files in nested folders, with desktop.ini
#     files and read-only files and folders, against
#     `find DIR -mindepth 1 ! -iname desktop.ini -delete` on a copy of the
#     same tree. Target: at most 1.5 times find's time.
#  2. The boss key, from the key press (XTEST) to the frame gone from the
#     screen and back, under Xvfb with openbox and without a window
#     manager, with the demo game running. Target: one frame at 60 Hz
#     (16.7 ms).
# Prints medians over RUNS (default 5) and the ratios.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
. scripts/lib.sh
. scripts/bench-table.sh
RUNS=${1:-5}
case "$RUNS" in
    '' | *[!0-9]*) echo "usage: bench-frame.sh [RUNS]" >&2; exit 2 ;;
esac
./scripts/install-deps.sh

vostra_trap
BUILD="$ROOT/build-bench"
WORK=$(mktemp -d /tmp/vostra-bench-frame-XXXXXX)
vostra_track_path "$WORK"

bench_build "$BUILD" 2 vostra-launcher vostra-demo-server boss-key-latency clean-folder wait-for-pixels

# --- 1. Cleaning the cache folder -----------------------------------------
TEMPLATE="$WORK/tree"
python3 - "$TEMPLATE" <<'PY'
import os, sys
root = sys.argv[1]
for a in range(20):
    for b in range(10):
        d = os.path.join(root, "a%02d" % a, "b%02d" % b)
        os.makedirs(d)
        for f in range(100):
            with open(os.path.join(d, "entry%03d.bin" % f), "wb") as out:
                out.write(b"x" * (64 + f))
        # desktop.ini in several spellings, kept at every level
        with open(os.path.join(d, "desktop.ini" if b % 2 else "Desktop.INI"), "w") as out:
            out.write("[.ShellClassInfo]\n")
        # read-only files, and a read-only folder with files inside
        for f in range(0, 100, 10):
            os.chmod(os.path.join(d, "entry%03d.bin" % f), 0o444)
        if b == 9:
            ro = os.path.join(d, "locked")
            os.makedirs(ro)
            for f in range(5):
                with open(os.path.join(ro, "r%d" % f), "w") as out:
                    out.write("r")
            os.chmod(ro, 0o555)
PY
TREE_FILES=$(find "$TEMPLATE" -type f | wc -l)

i=0
: >"$WORK/ours.ms"
: >"$WORK/find.ms"
while [ $i -lt "$RUNS" ]; do
    rm -rf "$WORK/ours" "$WORK/find" 2>/dev/null || { chmod -R u+rwx "$WORK/ours" "$WORK/find"; rm -rf "$WORK/ours" "$WORK/find"; }
    cp -a "$TEMPLATE" "$WORK/ours"
    cp -a "$TEMPLATE" "$WORK/find"
    sync
    "$BUILD/tools/bench/clean-folder" "$WORK/ours" 2>"$WORK/trace.txt" >>"$WORK/ours.ms"
    start=$(bench_now_ms)
    find "$WORK/find" -mindepth 1 ! -iname desktop.ini -delete 2>/dev/null || true
    end=$(bench_now_ms)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f\n", b - a }' >>"$WORK/find.ms"
    left=$(find "$WORK/ours" -type f | wc -l)
    kept=$(find "$WORK/ours" -type f -iname desktop.ini | wc -l)
    [ "$left" -eq "$kept" ] || { echo "bench-frame: CleanFolder left $left files, $kept of them desktop.ini" >&2; exit 1; }
    i=$((i + 1))
done
OURS=$(bench_median "$WORK/ours.ms")
FIND=$(bench_median "$WORK/find.ms")
TRACE_LINES=$(wc -l <"$WORK/trace.txt")

# --- 2. The boss key --------------------------------------------------------
# The frame's title, the game's bare page colour and where it shows in the
# frame: below the 30-pixel title strip.
FRAME_TITLE="Vostra登录器"
GAME_MARKER=0f1a12
GAME_CORNER="0,30,200,100"

# boss_key WM: one setup (WM "openbox" or "none") on an X server of its
# own, with the demo game running; its "hide_ms show_ms" medians go to
# $WORK/boss-WM.result. Run in a subshell, whose end ends the X server,
# the window manager, the server and every launcher process it started.
boss_key() {
    wm=$1
    vostra_subscope
    vostra_start_xvfb -screen 0 1600x900x24 -noreset
    [ "$wm" = none ] || vostra_start_wm "$wm"
    vostra_start_server "$WORK/server-$wm.out" "$BUILD/tools/demo_server/vostra-demo-server" \
        --port 0 --auto-login bench 2>"$WORK/server-$wm.err" || {
        vostra_say "the demo server did not start ($wm)"
        cat "$WORK/server-$wm.err" >&2
        exit 1
    }
    home="$WORK/home-$wm"
    mkdir -p "$home"
    # Every launcher process (the game window and the web engine's
    # helpers too) inherits this marker: they are found, and ended, by it.
    MARK="VOSTRA_BENCH_RUN=$home"
    vostra_on_exit stop_launcher
    HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
        XDG_CONFIG_HOME="$home/.config" VOSTRA_OPERATOR_URL="$VOSTRA_SERVER_URL" VOSTRA_BENCH_RUN="$home" \
        WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 \
        "$BUILD/vostra-launcher" >"$WORK/launcher-$wm.log" 2>&1 &
    vostra_track $!
    # The frame, with the game page drawn in it.
    if ! "$BUILD/tools/bench/wait-for-pixels" --timeout 60000 --name "$FRAME_TITLE" \
        "$GAME_CORNER=$GAME_MARKER:0.9" >/dev/null 2>"$WORK/wait-$wm.err"; then
        vostra_say "timed out waiting for the game in the frame ($wm)"
        cat "$WORK/wait-$wm.err" "$WORK/launcher-$wm.log" >&2
        echo "- -" >"$WORK/boss-$wm.result"
        return 0
    fi
    if ! "$BUILD/tools/bench/boss-key-latency" --rounds "$RUNS" >"$WORK/boss-$wm.txt"; then
        vostra_say "the boss key was not measured ($wm)"
        cat "$WORK/boss-$wm.txt" >&2
        echo "- -" >>"$WORK/boss-$wm.txt"
    fi
    tail -n 1 "$WORK/boss-$wm.txt" | cut -d' ' -f2- >"$WORK/boss-$wm.result"
}
stop_launcher() { vostra_stop_marked "$MARK"; }
(boss_key none)
(boss_key openbox)
BOSS_BARE=$(cat "$WORK/boss-none.result")
BOSS_OPENBOX=$(cat "$WORK/boss-openbox.result")

bench_row "cache folder cleaning, $TREE_FILES files" "$OURS ms" "find -delete $FIND ms" "$(bench_ratio "$OURS" "$FIND")" "<= 1.5"
bench_row "boss key: press to frame hidden (openbox)" "${BOSS_OPENBOX% *} ms" "60 Hz frame 16.7 ms" \
    "$(bench_ratio "${BOSS_OPENBOX% *}" 16.7)" "<= 1.0"
bench_row "boss key: press to frame shown (openbox)" "${BOSS_OPENBOX#* } ms" "60 Hz frame 16.7 ms" \
    "$(bench_ratio "${BOSS_OPENBOX#* }" 16.7)" "<= 1.0"
bench_row "boss key: press to frame shown (no WM)" "${BOSS_BARE#* } ms" "60 Hz frame 16.7 ms" \
    "$(bench_ratio "${BOSS_BARE#* }" 16.7)" "<= 1.0"

echo "machine: $(nproc) cores, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo), $(uname -r)"
echo "runs: $RUNS (medians)"
echo
printf '%-44s %10s %10s %7s %s\n' "figure" "ours" "anchor" "ratio" "target"
printf '%-44s %8s ms %8s ms %7s %s\n' "CleanFolder, $TREE_FILES files (find -delete)" "$OURS" "$FIND" \
    "$(bench_ratio "$OURS" "$FIND")" "<= 1.5 ($TRACE_LINES trace lines)"
for setup in bare openbox; do
    if [ $setup = bare ]; then v=$BOSS_BARE; else v=$BOSS_OPENBOX; fi
    hide=${v% *}
    show=${v#* }
    printf '%-44s %8s ms %8s ms %7s %s\n' "boss key: press to frame hidden ($setup)" "$hide" 16.7 \
        "$(bench_ratio "$hide" 16.7)" "<= 1.0 (one frame at 60 Hz)"
    printf '%-44s %8s ms %8s ms %7s %s\n' "boss key: press to frame shown ($setup)" "$show" 16.7 \
        "$(bench_ratio "$show" 16.7)" "<= 1.0 (one frame at 60 Hz)"
done
