#!/bin/sh
# The demo with question tables that hold nothing: once the download has emptied
# the pool, a stage has no question to play. Runs run.sh on a copy of the content
# whose question tables are empty:
#   no_questions.sh NUVQUIZ SCRIPT
set -u
content=${NUV_CONTENT_DIR:?no_questions.sh: NUV_CONTENT_DIR must name the content folder}
copy=$(mktemp -d "${TMPDIR:-/tmp}/nuvquiz-noq.XXXXXX") || exit 1
trap 'rm -rf "$copy"' EXIT
cp -R "$content/." "$copy/" || exit 1
for table in "$copy"/tables/NUV_Questions.*.jsonl; do
    : >"$table"
done
NUV_CONTENT_DIR=$copy sh "$(dirname "$0")/run.sh" "$@"
