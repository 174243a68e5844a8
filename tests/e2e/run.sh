#!/bin/sh
# Runs the game headless on an automation script in a fresh data folder:
#   run.sh NUVQUIZ SCRIPT [--restart | --resume SECOND_SCRIPT [THIRD_SCRIPT]]
# --restart runs it a second time on the same folder, --resume runs SECOND_SCRIPT
# there instead (and then THIRD_SCRIPT); each later start must find the demo tables
# already there (nothing imported again), and a start after a run that itself
# restored a save must restore the save that run wrote last (the logs' digests).
# With E2E_ARTIFACTS set, each run's log and screenshots stay in that folder
# (first/, second/, third/); otherwise they go with the data folder. With
# E2E_CONTENT_OVERLAY set to a folder, the game plays the content of
# NUV_CONTENT_DIR with that folder's files in place of the same-named ones
# (a fixture's own gamedata/levels.json, say). With E2E_CHECK set, that command
# runs last, with NUV_DATA_DIR naming the data folder. With E2E_SIZE=WxH the game
# draws into a surface of that size (the layout scales; long runs draw less).
set -u
game=$1
script=$2
mode=${3:-}
second=$script
third=""
if [ "$mode" = "--resume" ]; then
    second=${4:?run.sh: --resume needs the second script}
    third=${5:-}
fi
here=$(cd "$(dirname "$0")" && pwd)
# Absolute paths: each run starts in its own folder.
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
game=$(absolute "$game")
script=$(absolute "$script")
second=$(absolute "$second")
[ -n "$third" ] && third=$(absolute "$third")
work=$(mktemp -d "${TMPDIR:-/tmp}/nuvquiz-e2e.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
keep=${E2E_ARTIFACTS:-$work/artifacts}
rm -rf "$keep"
export NUV_DATA_DIR="$work/data"
if [ -n "${E2E_CONTENT_OVERLAY:-}" ]; then
    base=$(absolute "${NUV_CONTENT_DIR:?run.sh: E2E_CONTENT_OVERLAY needs NUV_CONTENT_DIR}")
    overlay=$(absolute "$E2E_CONTENT_OVERLAY")
    # Links to the base content, one folder deep; the overlay's files replace links.
    mkdir -p "$work/content" || exit 1
    for entry in "$base"/*; do
        name=$(basename "$entry")
        if [ -d "$entry" ] && [ -d "$overlay/$name" ]; then
            mkdir -p "$work/content/$name" || exit 1
            for file in "$entry"/*; do
                ln -s "$file" "$work/content/$name/$(basename "$file")" || exit 1
            done
        else
            ln -s "$entry" "$work/content/$name" || exit 1
        fi
    done
    for file in "$overlay"/*/*; do
        target="$work/content/${file#"$overlay"/}"
        mkdir -p "$(dirname "$target")" && rm -f "$target" && cp "$file" "$target" || exit 1
    done
    export NUV_CONTENT_DIR="$work/content"
fi
export SDL_VIDEODRIVER=dummy
# No splash time: the scripts begin at the login.
export NUV_SPLASH_WAIT=0

# run NAME SCRIPT: the game on SCRIPT, its screenshots in NAME/, its log NAME.log.
run() {
    mkdir -p "$keep/$1" || exit 1
    (cd "$keep/$1" && exec "$game" --headless ${E2E_SIZE:+--size "$E2E_SIZE"} --script "$2") \
        >"$keep/$1.log" 2>&1
    rc=$?
    cat "$keep/$1.log"
    [ $rc -eq 0 ] || exit $rc
}
# later NAME SCRIPT BEFORE: a later start on the same folder, which must restore what
# the BEFORE run saved last.
later() {
    run "$1" "$2"
    if grep -q "imported" "$keep/$1.log"; then
        echo "run.sh: the $1 start imported the demo tables again"
        exit 1
    fi
    python3 "$here/save_digests.py" "$1" "$keep/$1.log" "$keep/$3.log" || exit 1
}

run first "$script"
python3 "$here/save_digests.py" first "$keep/first.log" || exit 1
grep -q "imported 7 items into NUV_Players" "$keep/first.log" || {
    echo "run.sh: the first start did not import the demo players"
    exit 1
}
if [ "$mode" = "--restart" ] || [ "$mode" = "--resume" ]; then
    later second "$second" first
    if [ -n "$third" ]; then
        later third "$third" second
    fi
fi
# With E2E_CHECK set, that command then looks at the data folder the runs left.
if [ -n "${E2E_CHECK:-}" ]; then
    sh -c "$E2E_CHECK" || exit 1
fi
exit 0
