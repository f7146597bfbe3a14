#!/usr/bin/env bash
# Times both programs as whole processes against cat of their input and prints the ratios,
# then the check against the disk against jdupes and rdfind, then the upload check of one name.
# Usage: scripts/run-benchmarks.sh [build directory [baseline build directory]]
set -euo pipefail
build_dir=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/bench/run.sh" "$root/$build_dir" ${2:+"$2"}
"$root/bench/file_base.sh" "$root/$build_dir"
"$root/bench/upload_check.sh" "$root/$build_dir"
