# What the benchmark scripts share: a work directory and the timing of a command. Sourced.

# A fresh work directory on the temporary directory's disk (BENCH_DIRECTORY chooses another
# place), removed when the script ends; the script is moved into it.
enter_work_directory() {
    work=$(mktemp -d -p "${BENCH_DIRECTORY:-${TMPDIR:-/tmp}}")
    trap 'rm -rf "$work"' EXIT
    cd "$work"
}

# The value of an arithmetic expression over decimal numbers.
calculate() { mawk "BEGIN { printf \"%.6f\", $1 }"; }

# The best wall-clock time in seconds of three runs of the command.
best_of_three() {
    local best=1000000 start end
    for _ in 1 2 3; do
        start=$(date +%s.%N)
        "$@" >/dev/null
        end=$(date +%s.%N)
        best=$(calculate "($end - $start < $best) ? $end - $start : $best")
    done
    echo "$best"
}
