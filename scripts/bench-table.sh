# Sourced by the benchmark scripts: one row of the project's benchmark
# table (scripts/bench.sh prints them all), and the small sums every
# benchmark does. Without BENCH_TABLE set, a row goes nowhere and the
# script prints only its own report.
#
# bench_row FIGURE OURS ANCHOR RATIO TARGET
#   OURS, ANCHOR: figures with their units ("140 ms", "curl 1.92 s")
#   RATIO: a number; TARGET: "<= 1.5", ">= 0.9" or "reported"
bench_row() {
    [ -n "${BENCH_TABLE:-}" ] || return 0
    met=$(awk -v r="$4" -v t="$5" 'BEGIN {
        n = split(t, p, " ")
        if (n < 2) { print "-"; exit }
        if (p[1] == "<=") print (r <= p[2] + 0 ? "met" : "MISSED")
        else if (p[1] == ">=") print (r >= p[2] + 0 ? "met" : "MISSED")
        else print "-"
    }')
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "$5" "$met" >>"$BENCH_TABLE"
}

# bench_median FILE [COLUMN]: the median of one column (default the first)
# of FILE's lines; of an even count, the mean of the middle two.
bench_median() {
    awk -v c="${2:-1}" '{ print $c }' "$1" | sort -n |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# bench_ratio A B [DECIMALS]: A / B, with DECIMALS (default 2) places.
bench_ratio() { awk -v a="$1" -v b="$2" -v d="${3:-2}" 'BEGIN { printf "%." d "f", a / b }'; }

# bench_now_ms: the wall clock in milliseconds, to a tenth.
bench_now_ms() { date +%s%N | awk '{ printf "%.1f", $1 / 1000000 }'; }

# bench_build [--tests] BUILD_DIR JOBS TARGET...: a Release build without
# sanitizers of only TARGET..., at low priority, configured without the
# tests unless --tests (for a target that lives among them). Quiet unless
# it fails: then the end of its log (BUILD_DIR/bench-build.log) is shown.
# ROOT is the checkout.
bench_build() {
    _b_tests=OFF
    if [ "$1" = --tests ]; then
        _b_tests=ON
        shift
    fi
    _b_dir=$1
    _b_jobs=$2
    shift 2
    echo "$(basename "$0"): building $* in $_b_dir (Release)" >&2
    mkdir -p "$_b_dir"
    if cmake -S "$ROOT" -B "$_b_dir" -DCMAKE_BUILD_TYPE=Release -DVOSTRA_TESTS=$_b_tests \
        -DVOSTRA_SANITIZE=OFF >"$_b_dir/bench-build.log" 2>&1 &&
        nice -n 10 cmake --build "$_b_dir" --target "$@" -j"$_b_jobs" >>"$_b_dir/bench-build.log" 2>&1; then
        return 0
    fi
    tail -n 40 "$_b_dir/bench-build.log" >&2
    return 1
}
