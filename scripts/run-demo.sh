#!/usr/bin/env bash
# Lays out a demo listing directory under the build directory from one set of examples/,
# stores the dupe finder there as pairscan.ovl, and starts pruneway in it.
# Usage: scripts/run-demo.sh [build directory] [example set: dirs, wolkin, names, one-file,
#        boards]
set -euo pipefail
build_dir=${1:-build}
example_set=${2:-dirs}
root=$(cd "$(dirname "$0")/.." && pwd)
demo_dir="$root/$build_dir/demo"
# The sets of listings; the example boards, laid out by an area map, are no demo of the
# interactive run.
listing_sets() {
    for set in "$root"/examples/*/; do
        [ -e "$set/areas.map" ] || basename "$set"
    done
}
if [ ! -d "$root/examples/$example_set" ]; then
    echo "no example set '$example_set' in examples/; the sets are:" $(listing_sets) >&2
    exit 2
fi
if [ -e "$root/examples/$example_set/areas.map" ]; then
    echo "examples/$example_set is a board laid out by its area map, not a set of listings;" \
        "the sets are:" $(listing_sets) >&2
    exit 2
fi
rm -rf "$demo_dir"
mkdir -p "$demo_dir"
cp "$root/examples/$example_set/"* "$demo_dir/"
cp "$root/$build_dir/bin/pairscan" "$demo_dir/pairscan.ovl"
cd "$demo_dir"
exec "$root/$build_dir/bin/pruneway"
