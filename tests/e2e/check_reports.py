#!/usr/bin/env python3
"""Checks what the game reported to the tables after the demo runs.

Reads the tables with boto3 (an independent client) and compares them, run by run,
with the expectations below for the one player who played: the activity rows, the
answer rows and the time records of each run (told apart by their timestamps:
the runner keeps the runs whole seconds apart), then the "General" statistics
entry and the player record after the last run (save blob, last place seen,
scores), and that no other player record changed.

Expectations marked sent=False are reports the game does not send yet: they are
checked and shown as "expected to come", but do not fail the run; when a group of
them starts to hold, the output says so, and its mark can be flipped to True.

    check_reports.py --endpoint URL --cpf CPF --tables DIR
                     --run SCRIPT SINCE UNTIL [--run ...] [--state S --city C]

SINCE and UNTIL are whole epoch seconds; SCRIPT names the run's expectations.
Exit code 0 when every sent=True expectation holds, 1 otherwise.
"""
import argparse
import base64
import datetime
import json
import re
import struct
import sys
from collections import Counter
from pathlib import Path

import boto3

# ---------------------------------------------------------------------------
# What each demo script does, by its file name. Adjust these when a script's flow
# changes.
#
# activity: (action, details, count, sent); details is an exact text or
#   re.compile(...) over the whole text; count is a number or (min, max).
# answers: in the order answered, (kind, value tapped for a true/false question or
#   None, right); the questions come in the order the shuffle seed gives.
# timedOut: the answers (counted from 1) left to run out of time.
# time: at least minCount records; someInactive: a period without a touch.
# quizzes: quizzes ended (each adds one contribution to "General").
# ---------------------------------------------------------------------------
RIGHT = True
WRONG = False


def ended_quiz(answered, correct, percentage):
    return re.compile(r'\{"answered":%d,"correct":%d,"percentage":%s,"totalTime":\d+[.,]\d\d,'
                      r'"timeLeft":\d+[.,]\d\d,"points":\d+[.,]\d\d,\}'
                      % (answered, correct, percentage.replace(".", "[.,]")))


RUNS = {
    # A new player: the avatar pages, the nickname, the first stage's dialog and
    # quiz (right, wrong, out of time, right, right, right; two concept questions,
    # one with a picture), the status page.
    "demo_login.script": {
        "activity": [
            ("GAME_LOGGED", re.compile(r"\d\d:\d\d \d\d/\d\d/\d\d"), 1, True),
            # The avatar editor's configuration, then the same with the nickname.
            ("CONFIG_AVATAR", re.compile(r'\{"nickname":"",.+\}'), 1, True),
            ("CONFIG_AVATAR", re.compile(r'\{"nickname":"Aninha",.+\}'), 1, True),
            ("ENTER_MENU", "AvatarSelection", 1, True),
            ("ENTER_MENU", "Avatar", 1, True),
            ("ENTER_MENU", "Status", 2, True),
            ("ENTER_MENU", "Dialog", 1, True),
            ("ENTER_MENU", "ResultCorrect", 4, True),
            ("ENTER_MENU", "ResultIncorrect", 1, True),
            ("ENTER_MENU", "ResultTimeout", 1, True),
            ("ENTER_MENU", "QuizSummary", 1, True),
            ("ENTER_MENU", "AreaProgression", (0, 1), True),
            # On the way to the dialog (it goes straight on) and after the quiz.
            ("ENTER_MENU", "LevelProgression", 2, True),
            ("INIT_QUIZ", "Level 1, Recepção e Acolhimento, Stage 1.", 1, True),
            ("ENDED_QUIZ", ended_quiz(6, 4, "0.67"), 1, True),
        ],
        "answers": [
            ("Concept", None, RIGHT),
            ("Objective", None, WRONG),
            ("Concept", None, WRONG),  # out of time
            ("Objective", None, RIGHT),
            ("Image", None, RIGHT),
            ("Boolean", True, RIGHT),
        ],
        "timedOut": [3],
        "time": {"minCount": 3, "someInactive": True},
        "quizzes": 1,
    },
    # The same player on a new device: straight to the status page, then the
    # second stage, all right.
    "demo_resume.script": {
        "activity": [
            ("GAME_LOGGED", re.compile(r"\d\d:\d\d \d\d/\d\d/\d\d"), 1, True),
            ("ENTER_MENU", "Status", 2, True),
            ("ENTER_MENU", "Dialog", (0, 1), True),
            ("ENTER_MENU", "ResultCorrect", 6, True),
            ("ENTER_MENU", "QuizSummary", 1, True),
            ("ENTER_MENU", "AreaProgression", (0, 1), True),
            ("ENTER_MENU", "LevelProgression", 2, True),
            ("INIT_QUIZ", "Level 1, Recepção e Acolhimento, Stage 2.", 1, True),
            ("ENDED_QUIZ", ended_quiz(6, 6, "1.00"), 1, True),
        ],
        "answers": [
            ("Boolean", False, RIGHT),
            ("Boolean", False, RIGHT),
            ("Objective", None, RIGHT),
            ("Boolean", False, RIGHT),
            ("Objective", None, RIGHT),
            ("Objective", None, RIGHT),
        ],
        "time": {"minCount": 1, "someInactive": False},
        "quizzes": 1,
    },
    # A third start: the status page with the second stage done.
    "demo_again.script": {
        "activity": [
            ("GAME_LOGGED", re.compile(r"\d\d:\d\d \d\d/\d\d/\d\d"), 1, True),
            # The status page, then the statistics and the general ranking and back.
            ("ENTER_MENU", "Status", 3, True),
            ("ENTER_MENU", "Statistics", 1, True),
            ("ENTER_MENU", "RankingChooser", 2, True),
            ("ENTER_MENU", "Ranking", 1, True),
        ],
        "answers": [],
        "time": {"minCount": 0, "someInactive": False},
        "quizzes": 0,
    },
}
# Actions this client never sends.
NEVER_SENT = {"GAME_QUIT", "GAME_PAUSE", "GAME_RESUME"}
QUESTION_KINDS = ["Objective", "Boolean", "Concept", "Cards", "Image"]

# Reports checked for every run.
ANSWERS = {
    "sent": True,
    "level": 1,  # the stages' level (the area only puts its own questions first)
    "score": {"sent": True},  # Score: the answer's points, above 0 exactly when right
    # TimeUsed: seconds taken, the whole limit on a time-out; ChosenAnswer: what was chosen
    # (the answer's text, "true"/"false", the cards on as "1,3" or "none"; none for concept
    # questions and time-outs), right exactly when it is the question's answer.
    "choice": {"sent": True},
    "limit": 40,  # every question's time limit, in seconds
}
TIME = {"sent": True, "timespan": 30}  # the first period of a run always counts as active

# The "General" statistics entry after the last run (the player has no own entry,
# so every quiz end counts as a new contribution).
STATS = {"sent": True, "values": 6}

# The place the device's location gave (the runner's fake IP geolocation), in the
# answers, the time records and the player's last-seen fields.
PLACE = {"sent": True}

# The player record after the last run.
PLAYER = {
    "nickname": "Aninha",
    # maxLevel, maxArea, maxStage, currentLevelIndex, currentAreaIndex, currentStageIndex
    "position": (0, 0, 2, 0, 0, 2),
    "level": 1,  # highest level reached, counting from 1
    # Counters in the save (questionsAnswered, questionsCorrect) over all runs.
    "counters": {"sent": True},
    "lastSeen": {"sent": True},
    "scores": {"sent": True},
    "appVersion": {"sent": True},
}
# Attributes of the player record the game may change; all others stay as provisioned.
PLAYER_WRITES = {"State", "City", "LastSeen", "Preferences", "Level", "Score",
                 "ScoreNormalized", "OS", "AppVersion", "ScoreByTheme", "ScoreByLevel",
                 "AreasUnlocked", "SaveVersion"}
SAVE_VERSION = 22
GUID = re.compile(r"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")


class Report:
    """Checks in groups: a group still to come that fails nothing is reported as
    holding, so its mark can be flipped."""

    def __init__(self):
        self.failed = []
        self.coming = {}  # group -> texts
        self.passed = 0
        self.groups = {}  # group -> [sent, failed]

    def check(self, group, sent, name, ok, expected=None, found=None, rows=None):
        state = self.groups.setdefault(group, [sent, False])
        state[0] = state[0] or sent
        if ok:
            self.passed += 1
            return True
        state[1] = True
        lines = [name]
        if expected is not None or found is not None:
            lines.append(f"    expected: {fmt(expected)}")
            lines.append(f"    found:    {fmt(found)}")
        for row in rows or []:
            lines.append(f"    row: {fmt(row)}")
        if sent:
            self.failed.append("\n".join(lines))
        else:
            self.coming.setdefault(group, []).append("\n".join(lines))
        return False

    def print(self):
        for group, texts in self.coming.items():
            more = f" (and {len(texts) - 1} more like it)" if len(texts) > 1 else ""
            print(f"EXPECTED TO COME (not failing) [{group}]{more}: {texts[0]}")
        for group, (sent, failed) in self.groups.items():
            if not sent and not failed:
                print(f"NOW HOLDS (mark it sent): {group}")
        for text in self.failed:
            print("FAILED: " + text)
        print(f"check_reports: {self.passed} held, {len(self.failed)} failed, "
              f"{sum(len(t) for t in self.coming.values())} expected to come")


def fmt(value):
    return value if isinstance(value, str) else json.dumps(value, ensure_ascii=False,
                                                           sort_keys=True, default=str)


# --- reading -----------------------------------------------------------------

def scan(client, table):
    items, start = [], None
    while True:
        kwargs = {"TableName": table, "ConsistentRead": True}
        if start:
            kwargs["ExclusiveStartKey"] = start
        page = client.scan(**kwargs)
        items.extend(page["Items"])
        start = page.get("LastEvaluatedKey")
        if not start:
            return items


def normal(value):
    """A wire value with its sets sorted, for comparing items."""
    (kind, inner), = value.items()
    if kind in ("SS", "NS"):
        return {kind: sorted(inner)}
    if kind == "M":
        return {"M": {k: normal(v) for k, v in inner.items()}}
    if kind == "L":
        return {"L": [normal(v) for v in inner]}
    return {kind: inner}


def read_jsonl(path):
    items = []
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if line.strip():
            items.append(json.loads(line))
    return items


def S(item, name):
    value = item.get(name)
    return value.get("S") if value else None


def N(item, name):
    value = item.get(name)
    if not value or "N" not in value:
        return None
    text = value["N"]
    return float(text) if any(c in text for c in ".eE") else int(text)


def flag(item, name):
    """A bool stored as the number 1 or 0; None for anything else."""
    value = item.get(name)
    if value == {"N": "1"}:
        return True
    if value == {"N": "0"}:
        return False
    return None


# --- checks --------------------------------------------------------------------

def checker(r, group, sent):
    return lambda *args: r.check(group, sent, *args)


def in_window(stamp, window):
    return isinstance(stamp, int) and window[0] <= stamp <= window[1]


def check_event_row(c, what, row, player, window):
    c(f"{what}: Id is a new GUID", GUID.fullmatch(S(row, "Id") or "") is not None,
      "lower-case 8-4-4-4-12 GUID", S(row, "Id"), [row])
    c(f"{what}: PlayerId is the player's Id", S(row, "PlayerId") == S(player, "Id"),
      S(player, "Id"), S(row, "PlayerId"))
    c(f"{what}: Branch is the player's", S(row, "Branch") == S(player, "Branch"),
      S(player, "Branch"), S(row, "Branch"))
    c(f"{what}: Timestamp in whole seconds during the run",
      in_window(N(row, "Timestamp"), window), f"{window[0]}..{window[1]}", N(row, "Timestamp"))


def matches(details, text):
    return details.fullmatch(text) if isinstance(details, re.Pattern) else details == text


def shown(details):
    return details.pattern if isinstance(details, re.Pattern) else details


def check_activity(r, run, expected, rows, player, window):
    by_action = {}
    for row in rows:
        by_action.setdefault(S(row, "Action"), []).append(row)
    sent_of = {}
    for action, _, _, sent in expected:
        sent_of[action] = sent_of.get(action, False) or sent
    for action, details, count, sent in expected:
        c = checker(r, f"{run}: activity {action}", sent)
        low, high = count if isinstance(count, tuple) else (count, count)
        found = [x for x in by_action.get(action, []) if matches(details, S(x, "Details") or "")]
        c(f"{run}: activity {action} \"{shown(details)}\": {low}..{high} rows",
          low <= len(found) <= high, f"{low}..{high}", len(found), by_action.get(action, []))
    for action, group in by_action.items():
        if action not in sent_of or action in NEVER_SENT:
            r.check(f"{run}: activity", True, f"{run}: activity {action}: an action this run "
                    "sends", False, sorted(sent_of), action, group)
            continue
        c = checker(r, f"{run}: activity {action}", sent_of[action])
        details = [d for a, d, _, _ in expected if a == action]
        for row in group:
            text = S(row, "Details") or ""
            c(f"{run}: activity {action}: details the run produces",
              any(matches(d, text) for d in details), [shown(d) for d in details], text, [row])
            check_event_row(c, f"{run}: activity {action}", row, player, window)
    c = checker(r, f"{run}: activity GAME_LOGGED", True)
    for row in by_action.get("GAME_LOGGED", []):
        # The details are the login's UTC time; the row is saved right after it.
        try:
            at = datetime.datetime.strptime(S(row, "Details"), "%H:%M %d/%m/%y").replace(
                tzinfo=datetime.timezone.utc).timestamp()
        except (TypeError, ValueError):
            continue
        stamp = N(row, "Timestamp") or 0
        c(f"{run}: activity GAME_LOGGED: details are the UTC time of the login",
          at <= stamp <= at + 60 + 5, S(row, "Details") + " UTC",
          datetime.datetime.fromtimestamp(stamp, datetime.timezone.utc).strftime(
              "%H:%M:%S %d/%m/%y UTC"), [row])


def answer_of(question):
    value = question.get("Answer", {})
    if "BOOL" in value:
        return bool(value["BOOL"])
    if value.get("N") in ("0", "1"):
        return value["N"] == "1"
    return None


def texts_of(value):
    """A list of texts stored as L of S or as SS."""
    if "SS" in value:
        return value["SS"]
    return [v.get("S") for v in value.get("L", [])]


def right_choice(kind, q):
    """The ChosenAnswer a right answer to `q` carries, or None when the kind has none."""
    if kind in ("Objective", "Image"):
        answers = texts_of(q.get("Answers", {}))
        at = N(q, "CorrectAnswer")
        return answers[at - 1] if isinstance(at, int) and 1 <= at <= len(answers) else None
    if kind == "Boolean":
        answer = answer_of(q)
        return None if answer is None else ("true" if answer else "false")
    if kind == "Cards":
        cards = q.get("Cards", {}).get("L", [])
        on = [str(i + 1) for i, card in enumerate(cards)
              if flag(card.get("M", {}), "IsCorrect") or card.get("M", {}).get("IsCorrect") ==
              {"BOOL": True}]
        return ",".join(on) or "none"
    return None


def check_choice(c, what, kind, row, q, right, timed_out):
    """TimeUsed and ChosenAnswer of one answer row."""
    limit = ANSWERS["limit"]
    used = N(row, "TimeUsed")
    if timed_out:
        c(f"{what}: TimeUsed is the whole time on a time-out", used == limit, limit, used,
          [row])
    else:
        c(f"{what}: TimeUsed is the seconds taken, 0..{limit}",
          isinstance(used, (int, float)) and 0 <= used <= limit, f"0..{limit}", used, [row])
    chosen = S(row, "ChosenAnswer")
    if timed_out or kind == "Concept":
        c(f"{what}: no ChosenAnswer ({'a time-out' if timed_out else 'several pairings'})",
          "ChosenAnswer" not in row, None, row.get("ChosenAnswer"), [row])
        return
    if kind in ("Objective", "Image"):
        answers = texts_of(q.get("Answers", {}))
        c(f"{what}: ChosenAnswer is one of the question's answers", chosen in answers, answers,
          chosen, [row])
    elif kind == "Boolean":
        c(f"{what}: ChosenAnswer is \"true\" or \"false\"", chosen in ("true", "false"),
          ["true", "false"], chosen, [row])
    elif kind == "Cards":
        count = len(q.get("Cards", {}).get("L", []))
        numbers = (chosen or "").split(",")
        c(f"{what}: ChosenAnswer is \"none\" or the cards on, from 1, in order",
          chosen == "none" or (all(n.isdigit() for n in numbers) and
                               [int(n) for n in numbers] == sorted({int(n) for n in numbers}) and
                               all(1 <= int(n) <= count for n in numbers)),
          f"none or 1..{count}", chosen, [row])
    c(f"{what}: right exactly when ChosenAnswer is the question's answer",
      (chosen == right_choice(kind, q)) == bool(right), right_choice(kind, q) if right else
      f"not {right_choice(kind, q)}", chosen, [row, q])


def kind_of(row):
    return (S(row, "QuestionType") or "").removeprefix("AwsApi.Questions.").removesuffix(
        "Question")


def check_answers(r, run, expected, rows, questions, player, window, place, timed_out):
    c = checker(r, f"{run}: answers", ANSWERS["sent"])
    chose = checker(r, "answer time and choice", ANSWERS["choice"]["sent"])
    scored = checker(r, "answer scores", ANSWERS["score"]["sent"])
    placed = checker(r, "device place", PLACE["sent"])
    c(f"{run}: answers: one row per answered question ({len(expected)})",
      len(rows) == len(expected), len(expected), len(rows), rows)
    rows = sorted(rows, key=lambda row: N(row, "Timestamp") or 0)
    stamps = [N(x, "Timestamp") for x in rows]
    # Answers a second or more apart are in the order answered; otherwise only the
    # mix of kinds and outcomes can be compared.
    ordered = len(set(stamps)) == len(stamps) == len(expected)
    for i, row in enumerate(rows):
        what = f"{run}: answer {i + 1}"
        check_event_row(c, what, row, player, window)
        q = questions.get((kind_of(row), S(row, "QuestionId")))
        if not c(f"{what}: QuestionType and QuestionId name a question of its kind's table",
                 q is not None, [f"AwsApi.Questions.{k}Question" for k in QUESTION_KINDS],
                 [S(row, "QuestionType"), S(row, "QuestionId")], [row]):
            continue
        c(f"{what}: a question of the stage's level", N(q, "Level") == ANSWERS["level"],
          ANSWERS["level"], N(q, "Level"), [q])
        c(f"{what}: QuestionLevel and QuestionDifficulty are the question's",
          (N(row, "QuestionLevel"), S(row, "QuestionDifficulty")) ==
          (N(q, "Level"), S(q, "Difficulty")), [N(q, "Level"), S(q, "Difficulty")],
          [N(row, "QuestionLevel"), S(row, "QuestionDifficulty")])
        right = flag(row, "IsCorrect")
        c(f"{what}: IsCorrect stored as the number 1 or 0", right is not None, "N 1 or N 0",
          row.get("IsCorrect"))
        if ordered:
            kind, tapped, want = expected[i]
            c(f"{what}: kind and outcome", (kind_of(row), right) == (kind, want), [kind, want],
              [kind_of(row), right], [row])
            if tapped is not None and kind_of(row) == "Boolean":
                c(f"{what}: right exactly when the tapped value is the statement's",
                  right == (answer_of(q) == tapped), answer_of(q) == tapped, right, [row, q])
                chose(f"{what}: ChosenAnswer is the tapped value",
                      S(row, "ChosenAnswer") == ("true" if tapped else "false"),
                      "true" if tapped else "false", S(row, "ChosenAnswer"), [row])
            check_choice(chose, what, kind_of(row), row, q, right, i + 1 in timed_out)
        else:
            # Out of order only a row that carries a choice can be told from a time-out.
            check_choice(chose, what, kind_of(row), row, q, right,
                         bool(timed_out) and not right and "ChosenAnswer" not in row and
                         kind_of(row) != "Concept")
        score = N(row, "Score")
        scored(f"{what}: Score is a whole number, above 0 exactly when right",
               isinstance(score, int) and (score > 0) == bool(right), "> 0" if right else 0,
               score, [row])
        placed(f"{what}: State and City of the device's place",
               (S(row, "State"), S(row, "City")) == place, list(place),
               [S(row, "State"), S(row, "City")])
    ids = {S(x, "QuestionId") for x in rows}
    c(f"{run}: answers: distinct questions", len(ids) == len(rows), len(rows), len(ids))
    if not ordered:
        found = Counter((kind_of(x), flag(x, "IsCorrect")) for x in rows)
        want = Counter((k, right) for k, _, right in expected)
        c(f"{run}: answers: kinds and outcomes as the script answered", found == want,
          sorted(want.items()), sorted(found.items()))


def check_time(r, run, expected, rows, player, window, place):
    c = checker(r, f"{run}: time", TIME["sent"])
    c(f"{run}: time: at least {expected['minCount']} record(s)",
      len(rows) >= expected["minCount"], f">= {expected['minCount']}", len(rows))
    rows = sorted(rows, key=lambda row: N(row, "Timestamp") or 0)
    for row in rows:
        check_event_row(c, f"{run}: time", row, player, window)
        c(f"{run}: time: Timespan", N(row, "Timespan") == TIME["timespan"], TIME["timespan"],
          N(row, "Timespan"), [row])
        c(f"{run}: time: IsActive stored as the number 1 or 0",
          flag(row, "IsActive") is not None, "N 1 or N 0", row.get("IsActive"))
        checker(r, "device place", PLACE["sent"])(
            f"{run}: time: State and City of the device's place",
            (S(row, "State"), S(row, "City")) == place, list(place),
            [S(row, "State"), S(row, "City")])
    if rows:
        c(f"{run}: time: the first period counts as active", flag(rows[0], "IsActive") is True,
          True, flag(rows[0], "IsActive"), rows[:1])
    if expected["someInactive"]:
        c(f"{run}: time: a period without a touch is inactive",
          any(flag(x, "IsActive") is False for x in rows), "a record with IsActive 0",
          [flag(x, "IsActive") for x in rows])


def check_stats(r, rows, quizzes):
    c = checker(r, "stats", STATS["sent"])
    general = [row for row in rows if S(row, "id") == "General"]
    if not c("stats: a \"General\" entry", len(general) == (1 if quizzes else 0),
             1 if quizzes else 0, len(general), rows) or not general:
        return
    g = general[0]
    c("stats: General count is one per quiz ended", N(g, "count") == quizzes, quizzes,
      N(g, "count"), [g])
    values = g.get("values", {})
    numbers = values.get("NS") or [v.get("N") for v in values.get("L", [])]
    c("stats: General values are numbers, one per statistic",
      len(numbers) == STATS["values"] and all(isinstance(v, str) for v in numbers),
      f"{STATS['values']} numbers", values, [g])


def decode_save(text):
    data = base64.b64decode(text[4:], validate=True)
    at = 0

    def take(n):
        nonlocal at
        if at + n > len(data):
            raise ValueError(f"the save ends at byte {len(data)}, reading {n} at {at}")
        part = data[at:at + n]
        at += n
        return part

    save = {"version": take(1)[0]}
    save["nickname"] = take(take(1)[0]).decode("utf-16-le")
    save["avatarSelection"] = take(1)[0]
    take(2 * take(1)[0])
    counters = struct.unpack("<ii4f6i", take(48))
    save["answered"], save["correct"] = counters[0], counters[1]
    take(8)
    save["position"] = tuple(take(6))
    return save




def check_player(r, live, provisioned, window, place, answers):
    name = f"player {S(provisioned, 'Id')}"
    c = checker(r, "player", True)
    player = live.get(S(provisioned, "Id"))
    if not c(f"{name}: still in NUV_Players", player is not None, "the record", None):
        return
    prefs = S(player, "Preferences") or ""
    if c(f"{name}: Preferences holds the save (\"b64:\" ...)", prefs.startswith("b64:"),
         "b64:...", prefs[:40]):
        try:
            save = decode_save(prefs)
        except ValueError as e:
            c(f"{name}: the save decodes", False, "a whole save", str(e))
            save = None
        if save:
            c(f"{name}: save version", save["version"] == SAVE_VERSION, SAVE_VERSION,
              save["version"])
            c(f"{name}: save nickname", save["nickname"] == PLAYER["nickname"],
              PLAYER["nickname"], save["nickname"])
            c(f"{name}: save has an avatar chosen", save["avatarSelection"] != 0, "1 or 2",
              save["avatarSelection"])
            c(f"{name}: save position (max and current level, area, stage)",
              save["position"] == PLAYER["position"], list(PLAYER["position"]),
              list(save["position"]))
            counters = [len(answers), sum(1 for _, _, right in answers if right)]
            checker(r, "player save counters", PLAYER["counters"]["sent"])(
                f"{name}: save answer counters (answered, right) over all runs",
                [save["answered"], save["correct"]] == counters, counters,
                [save["answered"], save["correct"]])
    c(f"{name}: Level is the highest level reached", N(player, "Level") == PLAYER["level"],
      PLAYER["level"], N(player, "Level"))
    c(f"{name}: OS set at login", bool(S(player, "OS")), "a platform name", S(player, "OS"))
    checker(r, "player AppVersion", PLAYER["appVersion"]["sent"])(
        f"{name}: AppVersion set at login", bool(S(player, "AppVersion")), "the version text",
        S(player, "AppVersion"))
    seen = checker(r, "player last seen", PLAYER["lastSeen"]["sent"])
    seen(f"{name}: State and City where last seen are set",
         bool(S(player, "State")) and bool(S(player, "City")), "both set",
         [S(player, "State"), S(player, "City")])
    seen(f"{name}: LastSeen during the runs", in_window(N(player, "LastSeen"), window),
         f"{window[0]}..{window[1]}", N(player, "LastSeen"))
    # The last-seen report goes out once a run, with the place known at login: the
    # device's remembered place, which only the location service (not the IP lookup
    # of a desktop) fills, so "N/A" here.
    checker(r, "device place", PLACE["sent"])(
        f"{name}: State and City where last seen: the place known at login",
        (S(player, "State"), S(player, "City")) == ("N/A", "N/A"), ["N/A", "N/A"],
        [S(player, "State"), S(player, "City")])
    scores = checker(r, "player scores", PLAYER["scores"]["sent"])
    by_level = player.get("ScoreByLevel", {}).get("M", {})
    scores(f"{name}: Score and ScoreNormalized after the quizzes",
           (N(player, "Score") or 0) > 0 and (N(player, "ScoreNormalized") or 0) > 0,
           "both > 0", [N(player, "Score"), N(player, "ScoreNormalized")])
    scores(f"{name}: ScoreByLevel holds the four levels", sorted(by_level) == ["0", "1", "2", "3"],
           ["0", "1", "2", "3"], sorted(by_level))
    changed = {k: [provisioned.get(k), player.get(k)]
               for k in sorted(set(provisioned) | set(player))
               if k not in PLAYER_WRITES and
               (normal(provisioned[k]) if k in provisioned else None) !=
               (normal(player[k]) if k in player else None)}
    c(f"{name}: attributes the game does not write are as provisioned", not changed, {}, changed)


def split_by_run(r, table, rows, runs):
    """The rows of each run, by timestamp; rows outside every run fail."""
    out = [[] for _ in runs]
    for row in rows:
        stamp = N(row, "Timestamp")
        at = [i for i, (_, since, until) in enumerate(runs) if in_window(stamp, (since, until))]
        if at:
            out[at[0]].append(row)
        else:
            r.check(table, True, f"{table}: a row outside every run", False,
                    [[since, until] for _, since, until in runs], stamp, [row])
    return out


def main():
    p = argparse.ArgumentParser(description="checks the reports of the demo runs")
    p.add_argument("--endpoint", required=True)
    p.add_argument("--cpf", required=True, help="the player's CPF, digits as provisioned")
    p.add_argument("--tables", required=True,
                   help="the provisioned table files (player records and questions)")
    p.add_argument("--run", nargs=3, action="append", required=True,
                   metavar=("SCRIPT", "SINCE", "UNTIL"),
                   help="a run, in order: its script and its first and last epoch second")
    p.add_argument("--state", default="", help="state the device's place service gave")
    p.add_argument("--city", default="", help="city the device's place service gave")
    p.add_argument("--region", default="us-east-1")
    p.add_argument("--dump", help="also write every table's items to this JSON file")
    args = p.parse_args()

    runs = []
    for script, since, until in args.run:
        name = Path(script).name
        if name not in RUNS:
            print(f"check_reports: no expectations for {name}; add them to RUNS")
            return 1
        runs.append((name, int(since), int(until)))
    client = boto3.client("dynamodb", endpoint_url=args.endpoint, region_name=args.region)
    tables = Path(args.tables)
    provisioned = read_jsonl(tables / "NUV_Players.jsonl")
    mine = [x for x in provisioned if S(x, "Cpf") == args.cpf]
    if len(mine) != 1:
        print(f"check_reports: no single provisioned player with Cpf {args.cpf}")
        return 1
    me = mine[0]
    live = {S(x, "Id"): x for x in scan(client, "NUV_Players")}
    player = live.get(S(me, "Id"), me)
    place = (args.state, args.city)
    questions = {(kind, S(q, "Id")): q for kind in QUESTION_KINDS
                 for q in read_jsonl(tables / f"NUV_Questions.{kind}.jsonl")}

    r = Report()
    activity = split_by_run(r, "NUV_Activity", scan(client, "NUV_Activity"), runs)
    answers = split_by_run(r, "NUV_Answers", scan(client, "NUV_Answers"), runs)
    times = split_by_run(r, "NUV_Time", scan(client, "NUV_Time"), runs)
    for i, (name, since, until) in enumerate(runs):
        run = f"run {i + 1} ({name})"
        want = RUNS[name]
        window = (since, until)
        check_activity(r, run, want["activity"], activity[i], player, window)
        check_answers(r, run, want["answers"], answers[i], questions, player, window, place,
                      want.get("timedOut", []))
        check_time(r, run, want["time"], times[i], player, window, place)
    check_stats(r, scan(client, "NUV_Stats"), sum(RUNS[name]["quizzes"] for name, _, _ in runs))
    check_player(r, live, me, (runs[0][1], runs[-1][2]), place,
                 [a for name, _, _ in runs for a in RUNS[name]["answers"]])
    c = checker(r, "other players", True)
    for other in provisioned:
        if other is not me:
            found = live.get(S(other, "Id"))
            c(f"player {S(other, 'Id')}: untouched (the game writes only its own player)",
              found is not None and {k: normal(v) for k, v in found.items()} ==
              {k: normal(v) for k, v in other.items()}, other, found)
    r.print()
    if args.dump:
        everything = {t: scan(client, t) for t in sorted(client.list_tables()["TableNames"])
                      if not t.startswith("NUV_Questions.")}
        Path(args.dump).write_text(json.dumps(everything, ensure_ascii=False, indent=1,
                                              sort_keys=True), encoding="utf-8")
    return 1 if r.failed else 0


if __name__ == "__main__":
    sys.exit(main())
