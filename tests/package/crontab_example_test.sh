#!/usr/bin/env bash
# Every crontab line of the README (its LANG= line and its cron jobs) stands in the example
# crontab, as a line or a commented alternative, with the package's /usr/bin in place of
# make install's /usr/local/bin.
# Usage: crontab_example_test.sh README CRONTAB
set -euo pipefail
readme=$1
crontab=$2
lines=$(grep -E '^    (LANG=|[0-9]+ [0-9]+ )' "$readme" | sed 's/^    //; s#/usr/local/bin/#/usr/bin/#g')
[ -n "$lines" ] || { echo "FAIL: the README shows no crontab line" >&2; exit 1; }
missing=0
while IFS= read -r line; do
    if ! grep -Fqx -e "$line" -e "#$line" "$crontab"; then
        echo "FAIL: not in the example crontab: $line" >&2
        missing=1
    fi
done <<<"$lines"
exit $missing
