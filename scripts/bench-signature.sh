#!/bin/sh
# bench-signature.sh [RUNS]
#
# The update's signature check on a 100 MiB client (Release build in
# build-bench/): our verification (the file mapped, one EVP_DigestVerify)
# against `openssl pkeyutl -verify -rawin` on the same file and signature
# (target: at most 1.2 times its time), and against the file's download:
# at 100 Mbit/s (computed: 8.39 s; target under 5%) and on loopback from the
# demo server with curl (measured, reported). Medians over RUNS (default 5).
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
RUNS=${1:-5}
BUILD="$ROOT/build-bench"
WORK=$(mktemp -d /tmp/vostra-bench-signature-XXXXXX)
SERVER_PID=""
cleanup() {
    [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVOSTRA_TESTS=OFF -DVOSTRA_SANITIZE=OFF >/dev/null
nice -n 10 cmake --build "$BUILD" --target verify-signature vostra-demo-server -j2 >/dev/null

head -c $((100 * 1024 * 1024)) /dev/urandom >"$WORK/client"
openssl genpkey -algorithm ed25519 -out "$WORK/key.pem" 2>/dev/null
openssl pkey -in "$WORK/key.pem" -pubout -out "$WORK/pub.pem"
PUB=$(openssl pkey -in "$WORK/key.pem" -pubout -outform DER | tail -c 32 | od -An -v -tx1 | tr -d ' \n')
openssl pkeyutl -sign -rawin -inkey "$WORK/key.pem" -in "$WORK/client" -out "$WORK/client.sig.raw"
base64 -w 0 "$WORK/client.sig.raw" >"$WORK/client.sig"
cat "$WORK/client" >/dev/null  # in the page cache for both

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
now_ms() { date +%s%N | awk '{ printf "%.1f", $1 / 1000000 }'; }
i=0
while [ $i -lt "$RUNS" ]; do
    "$BUILD/tools/bench/verify-signature" "$WORK/client" "$WORK/client.sig" "$PUB" >>"$WORK/ours.ms"
    start=$(now_ms)
    openssl pkeyutl -verify -rawin -pubin -inkey "$WORK/pub.pem" -in "$WORK/client" \
        -sigfile "$WORK/client.sig.raw" >/dev/null
    end=$(now_ms)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f\n", b - a }' >>"$WORK/openssl.ms"
    i=$((i + 1))
done
OURS=$(median <"$WORK/ours.ms")
OPENSSL=$(median <"$WORK/openssl.ms")

# The download on loopback, for scale.
"$BUILD/tools/demo_server/vostra-demo-server" --port 0 --client "$WORK/client" --signing-key "" \
    >"$WORK/server.out" 2>/dev/null &
SERVER_PID=$!
sleep 0.5
URL=$(sed -n 's/^listening on //p' "$WORK/server.out")
start=$(now_ms)
curl -s -o "$WORK/downloaded" "$URL/download/vstr/kxvstr.exe"
end=$(now_ms)
LOOPBACK=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
AT_100MBIT=$(awk 'BEGIN { printf "%.1f", 100 * 1024 * 1024 * 8 / 100e6 * 1000 }')

echo "verification of a 100 MiB client, medians of $RUNS runs"
echo "  ours (mapped, one EVP_DigestVerify): $OURS ms"
echo "  openssl pkeyutl -verify -rawin:      $OPENSSL ms (the whole command)"
echo "  download at 100 Mbit/s:              $AT_100MBIT ms (computed)"
echo "  download on loopback (curl):         $LOOPBACK ms"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
echo "  ratio ours/openssl: $(ratio "$OURS" "$OPENSSL") (target <= 1.2)"
echo "  ratio ours/download at 100 Mbit/s: $(ratio "$OURS" "$AT_100MBIT") (target < 0.05)"
. "$ROOT/scripts/bench-table.sh"
bench_row "signature check of a 100 MiB client" "$OURS ms" "openssl pkeyutl $OPENSSL ms" \
    "$(ratio "$OURS" "$OPENSSL")" "<= 1.2"
bench_row "signature check / download at 100 Mbit/s" "$OURS ms" "download $AT_100MBIT ms" \
    "$(ratio "$OURS" "$AT_100MBIT")" "<= 0.05"
