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
. scripts/lib.sh
. scripts/bench-table.sh
vostra_trap
RUNS=${1:-5}
BUILD="$ROOT/build-bench"
WORK=$(mktemp -d /tmp/vostra-bench-signature-XXXXXX)
vostra_track_path "$WORK"

bench_build "$BUILD" 2 verify-signature vostra-demo-server

head -c $((100 * 1024 * 1024)) /dev/urandom >"$WORK/client"
openssl genpkey -algorithm ed25519 -out "$WORK/key.pem" 2>/dev/null
openssl pkey -in "$WORK/key.pem" -pubout -out "$WORK/pub.pem"
PUB=$(openssl pkey -in "$WORK/key.pem" -pubout -outform DER | tail -c 32 | od -An -v -tx1 | tr -d ' \n')
openssl pkeyutl -sign -rawin -inkey "$WORK/key.pem" -in "$WORK/client" -out "$WORK/client.sig.raw"
base64 -w 0 "$WORK/client.sig.raw" >"$WORK/client.sig"
cat "$WORK/client" >/dev/null  # in the page cache for both

i=0
while [ $i -lt "$RUNS" ]; do
    "$BUILD/tools/bench/verify-signature" "$WORK/client" "$WORK/client.sig" "$PUB" >>"$WORK/ours.ms"
    start=$(bench_now_ms)
    openssl pkeyutl -verify -rawin -pubin -inkey "$WORK/pub.pem" -in "$WORK/client" \
        -sigfile "$WORK/client.sig.raw" >/dev/null
    end=$(bench_now_ms)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f\n", b - a }' >>"$WORK/openssl.ms"
    i=$((i + 1))
done
OURS=$(bench_median "$WORK/ours.ms")
OPENSSL=$(bench_median "$WORK/openssl.ms")

# The download on loopback, for scale.
vostra_start_server "$WORK/server.out" "$BUILD/tools/demo_server/vostra-demo-server" --port 0 \
    --client "$WORK/client" --signing-key "" 2>"$WORK/server.err" || {
    vostra_say "the demo server did not start"
    cat "$WORK/server.err" >&2
    exit 1
}
URL=$VOSTRA_SERVER_URL
start=$(bench_now_ms)
curl -s -o "$WORK/downloaded" "$URL/download/vstr/kxvstr.exe"
end=$(bench_now_ms)
LOOPBACK=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
AT_100MBIT=$(awk 'BEGIN { printf "%.1f", 100 * 1024 * 1024 * 8 / 100e6 * 1000 }')

echo "verification of a 100 MiB client, medians of $RUNS runs"
echo "  ours (mapped, one EVP_DigestVerify): $OURS ms"
echo "  openssl pkeyutl -verify -rawin:      $OPENSSL ms (the whole command)"
echo "  download at 100 Mbit/s:              $AT_100MBIT ms (computed)"
echo "  download on loopback (curl):         $LOOPBACK ms"
echo "  ratio ours/openssl: $(bench_ratio "$OURS" "$OPENSSL" 3) (target <= 1.2)"
echo "  ratio ours/download at 100 Mbit/s: $(bench_ratio "$OURS" "$AT_100MBIT" 3) (target < 0.05)"
bench_row "signature check of a 100 MiB client" "$OURS ms" "openssl pkeyutl $OPENSSL ms" \
    "$(bench_ratio "$OURS" "$OPENSSL" 3)" "<= 1.2"
bench_row "signature check / download at 100 Mbit/s" "$OURS ms" "download $AT_100MBIT ms" \
    "$(bench_ratio "$OURS" "$AT_100MBIT" 3)" "<= 0.05"
