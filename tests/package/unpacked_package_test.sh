#!/usr/bin/env bash
# The Debian package as apt would install it: built by CPack into a directory of its own,
# unpacked with dpkg-deb -x into a temporary root, and its programs run from there. Both show
# the project's version; the manual pages are compressed and carry it; the examples are those
# of the source tree; and a batch run over a copy of the packaged examples/dirs, which runs the
# packaged pairscan beside the packaged pruneway, leaves the same BBS_DIRS.DBF and
# BBS_DIRS.DUP as the build tree's programs over the source tree's.
# Usage: unpacked_package_test.sh CPACK_CONFIG VERSION PRUNEWAY EXAMPLES
set -euo pipefail
cpack_config=$1
version=$2
built_pruneway=$3
examples=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$cpack_config" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
packages=("$work/out"/pruneway_"$version"_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "no one package: ${packages[*]}"
package=${packages[0]}
dpkg-deb -x "$package" "$work/root"
bin=$work/root/usr/bin
doc=$work/root/usr/share/doc/pruneway

depends=$(dpkg-deb -f "$package" Depends)
for library in libc6 libncursesw6 libstdc++6; do
    [[ $depends == *"$library "* ]] || fail "Depends names no $library: $depends"
done

for program in pruneway pairscan; do
    shown=$("$bin/$program" --version) || fail "$program --version ended with $?"
    [ "$shown" = "$program $version" ] || fail "$program --version shows '$shown'"
    page=$work/root/usr/share/man/man1/$program.1.gz
    gzip -t "$page" || fail "$page is no whole gzip file"
    zcat "$page" | head -n 1 | grep -Fq "\"pruneway $version\"" ||
        fail "the manual page of $program does not carry $version"
done

diff -r "$examples" "$doc/examples" >"$work/examples.diff" ||
    fail "the packaged examples differ from the source tree's: $(cat "$work/examples.diff")"

# batch_run PRUNEWAY DIRECTORY: the batch run over DIRECTORY, as a scheduled job starts it.
batch_run() {
    (cd "$2" && setsid "$1" --batch --end=13 --match=short --codes=laserjet \
        </dev/null >../"$(basename "$2").out" 2>&1) ||
        fail "$1 --batch ended with $?: $(cat "$2.out")"
}
cp -r "$doc/examples/dirs" "$work/packaged"
cp -r "$examples/dirs" "$work/built"
batch_run "$bin/pruneway" "$work/packaged"
batch_run "$built_pruneway" "$work/built"
[ -s "$work/built/BBS_DIRS.DUP" ] || fail "the build tree's run wrote no report"
for output in BBS_DIRS.DBF BBS_DIRS.DUP; do
    cmp "$work/built/$output" "$work/packaged/$output" ||
        fail "$output of the packaged programs differs from the build tree's"
done
cmp "$work/built.out" "$work/packaged.out" ||
    fail "the packaged run's lines differ: $(diff "$work/built.out" "$work/packaged.out")"
echo "the unpacked package's programs gave the build tree's table and report"
