#!/usr/bin/env bash
# Runs the benchmarks of the conversion and of the dupe finder, each side by side with its
# baselines, and prints their ratios. Usage: scripts/run-benchmarks.sh [build directory]
set -euo pipefail
build_dir=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
echo "== conversion of listings (pruneway) =="
"$root/bench/listings/run.sh" "$root/$build_dir"
echo
echo "== dupe finder (pairscan) =="
"$root/bench/dupefinder/run.sh" "$root/$build_dir"
