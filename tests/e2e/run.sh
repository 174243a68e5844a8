#!/bin/sh
# Runs the game headless on an automation script in a fresh data folder:
#   run.sh NUVQUIZ SCRIPT [--restart | --resume SECOND_SCRIPT]
# --restart runs it a second time on the same folder, --resume runs SECOND_SCRIPT
# there instead; both check that the second start found the demo tables already
# there (nothing imported again).
# With E2E_ARTIFACTS set, each run's log and screenshots stay in that folder
# (first/ and second/); otherwise they go with the data folder.
set -u
game=$1
script=$2
mode=${3:-}
second=$script
if [ "$mode" = "--resume" ]; then
    second=${4:?run.sh: --resume needs the second script}
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/nuvquiz-e2e.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
keep=${E2E_ARTIFACTS:-$work/artifacts}
rm -rf "$keep"
mkdir -p "$keep/first" "$keep/second" || exit 1
export NUV_DATA_DIR="$work/data"
export SDL_VIDEODRIVER=dummy
# Screenshots are written in the working folder.
(cd "$keep/first" && exec "$game" --headless --script "$script") >"$keep/first.log" 2>&1
rc=$?
cat "$keep/first.log"
[ $rc -eq 0 ] || exit $rc
grep -q "imported 7 items into NUV_Players" "$keep/first.log" || {
    echo "run.sh: the first start did not import the demo players"
    exit 1
}
if [ "$mode" = "--restart" ] || [ "$mode" = "--resume" ]; then
    (cd "$keep/second" && exec "$game" --headless --script "$second") >"$keep/second.log" 2>&1
    rc=$?
    cat "$keep/second.log"
    [ $rc -eq 0 ] || exit $rc
    if grep -q "imported" "$keep/second.log"; then
        echo "run.sh: the second start imported the demo tables again"
        exit 1
    fi
fi
exit 0
