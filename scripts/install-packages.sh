#!/usr/bin/env bash
# Installs the Debian packages that building, testing, formatting and the benchmarks need,
# when any is missing; with --fuzzers also clang and its libFuzzer runtime for fuzz/run.sh.
set -euo pipefail
# The build (xxhash hashes the files on disk, nlohmann-json reads prune plans and journals);
# the tests (GoogleTest, nlohmann-json for reading the JSON export back, tmux, perl and ps for the terminal tests, dbfread for reading
# the table back); the Debian package (file and dpkg-dev's dpkg-shlibdeps for CPack, lintian
# for its check); the formatting; the benchmarks (mawk, time, hyperfine, and the duplicate
# finders jdupes and rdfind to time against).
packages=(cmake make g++ libncurses-dev libxxhash-dev
          libgtest-dev libgmock-dev nlohmann-json3-dev tmux perl procps python3 python3-dbfread
          file dpkg-dev lintian
          clang-format git
          mawk time hyperfine jdupes rdfind)
if [ "${1:-}" = --fuzzers ]; then
    packages+=(clang libclang-rt-14-dev)
fi
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
