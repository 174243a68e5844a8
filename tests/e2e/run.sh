#!/bin/sh
# Runs the game headless on an automation script in a fresh data folder:
#   run.sh NUVQUIZ SCRIPT [--restart | --resume SECOND_SCRIPT]
# --restart runs it a second time on the same folder, --resume runs SECOND_SCRIPT
# there instead; both check that the second start found the demo tables already
# there (nothing imported again).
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
cd "$work" || exit 1
export NUV_DATA_DIR="$work/data"
export SDL_VIDEODRIVER=dummy
"$game" --headless --script "$script" >"$work/first.log" 2>&1
rc=$?
cat "$work/first.log"
[ $rc -eq 0 ] || exit $rc
grep -q "imported 7 items into NUV_Players" "$work/first.log" || {
    echo "run.sh: the first start did not import the demo players"
    exit 1
}
if [ "$mode" = "--restart" ] || [ "$mode" = "--resume" ]; then
    "$game" --headless --script "$second" >"$work/second.log" 2>&1
    rc=$?
    cat "$work/second.log"
    [ $rc -eq 0 ] || exit $rc
    if grep -q "imported" "$work/second.log"; then
        echo "run.sh: the second start imported the demo tables again"
        exit 1
    fi
fi
exit 0
