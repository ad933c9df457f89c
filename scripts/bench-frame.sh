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
RUNS=${1:-5}
case "$RUNS" in
    '' | *[!0-9]*) echo "usage: bench-frame.sh [RUNS]" >&2; exit 2 ;;
esac
./scripts/install-deps.sh

BUILD="$ROOT/build-bench"
WORK=$(mktemp -d /tmp/vostra-bench-frame-XXXXXX)
PIDS=""
cleanup() {
    for p in $PIDS; do kill "$p" 2>/dev/null || true; done
    pkill -f -- "-frameWnd=" 2>/dev/null || true
    wait 2>/dev/null || true
    chmod -R u+rwx "$WORK" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

TARGETS="vostra-launcher vostra-demo-server boss-key-latency clean-folder"
echo "bench-frame: building $TARGETS in build-bench/ (Release)" >&2
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVOSTRA_TESTS=OFF -DVOSTRA_SANITIZE=OFF \
    >"$WORK/configure.log" 2>&1 || { cat "$WORK/configure.log" >&2; exit 1; }
nice -n 10 cmake --build "$BUILD" --target $TARGETS -j2 >"$WORK/build.log" 2>&1 || {
    tail -n 40 "$WORK/build.log" >&2
    exit 1
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
now_ms() { date +%s%N | awk '{ printf "%.1f", $1 / 1000000 }'; }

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
    start=$(now_ms)
    find "$WORK/find" -mindepth 1 ! -iname desktop.ini -delete 2>/dev/null || true
    end=$(now_ms)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f\n", b - a }' >>"$WORK/find.ms"
    left=$(find "$WORK/ours" -type f | wc -l)
    kept=$(find "$WORK/ours" -type f -iname desktop.ini | wc -l)
    [ "$left" -eq "$kept" ] || { echo "bench-frame: CleanFolder left $left files, $kept of them desktop.ini" >&2; exit 1; }
    i=$((i + 1))
done
OURS=$(median <"$WORK/ours.ms")
FIND=$(median <"$WORK/find.ms")
TRACE_LINES=$(wc -l <"$WORK/trace.txt")

# --- 2. The boss key --------------------------------------------------------
boss_key() {
    wm=$1
    mkfifo "$WORK/display-$wm"
    # Nothing started here may keep the caller's $(...) pipe open.
    Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp -noreset 3>"$WORK/display-$wm" >/dev/null 2>&1 &
    xvfb=$!
    PIDS="$PIDS $xvfb"
    read -r number <"$WORK/display-$wm"
    export DISPLAY=":$number"
    if [ "$wm" = openbox ]; then
        openbox >/dev/null 2>&1 &
        wm_pid=$!
        sleep 0.5
    fi
    "$BUILD/tools/demo_server/vostra-demo-server" --port 0 --auto-login bench \
        >"$WORK/server-$wm.out" 2>/dev/null &
    server=$!
    PIDS="$PIDS $server"
    url=""
    n=0
    while [ -z "$url" ] && [ $n -lt 100 ]; do
        url=$(sed -n 's/^listening on //p' "$WORK/server-$wm.out")
        [ -n "$url" ] || sleep 0.05
        n=$((n + 1))
    done
    home="$WORK/home-$wm"
    mkdir -p "$home"
    HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
        XDG_CONFIG_HOME="$home/.config" VOSTRA_OPERATOR_URL="$url" \
        WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 \
        "$BUILD/vostra-launcher" >/dev/null 2>&1 &
    launcher=$!
    PIDS="$PIDS $launcher"
    # The frame and the game inside it: give the game page time to draw.
    xdotool search --sync --onlyvisible --name '^Vostra$' >/dev/null
    sleep 3
    if ! "$BUILD/tools/bench/boss-key-latency" --rounds "$RUNS" >"$WORK/boss-$wm.txt"; then
        echo "bench-frame: the boss key was not measured ($wm)" >&2
        cat "$WORK/boss-$wm.txt" >&2
        echo "- -" >>"$WORK/boss-$wm.txt"
    fi
    kill "$launcher" 2>/dev/null || true
    pkill -f -- "-frameWnd=" 2>/dev/null || true
    kill "$server" 2>/dev/null || true
    sleep 0.5
    kill "$xvfb" 2>/dev/null || true
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    wait "$launcher" 2>/dev/null || true
    tail -n 1 "$WORK/boss-$wm.txt" | cut -d' ' -f2-
}
BOSS_BARE=$(boss_key none)
BOSS_OPENBOX=$(boss_key openbox)

. "$ROOT/scripts/bench-table.sh"
bench_row "cache folder cleaning, $TREE_FILES files" "$OURS ms" "find -delete $FIND ms" "$(ratio "$OURS" "$FIND")" "<= 1.5"
bench_row "boss key: press to frame hidden (openbox)" "${BOSS_OPENBOX% *} ms" "60 Hz frame 16.7 ms" \
    "$(ratio "${BOSS_OPENBOX% *}" 16.7)" "<= 1.0"
bench_row "boss key: press to frame shown (openbox)" "${BOSS_OPENBOX#* } ms" "60 Hz frame 16.7 ms" \
    "$(ratio "${BOSS_OPENBOX#* }" 16.7)" "<= 1.0"
bench_row "boss key: press to frame shown (no WM)" "${BOSS_BARE#* } ms" "60 Hz frame 16.7 ms" \
    "$(ratio "${BOSS_BARE#* }" 16.7)" "<= 1.0"

echo "machine: $(nproc) cores, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo), $(uname -r)"
echo "runs: $RUNS (medians)"
echo
printf '%-44s %10s %10s %7s %s\n' "figure" "ours" "anchor" "ratio" "target"
printf '%-44s %8s ms %8s ms %7s %s\n' "CleanFolder, $TREE_FILES files (find -delete)" "$OURS" "$FIND" \
    "$(ratio "$OURS" "$FIND")" "<= 1.5 ($TRACE_LINES trace lines)"
for setup in bare openbox; do
    if [ $setup = bare ]; then v=$BOSS_BARE; else v=$BOSS_OPENBOX; fi
    hide=${v% *}
    show=${v#* }
    printf '%-44s %8s ms %8s ms %7s %s\n' "boss key: press to frame hidden ($setup)" "$hide" 16.7 \
        "$(ratio "$hide" 16.7)" "<= 1.0 (one frame at 60 Hz)"
    printf '%-44s %8s ms %8s ms %7s %s\n' "boss key: press to frame shown ($setup)" "$show" 16.7 \
        "$(ratio "$show" 16.7)" "<= 1.0 (one frame at 60 Hz)"
done
