# Sourced by the benchmark scripts: one row of the project's benchmark
# table (scripts/bench.sh prints them all). Without BENCH_TABLE set, a
# row goes nowhere and the script prints only its own report.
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
