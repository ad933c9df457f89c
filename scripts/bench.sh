#!/bin/sh
# bench.sh [--quick] [NAME...]
#
# Every benchmark of the project in one go, on Release builds, and one
# table of their figures: figure, ours, anchor, ratio, target, met or not.
#   bench-zip.sh       extraction against unzip
#   bench-download.sh  download against curl, MD5 against md5sum
#   bench-msgbox.sh    the message box against zenity
#   bench-login.sh     the login window and page, the hand-over to the game
#                      and memory, against zenity, a bare WebKitGTK view
#                      and chromium --app
#   bench-frame.sh     the boss key, the cache cleaning against find -delete
#   bench-signature.sh the update's signature check against openssl
# --quick takes fewer runs and smaller files (a first look; the README's
# table is made without it). NAMEs (zip, download, msgbox, login, frame,
# signature)
# run only those. Each script's own report goes to
# bench-logs/<name>.log at the checkout's root.
set -eu
cd "$(dirname "$0")/.."
. scripts/lib.sh
vostra_trap
./scripts/install-deps.sh

QUICK=""
if [ "${1:-}" = "--quick" ]; then
    QUICK=1
    shift
fi
ONLY=" $* "
LOGS=bench-logs
mkdir -p "$LOGS"
TABLE=$(mktemp /tmp/vostra-bench-table-XXXXXX)
vostra_track_path "$TABLE"
export BENCH_TABLE="$TABLE"

run() {
    name=$1
    shift
    if [ "$ONLY" != "  " ]; then
        case "$ONLY" in
            *" $name "*) ;;
            *) return 0 ;;
        esac
    fi
    echo "bench: $name ..." >&2
    if "$@" >"$LOGS/$name.log" 2>&1; then
        :
    else
        echo "bench: $name failed (see $LOGS/$name.log)" >&2
        printf '%s\t-\t-\t-\t-\tFAILED\n' "$name" >>"$TABLE"
    fi
}
if [ -n "$QUICK" ]; then
    run zip ./scripts/bench-zip.sh 60 1
    BENCH_RUNS=1 run download ./scripts/bench-download.sh 64
    run msgbox ./scripts/bench-msgbox.sh build-bench 5
    run login ./scripts/bench-login.sh 3
    run frame ./scripts/bench-frame.sh 3
    run signature ./scripts/bench-signature.sh 3
else
    run zip ./scripts/bench-zip.sh
    run download ./scripts/bench-download.sh
    run msgbox ./scripts/bench-msgbox.sh
    run login ./scripts/bench-login.sh 5
    run frame ./scripts/bench-frame.sh 5
    run signature ./scripts/bench-signature.sh 5
fi

echo
echo "machine: $(nproc) cores, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)," \
    "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1), Debian $(cat /etc/debian_version)"
echo
echo "| figure | ours | anchor | ratio | target | met |"
echo "|---|---|---|---|---|---|"
awk -F '\t' '{ printf "| %s | %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5, $6 }' "$TABLE"
