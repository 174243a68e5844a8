#!/bin/sh
# check_kinds_answers.sh NUVADMIN: the answers table of the data folder in
# NUV_DATA_DIR holds a right and a wrong answer of a card question and of a concept
# question, each with its kind, the seconds taken and, for the cards, the cards
# switched on; and nuvadmin report over that store fills the mean time and the
# wrong answer of the card question answered wrongly.
set -u
admin=$1
store="$NUV_DATA_DIR/tables.db"
rows=$("$admin" --store "$store" scan NUV_Answers) || exit 1
status=0
fail() {
    echo "check_kinds_answers: $*"
    status=1
}
for kind in CardsQuestion ConceptQuestion; do
    for right in 1 0; do
        n=$(printf '%s\n' "$rows" | grep "\"QuestionType\":{\"S\":\"AwsApi.Questions.$kind\"}" |
            grep -c "\"IsCorrect\":{\"N\":\"$right\"}")
        [ "$n" -eq 1 ] || fail "$n answers of kind $kind with IsCorrect $right, not 1"
    done
done

# Every answer took a number of seconds within the 40 s limit (none ran out of time).
printf '%s\n' "$rows" | grep -q . || fail "no answers"
untimed=$(printf '%s\n' "$rows" | grep -c -v '"TimeUsed":{"N":"[0-9][0-9.]*"}')
[ "$untimed" -eq 0 ] || fail "$untimed answers without a TimeUsed number"
for t in $(printf '%s\n' "$rows" | sed -n 's/.*"TimeUsed":{"N":"\([0-9.]*\)"}.*/\1/p'); do
    awk -v t="$t" 'BEGIN { exit !(t >= 0 && t < 40) }' || fail "TimeUsed $t outside 0..40"
done

# The cards chosen, as the script taps them; a concept answer names no one choice.
cards() {
    printf '%s\n' "$rows" | grep '"QuestionType":{"S":"AwsApi.Questions.CardsQuestion"}' |
        grep "\"IsCorrect\":{\"N\":\"$1\"}" | grep -c "\"ChosenAnswer\":{\"S\":\"$2\"}"
}
[ "$(cards 1 1,2)" -eq 1 ] || fail "the right card answer does not carry ChosenAnswer 1,2"
[ "$(cards 0 1,3)" -eq 1 ] || fail "the wrong card answer does not carry ChosenAnswer 1,3"
chosen=$(printf '%s\n' "$rows" | grep '"QuestionType":{"S":"AwsApi.Questions.ConceptQuestion"}' |
    grep -c '"ChosenAnswer"')
[ "$chosen" -eq 0 ] || fail "$chosen concept answers carry a ChosenAnswer"

# The report over the days around now (Brasília time, as the report reads its dates).
now=$(date +%s)
day() { date -u -d "@$((now - 3 * 3600 + $1))" +%d/%m/%Y; }
out=$(mktemp -d) || exit 1
if "$admin" --store "$store" report --from "$(day -86400)" --to "$(day 86400)" \
    --csv "$out" >"$out/report.log" 2>&1; then
    # QuestionId,Kind,Theme,Question,Answers,ShareRight,MeanTimeUsed,MostFrequentWrongAnswer
    line=$(grep '^q-card-001,' "$out/questions.csv" | tr -d '\r')
    case "$line" in
        *,[0-9]*.[0-9],\"1,3\") ;;
        *) fail "questions.csv has no mean time and wrong answer 1,3 for q-card-001: $line" ;;
    esac
else
    fail "nuvadmin report failed: $(cat "$out/report.log")"
fi
rm -rf "$out"
[ $status -eq 0 ] && echo "check_kinds_answers: a right and a wrong answer of each kind, timed," \
    "the cards chosen, and the report's mean time and wrong answer"
exit $status
