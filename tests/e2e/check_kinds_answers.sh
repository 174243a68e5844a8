#!/bin/sh
# check_kinds_answers.sh NUVADMIN: the answers table of the data folder in
# NUV_DATA_DIR holds a right and a wrong answer of a card question and of a concept
# question, each with its kind.
set -u
admin=$1
rows=$("$admin" --store "$NUV_DATA_DIR/tables.db" scan NUV_Answers) || exit 1
status=0
for kind in CardsQuestion ConceptQuestion; do
    for right in 1 0; do
        n=$(printf '%s\n' "$rows" | grep "\"QuestionType\":{\"S\":\"AwsApi.Questions.$kind\"}" |
            grep -c "\"IsCorrect\":{\"N\":\"$right\"}")
        if [ "$n" -ne 1 ]; then
            echo "check_kinds_answers: $n answers of kind $kind with IsCorrect $right, not 1"
            status=1
        fi
    done
done
[ $status -eq 0 ] && echo "check_kinds_answers: a right and a wrong answer of each kind"
exit $status
