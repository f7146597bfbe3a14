#!/usr/bin/env bash
# Two runs of pruneway started together in one listing directory of 300 listings, to delete
# them as they are read: one run says in one line that another run holds the directory and
# ends with status 1, touching nothing; the other deletes every listing, and no entry of a
# deleted listing is missing from its table.
# Usage: two_runs_test.sh PRUNEWAY LISTING_GENERATOR
pruneway=$1
generator=$2
areas=300
checks="$(cd "$(dirname "$0")" && pwd)/run_checks.py"
. "$(dirname "$0")/tmux_harness.sh"

mkdir -p "$harness_work/originals" || fail "no work directory"
cd "$harness_work/originals" && "$generator" "$areas" 20 || fail "no listings made"
cd "$harness_work" && cp originals/dir* .

run_script="'$pruneway'; echo exit=\$?"
start_pane 80 25 "$run_script"
tmux_command new-session -d -x 80 -y 25 -s second -c "$harness_work" \
    env LANG=C.UTF-8 LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 \
    sh -c "$run_script; exec sleep 600" || fail "no second pane"

session_shows() {
    tmux_command capture-pane -p -J -t "$1" | grep -qF -- "$2"
}
refused_session() {
    local session
    for session in test second; do
        session_shows "$session" "exit=1" && echo "$session"
    done
}
refused_session_shown() {
    [ -n "$(refused_session)" ]
}
wait_until "one run refused" refused_session_shown
refused=$(refused_session)
expect_equal "$(wc -w <<<"$refused")" 1 "runs refused"
session_shows "$refused" \
    "pruneway: Another run is using the listing directory $harness_work (it holds BBS_DIRS.LCK)." ||
    fail "the refusal does not name the directory"
expect_equal "$(ls dir* | wc -l)" "$areas" "listings after the refusal"
[ -e BBS_DIRS.DBF ] && fail "a table was made before the questions were answered"

# The harness drives the session named test: the run that goes on gets that name.
if [ "$refused" = test ]; then
    tmux_command rename-session -t test refused
    tmux_command rename-session -t second test
fi
answer_dirxx_questions "$areas" delete
harness_timeout_seconds=120 decline_dupe_finder
wait_for_text "exit=0"
expect_equal "$(ls dir* 2>/dev/null | wc -l)" 0 "listings left"
/usr/bin/python3 "$checks" deleted originals || fail "entries of deleted listings lost"
echo "PASS"
