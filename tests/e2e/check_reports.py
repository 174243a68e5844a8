#!/usr/bin/env python3
"""Checks what the game reported to the tables after the demo runs.

Reads the tables with boto3 (an independent client) and compares them with the
expectations below for the one player who played: the activity rows, the answer
rows, the time records, the "General" statistics entry and the player record
(save blob, last place seen, scores), and that no other player record changed.

Expectations marked sent=False are reports the game does not send yet: they are
checked and shown as "expected to come", but do not fail the run; when one starts
to hold, the output says so, and its mark can be flipped to True.

    check_reports.py --endpoint URL --cpf CPF --tables DIR [--logins N]
                     [--since EPOCH --until EPOCH] [--state S --city C]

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
# What the demo scripts do: a login, the nickname page, the first stage's dialog
# and quiz of six questions in the order the shuffle seed gives (right, wrong, out
# of time, right, right, right), the status page; then a second login on a new
# device that resumes. Adjust these when the scripts' flow changes.
# ---------------------------------------------------------------------------
LOGINS = 2  # default for --logins: both runs log in
QUIZZES = 1

# Activity rows by action. count: a number, "logins", or (min, max).
# details: an exact text, or re.compile(...) for a pattern over the whole text.
ACTIVITY = [
    # action          details                                           count     sent
    ("GAME_LOGGED",   re.compile(r"\d\d:\d\d \d\d/\d\d/\d\d"),          "logins", True),
    ("CONFIG_AVATAR", re.compile(r".+"),                                1,        False),
    ("ENTER_MENU",    "Avatar",                                         1,        True),
    ("ENTER_MENU",    "AvatarSelection",                                1,        True),
    ("ENTER_MENU",    "Status",                                         3,        True),
    ("ENTER_MENU",    "Dialog",                                         1,        True),
    ("ENTER_MENU",    "ResultCorrect",                                  4,        True),
    ("ENTER_MENU",    "ResultIncorrect",                                1,        True),
    ("ENTER_MENU",    "ResultTimeout",                                  1,        True),
    ("ENTER_MENU",    "AreaProgression",                                (0, 1),   True),
    ("INIT_QUIZ",     "Level 1, Recepção e Acolhimento, Stage 1.",      1,        True),
    ("ENDED_QUIZ",    re.compile(r'\{"answered":6,"correct":4,"percentage":0[.,]67,'
                                 r'"totalTime":\d+[.,]\d\d,"timeLeft":\d+[.,]\d\d,'
                                 r'"points":\d+[.,]\d\d,\}'),           1,        True),
]
# Actions this client never sends.
NEVER_SENT = {"GAME_QUIT", "GAME_PAUSE", "GAME_RESUME"}

# One answer row per answered question.
ANSWERS = {
    "sent": True,
    # The stage's level (the area only puts its own questions first).
    "level": 1,
    # In the order answered: the question's kind, the statement value tapped for a
    # true/false question (None otherwise), and whether the answer was right.
    "rows": [
        ("Boolean", False, True),
        ("Objective", None, False),
        ("Objective", None, False),  # out of time
        ("Boolean", False, True),
        ("Boolean", True, True),
        ("Objective", None, True),
    ],
    # Score: the answer's points, above 0 exactly when right.
    "score": {"sent": False},
}
QUESTION_KINDS = ["Objective", "Boolean", "Concept", "Cards", "Image"]

# Time records: one every 30 s of play after a login. The first period always
# counts as active; the quiz's question left to time out holds a whole period
# without a touch.
TIME = {"sent": True, "minCount": 3, "timespan": 30, "someInactive": True}

# The "General" statistics entry: one contribution per quiz ended (the player has
# no own entry, so every quiz end counts as a new one).
STATS = {"sent": True, "count": QUIZZES, "values": 6}

# The place the device's location gave (the runner's fake IP geolocation), in
# the answers, the time records and the player's last-seen fields.
PLACE = {"sent": False}

# The player record.
PLAYER = {
    "nickname": "Aninha",
    # maxLevel, maxArea, maxStage, currentLevelIndex, currentAreaIndex, currentStageIndex
    "position": (0, 0, 1, 0, 0, 1),
    "level": 1,  # highest level reached, counting from 1
    # Counters in the save (questionsAnswered, questionsCorrect).
    "counters": {"sent": True, "answered": 6, "correct": 4},
    "lastSeen": {"sent": True},
    "scores": {"sent": False},
    "appVersion": {"sent": False},
}
# Attributes of the player record the game may change; all others stay as provisioned.
PLAYER_WRITES = {"State", "City", "LastSeen", "Preferences", "Level", "Score",
                 "ScoreNormalized", "OS", "AppVersion", "ScoreByTheme", "ScoreByLevel",
                 "AreasUnlocked"}
SAVE_VERSION = 22
GUID = re.compile(r"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")
SLACK = 5  # seconds of clock slack around the run window


class Report:
    """Checks in groups: a group still to come that fails nothing is reported as
    holding, so its mark can be flipped."""

    def __init__(self):
        self.failed = []
        self.coming = []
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
        (self.failed if sent else self.coming).append("\n".join(lines))
        return False

    def print(self):
        for text in self.coming:
            print("EXPECTED TO COME (not failing): " + text)
        for group, (sent, failed) in self.groups.items():
            if not sent and not failed:
                print(f"NOW HOLDS (mark it sent): {group}")
        for text in self.failed:
            print("FAILED: " + text)
        print(f"check_reports: {self.passed} held, {len(self.failed)} failed, "
              f"{len(self.coming)} expected to come")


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
    return isinstance(stamp, int) and window[0] - SLACK <= stamp <= window[1] + SLACK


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


def check_activity(r, rows, player, logins, window):
    by_action = {}
    for row in rows:
        by_action.setdefault(S(row, "Action"), []).append(row)
    sent_of = {}
    for action, _, _, sent in ACTIVITY:
        sent_of[action] = sent_of.get(action, False) or sent
    for action, details, count, sent in ACTIVITY:
        c = checker(r, f"activity {action}", sent)
        wanted = logins if count == "logins" else count
        low, high = wanted if isinstance(wanted, tuple) else (wanted, wanted)
        found = [x for x in by_action.get(action, []) if matches(details, S(x, "Details") or "")]
        c(f"activity {action} \"{shown(details)}\": {low}..{high} rows",
          low <= len(found) <= high, f"{low}..{high}", len(found), by_action.get(action, []))
    for action, group in by_action.items():
        if action not in sent_of or action in NEVER_SENT:
            r.check("activity", True, f"activity {action}: an action this flow sends", False,
                    sorted(sent_of), action, group)
            continue
        c = checker(r, f"activity {action}", sent_of[action])
        expectations = [d for a, d, _, _ in ACTIVITY if a == action]
        for row in group:
            text = S(row, "Details") or ""
            c(f"activity {action}: details the flow produces",
              any(matches(d, text) for d in expectations), [shown(d) for d in expectations],
              text, [row])
            check_event_row(c, f"activity {action}", row, player, window)
    c = checker(r, "activity GAME_LOGGED", True)
    for row in by_action.get("GAME_LOGGED", []):
        # The details are the login's UTC time; the row is saved right after it.
        try:
            at = datetime.datetime.strptime(S(row, "Details"), "%H:%M %d/%m/%y").replace(
                tzinfo=datetime.timezone.utc).timestamp()
        except (TypeError, ValueError):
            continue
        stamp = N(row, "Timestamp") or 0
        c("activity GAME_LOGGED: details are the UTC time of the login",
          at - SLACK <= stamp <= at + 60 + SLACK, S(row, "Details") + " UTC",
          datetime.datetime.fromtimestamp(stamp, datetime.timezone.utc).strftime(
              "%H:%M:%S %d/%m/%y UTC"), [row])


def answer_of(question):
    value = question.get("Answer", {})
    if "BOOL" in value:
        return bool(value["BOOL"])
    if value.get("N") in ("0", "1"):
        return value["N"] == "1"
    return None


def check_answers(r, rows, questions, player, window, place):
    c = checker(r, "answers", ANSWERS["sent"])
    scored = checker(r, "answer scores", ANSWERS["score"]["sent"])
    placed = checker(r, "device place", PLACE["sent"])
    expected = ANSWERS["rows"]
    c(f"answers: one row per answered question ({len(expected)})", len(rows) == len(expected),
      len(expected), len(rows), rows)
    rows = sorted(rows, key=lambda row: N(row, "Timestamp") or 0)
    stamps = [N(x, "Timestamp") for x in rows]
    # Answers a second or more apart are in the order answered; otherwise only the
    # mix of kinds and outcomes can be compared.
    ordered = len(set(stamps)) == len(stamps) == len(expected)
    for i, row in enumerate(rows):
        check_event_row(c, "answer", row, player, window)
        kind = (S(row, "QuestionType") or "").removeprefix("AwsApi.Questions.").removesuffix(
            "Question")
        q = questions.get((kind, S(row, "QuestionId")))
        if not c("answer: QuestionType and QuestionId name a question of its kind's table",
                 q is not None, [f"AwsApi.Questions.{k}Question" for k in QUESTION_KINDS],
                 [S(row, "QuestionType"), S(row, "QuestionId")], [row]):
            continue
        c("answer: a question of the stage's level", N(q, "Level") == ANSWERS["level"],
          ANSWERS["level"], N(q, "Level"), [q])
        c("answer: QuestionLevel and QuestionDifficulty are the question's",
          (N(row, "QuestionLevel"), S(row, "QuestionDifficulty")) ==
          (N(q, "Level"), S(q, "Difficulty")), [N(q, "Level"), S(q, "Difficulty")],
          [N(row, "QuestionLevel"), S(row, "QuestionDifficulty")])
        right = flag(row, "IsCorrect")
        c("answer: IsCorrect stored as the number 1 or 0", right is not None, "N 1 or N 0",
          row.get("IsCorrect"))
        if ordered:
            want_kind, tapped, want_right = expected[i]
            c(f"answer {i + 1}: kind and outcome", (kind, right) == (want_kind, want_right),
              [want_kind, want_right], [kind, right], [row])
            if tapped is not None and kind == "Boolean":
                c(f"answer {i + 1}: right exactly when the tapped value is the statement's",
                  right == (answer_of(q) == tapped), answer_of(q) == tapped, right, [row, q])
        score = N(row, "Score")
        scored("answer: Score is a whole number, above 0 exactly when right",
               isinstance(score, int) and (score > 0) == bool(right), "> 0" if right else 0,
               score, [row])
        placed("answer: State and City of the device's place",
               (S(row, "State"), S(row, "City")) == place, list(place),
               [S(row, "State"), S(row, "City")])
    ids = {S(x, "QuestionId") for x in rows}
    c("answers: distinct questions", len(ids) == len(rows), len(rows), len(ids))
    if not ordered:
        found = Counter(((S(x, "QuestionType") or "").removeprefix("AwsApi.Questions.")
                         .removesuffix("Question"), flag(x, "IsCorrect")) for x in rows)
        want = Counter((k, right) for k, _, right in expected)
        c("answers: kinds and outcomes as the script answered", found == want,
          sorted(want.items()), sorted(found.items()))


def check_time(r, rows, player, window, place):
    c = checker(r, "time", TIME["sent"])
    c(f"time: at least {TIME['minCount']} record(s)", len(rows) >= TIME["minCount"],
      f">= {TIME['minCount']}", len(rows))
    rows = sorted(rows, key=lambda row: N(row, "Timestamp") or 0)
    for row in rows:
        check_event_row(c, "time", row, player, window)
        c("time: Timespan", N(row, "Timespan") == TIME["timespan"], TIME["timespan"],
          N(row, "Timespan"), [row])
        c("time: IsActive stored as the number 1 or 0", flag(row, "IsActive") is not None,
          "N 1 or N 0", row.get("IsActive"))
        checker(r, "device place", PLACE["sent"])(
            "time: State and City of the device's place",
            (S(row, "State"), S(row, "City")) == place, list(place),
            [S(row, "State"), S(row, "City")])
    if rows:
        c("time: the first period counts as active", flag(rows[0], "IsActive") is True, True,
          flag(rows[0], "IsActive"), rows[:1])
    if TIME["someInactive"]:
        c("time: a period without a touch is inactive",
          any(flag(x, "IsActive") is False for x in rows), "a record with IsActive 0",
          [flag(x, "IsActive") for x in rows])


def check_stats(r, rows):
    c = checker(r, "stats", STATS["sent"])
    general = [row for row in rows if S(row, "id") == "General"]
    if not c("stats: a \"General\" entry", len(general) == 1, 1, len(general), rows):
        return
    g = general[0]
    c("stats: General count is one per quiz ended", N(g, "count") == STATS["count"],
      STATS["count"], N(g, "count"), [g])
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


def check_player(r, live, provisioned, window, place):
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
            counters = PLAYER["counters"]
            checker(r, "player save counters", counters["sent"])(
                f"{name}: save answer counters",
                (save["answered"], save["correct"]) == (counters["answered"], counters["correct"]),
                [counters["answered"], counters["correct"]], [save["answered"], save["correct"]])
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
    checker(r, "device place", PLACE["sent"])(
        f"{name}: State and City of the device's place",
        (S(player, "State"), S(player, "City")) == place, list(place),
        [S(player, "State"), S(player, "City")])
    seen(f"{name}: LastSeen during the run", in_window(N(player, "LastSeen"), window),
         f"{window[0]}..{window[1]}", N(player, "LastSeen"))
    scores = checker(r, "player scores", PLAYER["scores"]["sent"])
    by_level = player.get("ScoreByLevel", {}).get("M", {})
    scores(f"{name}: Score and ScoreNormalized after the quiz",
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


def main():
    p = argparse.ArgumentParser(description="checks the reports of the demo runs")
    p.add_argument("--endpoint", required=True)
    p.add_argument("--cpf", required=True, help="the player's CPF, digits as provisioned")
    p.add_argument("--tables", required=True,
                   help="the provisioned table files (player records and questions)")
    p.add_argument("--logins", type=int, default=LOGINS)
    p.add_argument("--since", type=int, required=True, help="start of the runs, epoch seconds")
    p.add_argument("--until", type=int, required=True, help="end of the runs, epoch seconds")
    p.add_argument("--state", default="", help="state the device's place service gave")
    p.add_argument("--city", default="", help="city the device's place service gave")
    p.add_argument("--region", default="us-east-1")
    p.add_argument("--dump", help="also write every table's items to this JSON file")
    args = p.parse_args()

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
    window = (args.since, args.until)
    place = (args.state, args.city)

    r = Report()
    activity = scan(client, "NUV_Activity")
    check_activity(r, activity, player, args.logins, window)
    questions = {(kind, S(q, "Id")): q for kind in QUESTION_KINDS
                 for q in read_jsonl(tables / f"NUV_Questions.{kind}.jsonl")}
    check_answers(r, scan(client, "NUV_Answers"), questions, player, window, place)
    check_time(r, scan(client, "NUV_Time"), player, window, place)
    check_stats(r, scan(client, "NUV_Stats"))
    check_player(r, live, me, window, place)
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
