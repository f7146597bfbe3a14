# What the benchmark script uses: a work directory, hyperfine's timings and arithmetic. Sourced.

# A fresh work directory on the temporary directory's disk (BENCH_DIRECTORY chooses another
# place), removed when the script ends; the script is moved into it.
enter_work_directory() {
    work=$(mktemp -d -p "${BENCH_DIRECTORY:-${TMPDIR:-/tmp}}")
    trap 'rm -rf "$work"' EXIT
    cd "$work"
}

# The value of an arithmetic expression over decimal numbers.
calculate() { mawk "BEGIN { printf \"%.6f\", $1 }"; }

# time_side_by_side NAME RUNS OPTION... -- COMMAND...: hyperfine times the commands one after
# another, each RUNS times after a warm-up run, into NAME.json; the options go to hyperfine.
# Its remarks are shown only when it fails.
time_side_by_side() {
    local name=$1 runs=$2 options=()
    shift 2
    while [ "$1" != -- ]; do
        options+=("$1")
        shift
    done
    shift
    hyperfine --style none --warmup 1 --runs "$runs" "${options[@]}" --export-json "$name.json" \
        "$@" >"$name.log" 2>&1 || { cat "$name.log" >&2; return 1; }
}

# timing NAME COMMAND_INDEX FIELD: seconds of a command, counted from 0, timed into NAME.json:
# its median wall-clock time (median), its mean wall-clock time (mean) or its mean processor
# time (cpu).
timing() {
    python3 -c '
import json, sys
result = json.load(open(sys.argv[1] + ".json"))["results"][int(sys.argv[2])]
print("%.6f" % (result["user"] + result["system"] if sys.argv[3] == "cpu" else result[sys.argv[3]]))
' "$@"
}

# medians FILE: the median of each column of numbers in the file, the processor seconds of the
# second column divided by the first's seconds first, so that it gives the cores used.
medians() {
    python3 -c '
import statistics, sys
rows = [[float(value) for value in line.split()] for line in open(sys.argv[1])]
seconds = statistics.median(row[0] for row in rows)
cores = statistics.median(row[1] / row[0] for row in rows)
resident = statistics.median(row[2] for row in rows)
print("%.6f %.2f %d" % (seconds, cores, resident))
' "$1"
}
