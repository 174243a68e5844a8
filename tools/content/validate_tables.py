#!/usr/bin/env python3
"""Checks the demo tables of a content folder before they seed a store.

    python3 tools/content/validate_tables.py CONTENT_DIR
    python3 tools/content/validate_tables.py --self-test CONTENT_DIR

CONTENT_DIR holds tables/ (one TABLE.jsonl per table, one DynamoDB JSON item a
line) and pictures/ (the PNG files that picture questions and cards name).
When CONTENT_DIR/gamedata/ exists too, the area and campaign ids of the level
content must be in the tables.

Every problem is printed as FILE:LINE: message; the exit status is 1 when
there is any. --self-test breaks a copy of the content in known ways and
checks that each break is reported.
"""
import copy
import json
import os
import re
import shutil
import struct
import sys
import tempfile
import unicodedata

QUESTION_KINDS = ["Objective", "Boolean", "Image", "Cards", "Concept"]
KNOWN_TABLES = ["NUV_Questions.%s" % k for k in QUESTION_KINDS] + [
    "NUV_Themes", "NUV_Areas", "NUV_Campaigns", "NUV_Players"]
DIFFICULTIES = ("Easy", "Medium", "Hard")
# Names of the statistics categories the game counts (discernment, observation, memory).
CATEGORIES = ("Discernimento", "Observação", "Memória")
GUID = re.compile(r"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
# Question ids name a folder of the picture cache and preference keys.
PLAIN_ID = re.compile(r"^[A-Za-z0-9][A-Za-z0-9_.-]{0,63}$")
PICTURE_NAME = re.compile(r"^[a-z0-9][a-z0-9_-]{0,63}\.png$")
QUESTION_SIZE = (640, 360)
CARD_SIZE = (320, 320)
MAX_PICTURE_BYTES = 30 * 1024
MAX_ANSWERS = 4
MAX_CARDS = 4
ONE_DAY = 86400
TYPES = {"S", "N", "B", "BOOL", "NULL", "M", "L", "SS", "NS", "BS"}
NUMBER = re.compile(r"^-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?$")


class Report:
    def __init__(self):
        self.problems = []
        self.warnings = []

    def Add(self, where, message):
        self.problems.append("%s: %s" % (where, message))


# --- DynamoDB JSON --------------------------------------------------------


def CheckValue(value, where, name, report):
    """Well-formed attribute value: exactly one type descriptor of the right shape."""
    if not isinstance(value, dict) or len(value) != 1 or next(iter(value)) not in TYPES:
        report.Add(where, "%s: not a DynamoDB attribute value (one of %s)" % (name, "/".join(sorted(TYPES))))
        return False
    kind, inner = next(iter(value.items()))
    ok = True
    if kind == "S":
        ok = isinstance(inner, str)
    elif kind == "N":
        ok = isinstance(inner, str) and NUMBER.match(inner) is not None
    elif kind in ("BOOL", "NULL"):
        ok = isinstance(inner, bool)
    elif kind == "B":
        ok = isinstance(inner, str)
    elif kind in ("SS", "NS", "BS"):
        ok = (isinstance(inner, list) and inner and all(isinstance(v, str) for v in inner)
              and len(set(inner)) == len(inner))
        if ok and kind == "NS":
            ok = all(NUMBER.match(v) for v in inner)
    elif kind == "L":
        ok = isinstance(inner, list)
        if ok:
            for i, element in enumerate(inner):
                ok = CheckValue(element, where, "%s[%d]" % (name, i), report) and ok
            return ok
    elif kind == "M":
        ok = isinstance(inner, dict)
        if ok:
            for key, element in inner.items():
                ok = CheckValue(element, where, "%s.%s" % (name, key), report) and ok
            return ok
    if not ok:
        report.Add(where, "%s: malformed %s value %s" % (name, kind, json.dumps(inner, ensure_ascii=False)[:60]))
    return ok


def ReadTable(path, report):
    items = []
    name = os.path.basename(path)
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        report.Add(name, "cannot read: %s" % e)
        return items
    if raw.startswith(b"\xef\xbb\xbf"):
        report.Add(name, "starts with a byte-order mark")
        raw = raw[3:]
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        report.Add(name, "not UTF-8: %s" % e)
        return items
    for number, line in enumerate(text.split("\n"), 1):
        where = "%s:%d" % (name, number)
        if line.strip() == "":
            if number != len(text.split("\n")):
                report.Add(where, "blank line")
            continue
        try:
            item = json.loads(line)
        except ValueError as e:
            report.Add(where, "not JSON: %s" % e)
            continue
        if not isinstance(item, dict) or not item:
            report.Add(where, "an item must be a non-empty JSON object")
            continue
        if all(CheckValue(v, where, k, report) for k, v in item.items()):
            items.append((where, item))
    return items


# --- Attribute access -----------------------------------------------------


class Item:
    """Typed reads of one item; every read problem is reported at the item's line."""

    def __init__(self, where, attrs, report):
        self.where, self.attrs, self.report = where, attrs, report
        self.seen = set()

    def _Get(self, name, kind, required):
        self.seen.add(name)
        value = self.attrs.get(name)
        if value is None:
            if required:
                self.report.Add(self.where, "missing attribute %s (%s)" % (name, kind))
            return None
        if kind not in value:
            self.report.Add(self.where, "%s must be %s, found %s" % (name, kind, next(iter(value))))
            return None
        return value[kind]

    def Text(self, name, required=True):
        value = self._Get(name, "S", required)
        if value is not None:
            CheckText(value, self.where, name, self.report)
        return value

    def Int(self, name, required=True, low=-(2 ** 31), high=2 ** 31 - 1):
        value = self._Get(name, "N", required)
        if value is None:
            return None
        if not re.match(r"^-?[0-9]+$", value):
            self.report.Add(self.where, "%s must be a whole number, found %s" % (name, value))
            return None
        number = int(value)
        if not low <= number <= high:
            self.report.Add(self.where, "%s must be from %d to %d, found %d" % (name, low, high, number))
            return None
        return number

    def Bool(self, name, required=True):
        # The game's tables keep booleans as the numbers 1 and 0.
        value = self._Get(name, "N", required)
        if value is None:
            return None
        if value not in ("0", "1"):
            self.report.Add(self.where, "%s must be the number 1 or 0, found %s" % (name, value))
            return None
        return value == "1"

    def List(self, name, required=True):
        return self._Get(name, "L", required)

    def Map(self, name, required=True):
        return self._Get(name, "M", required)

    def Optional(self, *names):
        self.seen.update(names)

    def Forbid(self, name, why):
        if name in self.attrs:
            self.report.Add(self.where, "attribute %s must not be stored: %s" % (name, why))
        self.seen.add(name)

    def Finish(self):
        for name in sorted(set(self.attrs) - self.seen):
            self.report.Add(self.where, "unknown attribute %s" % name)


def CheckText(value, where, name, report):
    if value == "":
        report.Add(where, "%s is empty" % name)
    elif value != value.strip():
        report.Add(where, "%s has white space at an end" % name)
    if any(unicodedata.category(c) == "Cc" for c in value):
        report.Add(where, "%s holds a control character" % name)
    if unicodedata.normalize("NFC", value) != value:
        report.Add(where, "%s is not in Unicode NFC form" % name)


def ListTexts(values, where, name, report):
    texts = []
    for i, element in enumerate(values):
        if "S" not in element:
            report.Add(where, "%s[%d] must be a string" % (name, i))
            continue
        CheckText(element["S"], where, "%s[%d]" % (name, i), report)
        texts.append(element["S"])
    return texts


# --- Pictures -------------------------------------------------------------


def PngSize(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def CheckPicture(name, size, pictures_dir, where, report, used):
    if not PICTURE_NAME.match(name or ""):
        report.Add(where, "picture %r must be a plain lower-case file name ending in .png" % name)
        return
    used.add(name)
    path = os.path.join(pictures_dir, name)
    if not os.path.isfile(path):
        report.Add(where, "picture %s is not in %s" % (name, pictures_dir))
        return
    actual = PngSize(path)
    if actual is None:
        report.Add(where, "picture %s is not a PNG file" % name)
    elif tuple(actual) != size:
        report.Add(where, "picture %s is %dx%d, expected %dx%d" % (name, actual[0], actual[1], size[0], size[1]))
    if os.path.getsize(path) > MAX_PICTURE_BYTES:
        report.Add(where, "picture %s is larger than %d bytes" % (name, MAX_PICTURE_BYTES))


# --- Tables ---------------------------------------------------------------


def CheckThemes(items, report):
    themes = {}
    for where, attrs in items:
        it = Item(where, attrs, report)
        tid, name = it.Text("Id"), it.Text("Name")
        it.Finish()
        if tid is None:
            continue
        if not GUID.match(tid):
            report.Add(where, "theme id %s must be a GUID in lower-case 8-4-4-4-12 form" % tid)
        if tid in themes:
            report.Add(where, "theme id %s is used twice" % tid)
        themes[tid] = name
    names = [n for n in themes.values() if n]
    for n in sorted(set(x for x in names if names.count(x) > 1)):
        report.Add("NUV_Themes.jsonl", "theme name %s is used twice" % n)
    return themes


def CheckAreas(items, report):
    areas = {}
    for where, attrs in items:
        it = Item(where, attrs, report)
        aid, name = it.Text("Id"), it.Text("Name")
        it.Int("Begin", required=False)
        it.Int("End", required=False)
        it.Finish()
        if aid is None:
            continue
        if not PLAIN_ID.match(aid):
            report.Add(where, "area id %s must be plain ASCII (letters, digits, _ . -)" % aid)
        if aid in areas:
            report.Add(where, "area id %s is used twice" % aid)
        areas[aid] = name
    return areas


def CheckCampaigns(items, report):
    campaigns = {}
    for where, attrs in items:
        it = Item(where, attrs, report)
        cid, name = it.Text("Id"), it.Text("Name")
        begin = it.Int("Begin", low=0, high=2 ** 63 - 1)
        end = it.Int("End", low=0, high=2 ** 63 - 1)
        it.Text("Image", required=False)
        it.Finish()
        if cid is None:
            continue
        if not PLAIN_ID.match(cid):
            report.Add(where, "campaign id %s must be plain ASCII (letters, digits, _ . -)" % cid)
        if cid in campaigns:
            report.Add(where, "campaign id %s is used twice" % cid)
        if begin is not None and end is not None and end - begin < ONE_DAY:
            report.Add(where, "campaign %s must run at least one day (End - Begin >= %d)" % (cid, ONE_DAY))
        campaigns[cid] = name
    return campaigns


def CpfIsValid(cpf):
    if not re.match(r"^[0-9]{11}$", cpf) or len(set(cpf)) == 1:
        return False
    digits = [int(c) for c in cpf]
    for length in (9, 10):
        total = sum(d * w for d, w in zip(digits, range(length + 1, 1, -1)))
        rest = total % 11
        if digits[length] != (0 if rest < 2 else 11 - rest):
            return False
    return True


def CheckPlayers(items, themes, report):
    ids = set()
    for where, attrs in items:
        it = Item(where, attrs, report)
        pid, cpf = it.Text("Id"), it.Text("Cpf")
        for name in ("Name", "Position", "Branch"):
            it.Text(name)
        registration = it.Text("Registration")
        it.Bool("Active")
        for name in ("CompanyNumber", "Admission", "Gender", "Birth", "State", "City", "OS", "AppVersion"):
            it.Text(name, required=False)
        for name in ("Level", "Score", "ScoreNormalized", "Rank"):
            it.Int(name, required=False)
        it.Int("LastSeen", required=False, low=0, high=2 ** 63 - 1)
        for name in ("ScoreByTheme", "ScoreByLevel"):
            scores = it.Map(name, required=False) or {}
            for key, value in scores.items():
                if "N" not in value or not re.match(r"^-?[0-9]+$", value["N"]):
                    report.Add(where, "%s.%s must be a whole number" % (name, key))
                if name == "ScoreByTheme" and key not in themes:
                    report.Add(where, "ScoreByTheme names %s, which is not in NUV_Themes" % key)
                if name == "ScoreByLevel" and key not in ("0", "1", "2", "3"):
                    report.Add(where, "ScoreByLevel key %s is not a level index 0 to 3" % key)
        it.Optional("AreasUnlocked")
        if "AreasUnlocked" in attrs and "SS" not in attrs["AreasUnlocked"]:
            report.Add(where, "AreasUnlocked must be a string set")
        # The save blob is written by the game; a seeded one would be restored as is.
        it.Forbid("Preferences", "the game writes the save itself")
        it.Finish()
        if cpf is not None and not CpfIsValid(cpf):
            report.Add(where, "Cpf %s is not 11 digits with valid check digits" % cpf)
        if cpf is not None and pid is not None:
            # The login looks the player up by the CPF formatted as 000.000.000-00.
            formatted = "%s.%s.%s-%s" % (cpf[0:3], cpf[3:6], cpf[6:9], cpf[9:11])
            if pid != formatted:
                report.Add(where, "Id must be the formatted CPF %s, found %s" % (formatted, pid))
        if pid is not None:
            if pid in ids:
                report.Add(where, "player id %s is used twice" % pid)
            ids.add(pid)
        if registration and registration.startswith("0"):
            # The login drops leading zeros from what is typed, so this could never match.
            report.Add(where, "Registration %s starts with 0 and could never log in" % registration)


def CheckQuestions(tables, themes, areas, campaigns, pictures_dir, report):
    ids = {}
    used_pictures = set()
    counts = {}
    for kind in QUESTION_KINDS:
        for where, attrs in tables.get("NUV_Questions.%s" % kind, []):
            it = Item(where, attrs, report)
            qid = it.Text("Id")
            difficulty = it.Text("Difficulty")
            category = it.Text("Category")
            level = it.Int("Level")
            theme = it.Text("Theme")
            area = it.Text("Area", required=False)
            area_name = it.Text("AreaName", required=False)
            campaign = it.Text("Campaign", required=False)
            it.Text("Verified", required=False)
            in_game = it.Text("InGame")
            it.Forbid("ThemeName", "the game names the theme from the theme table")
            name = "question %s" % qid
            if qid is not None:
                if not PLAIN_ID.match(qid):
                    report.Add(where, "%s: id must be plain ASCII (letters, digits, _ . -)" % name)
                if qid in ids:
                    report.Add(where, "%s: id already used at %s" % (name, ids[qid]))
                else:
                    ids[qid] = where
            if difficulty is not None and difficulty not in DIFFICULTIES:
                report.Add(where, "%s: Difficulty must be one of %s" % (name, ", ".join(DIFFICULTIES)))
            if category is not None and category not in CATEGORIES:
                report.Add(where, "%s: Category must be one of %s" % (name, ", ".join(CATEGORIES)))
            if level is not None and not 1 <= level <= 4:
                report.Add(where, "%s: Level must be from 1 to 4, found %d" % (name, level))
            if theme is not None:
                if not GUID.match(theme):
                    report.Add(where, "%s: Theme %s is not a lower-case GUID" % (name, theme))
                elif theme not in themes:
                    report.Add(where, "%s: Theme %s is not in NUV_Themes" % (name, theme))
            if area is not None:
                if area not in areas:
                    report.Add(where, "%s: Area %s is not in NUV_Areas" % (name, area))
                elif area_name is not None and area_name != areas[area]:
                    report.Add(where, "%s: AreaName %s differs from the area's name %s" % (name, area_name, areas[area]))
            elif area_name is not None:
                report.Add(where, "%s: AreaName without an Area" % name)
            if campaign is not None and campaign not in campaigns:
                report.Add(where, "%s: Campaign %s is not in NUV_Campaigns" % (name, campaign))
            if in_game is not None and in_game != "InGame":
                report.Add(where, "%s: InGame must be \"InGame\" or the game never loads it" % name)
            CheckKind(kind, it, name, pictures_dir, used_pictures)
            it.Finish()
            if level is not None and difficulty in DIFFICULTIES:
                counts[(level, difficulty)] = counts.get((level, difficulty), 0) + 1
                if campaign:
                    counts[(campaign, difficulty)] = counts.get((campaign, difficulty), 0) + 1
    if os.path.isdir(pictures_dir):
        for name in sorted(os.listdir(pictures_dir)):
            if name.endswith(".png") and name not in used_pictures:
                # Harmless in the bucket, but worth a look: often a misspelt reference.
                report.warnings.append("pictures/%s is not used by any question" % name)
    return ids, counts


def CheckKind(kind, it, name, pictures_dir, used_pictures):
    where, report = it.where, it.report
    if kind in ("Objective", "Image"):
        it.Text("Question")
        if kind == "Image":
            uri = it.Text("ImageUri")
            if uri is not None:
                CheckPicture(uri, QUESTION_SIZE, pictures_dir, where, report, used_pictures)
        correct = it.Int("CorrectAnswer")
        if "Answers" in it.attrs and "SS" in it.attrs["Answers"]:
            it.seen.add("Answers")
            report.Add(where, "%s: Answers must be a list (L): a string set loses the order CorrectAnswer counts in" % name)
            return
        answers = it.List("Answers")
        if answers is None:
            return
        texts = ListTexts(answers, where, "Answers", report)
        if not 2 <= len(answers) <= MAX_ANSWERS:
            report.Add(where, "%s: needs 2 to %d answers, has %d" % (name, MAX_ANSWERS, len(answers)))
        if len(set(texts)) != len(texts):
            report.Add(where, "%s: two answers are the same" % name)
        if correct is not None and not 1 <= correct <= len(answers):
            report.Add(where, "%s: CorrectAnswer %d is not a position in Answers (1 to %d)" % (name, correct, len(answers)))
    elif kind == "Boolean":
        it.Text("Question")
        it.Bool("Answer")
        explanation = it.Text("Explanation")
        if explanation is not None and " " not in explanation:
            report.Add(where, "%s: a one-word Explanation is never shown; write a sentence" % name)
    elif kind == "Cards":
        it.Text("Question")
        cards = it.List("Cards")
        if cards is None:
            return
        if not 1 <= len(cards) <= MAX_CARDS:
            report.Add(where, "%s: needs 1 to %d cards, has %d" % (name, MAX_CARDS, len(cards)))
        uris, right = [], 0
        for i, card in enumerate(cards):
            label = "Cards[%d]" % i
            if "M" not in card:
                report.Add(where, "%s: %s must be a map" % (name, label))
                continue
            inner = card["M"]
            extra = set(inner) - {"ImageUri", "IsCorrect"}
            if extra:
                report.Add(where, "%s: %s has unknown keys %s" % (name, label, ", ".join(sorted(extra))))
            uri = inner.get("ImageUri", {}).get("S")
            flag = inner.get("IsCorrect", {}).get("N")
            if uri is None:
                report.Add(where, "%s: %s needs ImageUri (S)" % (name, label))
            else:
                uris.append(uri)
                CheckPicture(uri, CARD_SIZE, pictures_dir, where, report, used_pictures)
            if flag not in ("0", "1"):
                report.Add(where, "%s: %s needs IsCorrect as the number 1 or 0" % (name, label))
            elif flag == "1":
                right += 1
        if len(set(uris)) != len(uris):
            report.Add(where, "%s: the same card picture is shown twice" % name)
        if cards and right == 0:
            report.Add(where, "%s: no card is marked IsCorrect" % name)
    else:
        concepts = it.List("Concepts")
        if concepts is None:
            return
        if len(concepts) < 2:
            report.Add(where, "%s: needs two concept maps, has %d" % (name, len(concepts)))
        options = []
        for i, concept in enumerate(concepts[:2]):
            label = "Concepts[%d]" % i
            if "M" not in concept:
                report.Add(where, "%s: %s must be a map" % (name, label))
                continue
            for key in ("Concept", "Option1", "Option2"):
                value = concept["M"].get(key, {}).get("S")
                if value is None:
                    report.Add(where, "%s: %s lacks the text %s" % (name, label, key))
                else:
                    CheckText(value, where, "%s.%s" % (label, key), report)
                    if key != "Concept":
                        options.append(value)
            extra = set(concept["M"]) - {"Concept", "Option1", "Option2"}
            if extra:
                report.Add(where, "%s: %s has unknown keys %s" % (name, label, ", ".join(sorted(extra))))
        if len(set(options)) != len(options):
            report.Add(where, "%s: two options have the same text" % name)


def CheckGameData(content, areas, campaigns, counts, report):
    """The level content's ids must name rows of the tables, and each level must fill its biggest stage."""
    folder = os.path.join(content, "gamedata")
    if not os.path.isdir(folder):
        return

    def Load(name):
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            return None
        try:
            with open(path, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError) as e:
            report.Add("gamedata/%s" % name, "cannot read: %s" % e)
            return None

    def Quota(stage, key):
        value = stage.get(key, 0)
        return value if isinstance(value, int) else 0

    levels = (Load("levels.json") or {}).get("levels", [])
    for index, level in enumerate(levels):
        for area in level.get("areas", []):
            db = area.get("databaseId")
            if db and db not in areas:
                report.Add("gamedata/levels.json", "area %s: databaseId %s is not in NUV_Areas" % (area.get("ID"), db))
            for stage in area.get("stages", []):
                for key, difficulty in (("questionsEasy", "Easy"), ("questionsMedium", "Medium"), ("questionsHard", "Hard")):
                    have = counts.get((index + 1, difficulty), 0)
                    if Quota(stage, key) > have:
                        report.Add("gamedata/levels.json", "stage %s asks %d %s questions; level %d has %d" % (
                            stage.get("ID"), Quota(stage, key), difficulty, index + 1, have))
    for campaign in (Load("campaigns.json") or {}).get("campaigns", []):
        db = campaign.get("databaseId")
        if db and db not in campaigns:
            report.Add("gamedata/campaigns.json", "campaign %s: databaseId %s is not in NUV_Campaigns" % (
                campaign.get("assetName"), db))
        stages = (campaign.get("area") or {}).get("stages", []) if db in campaigns else []
        for stage in stages:
            for key, difficulty in (("questionsEasy", "Easy"), ("questionsMedium", "Medium"), ("questionsHard", "Hard")):
                have = counts.get((db, difficulty), 0)
                if Quota(stage, key) > have:
                    report.Add("gamedata/campaigns.json", "stage %s asks %d %s questions; campaign %s has %d" % (
                        stage.get("ID"), Quota(stage, key), difficulty, db, have))


def Validate(content):
    report = Report()
    tables_dir = os.path.join(content, "tables")
    pictures_dir = os.path.join(content, "pictures")
    if not os.path.isdir(tables_dir):
        report.Add(content, "no tables folder")
        return report, {}
    tables = {}
    for file_name in sorted(os.listdir(tables_dir)):
        if not file_name.endswith(".jsonl"):
            continue
        table = file_name[:-len(".jsonl")]
        if table not in KNOWN_TABLES:
            report.Add(file_name, "not a table of the game (%s)" % ", ".join(KNOWN_TABLES))
            continue
        tables[table] = ReadTable(os.path.join(tables_dir, file_name), report)
    for table in KNOWN_TABLES:
        if table not in tables:
            report.Add(tables_dir, "table file %s.jsonl is missing" % table)
    themes = CheckThemes(tables.get("NUV_Themes", []), report)
    areas = CheckAreas(tables.get("NUV_Areas", []), report)
    campaigns = CheckCampaigns(tables.get("NUV_Campaigns", []), report)
    CheckPlayers(tables.get("NUV_Players", []), themes, report)
    ids, counts = CheckQuestions(tables, themes, areas, campaigns, pictures_dir, report)
    CheckGameData(content, areas, campaigns, counts, report)
    summary = {"questions": len(ids), "themes": len(themes), "areas": len(areas), "campaigns": len(campaigns),
               "players": len(tables.get("NUV_Players", []))}
    return report, summary


# --- Self-test ------------------------------------------------------------


def EditLine(content, table, line_index, edit):
    path = os.path.join(content, "tables", table + ".jsonl")
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    item = json.loads(lines[line_index])
    edit(item)
    lines[line_index] = json.dumps(item, ensure_ascii=False)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def SelfTest(content):
    """Each break must produce a report that names it; the untouched content must pass."""
    report, _ = Validate(content)
    if report.problems:
        print("content is not valid to begin with:\n" + "\n".join(report.problems))
        return 1

    def Set(key, value):
        return lambda item: item.__setitem__(key, value)

    def Drop(key):
        return lambda item: item.pop(key)

    def DropOption(item):
        item["Concepts"]["L"][1]["M"].pop("Option2")

    def OneConcept(item):
        item["Concepts"]["L"] = item["Concepts"]["L"][:1]

    def AnswersAsSet(item):
        item["Answers"] = {"SS": [a["S"] for a in item["Answers"]["L"]]}

    def MissingCard(item):
        item["Cards"]["L"][0]["M"]["ImageUri"] = {"S": "card_nao_existe.png"}

    def UpperTheme(item):
        item["Theme"] = {"S": item["Theme"]["S"].upper()}

    cases = [
        ("level outside 1..4", "NUV_Questions.Objective", 0, Set("Level", {"N": "5"}), "Level must be from 1 to 4"),
        ("theme not a GUID", "NUV_Questions.Boolean", 0, Set("Theme", {"S": "atendimento"}), "not a lower-case GUID"),
        ("upper-case theme id", "NUV_Questions.Boolean", 1, UpperTheme, "not a lower-case GUID"),
        ("unknown theme", "NUV_Questions.Boolean", 2, Set("Theme", {"S": "00000000-0000-0000-0000-000000000000"}),
         "is not in NUV_Themes"),
        ("unknown area", "NUV_Questions.Objective", 1, Set("Area", {"S": "AREA_NENHUMA"}), "is not in NUV_Areas"),
        ("unknown campaign", "NUV_Questions.Objective", 2, Set("Campaign", {"S": "CAMP_X"}), "is not in NUV_Campaigns"),
        ("concept map without Option2", "NUV_Questions.Concept", 0, DropOption, "lacks the text Option2"),
        ("one concept map", "NUV_Questions.Concept", 1, OneConcept, "needs two concept maps"),
        ("right answer out of range", "NUV_Questions.Objective", 3, Set("CorrectAnswer", {"N": "7"}),
         "is not a position in Answers"),
        ("answers as a string set", "NUV_Questions.Image", 0, AnswersAsSet, "Answers must be a list"),
        ("missing picture", "NUV_Questions.Image", 1, Set("ImageUri", {"S": "q_nao_existe.png"}), "is not in"),
        ("missing card picture", "NUV_Questions.Cards", 0, MissingCard, "is not in"),
        ("card picture used as question picture", "NUV_Questions.Image", 2, Set("ImageUri", {"S": "card_luvas.png"}),
         "expected 640x360"),
        ("duplicate question id across tables", "NUV_Questions.Boolean", 3, Set("Id", {"S": "q-obj-001"}), "already used"),
        ("one-word explanation", "NUV_Questions.Boolean", 4, Set("Explanation", {"S": "Errado."}), "one-word Explanation"),
        ("not in game", "NUV_Questions.Objective", 4, Set("InGame", {"S": "Draft"}), "InGame must be"),
        ("missing difficulty", "NUV_Questions.Objective", 5, Drop("Difficulty"), "missing attribute Difficulty"),
        ("stored theme name", "NUV_Questions.Objective", 6, Set("ThemeName", {"S": "Caixa"}), "ThemeName must not be stored"),
        ("wrong number type", "NUV_Questions.Boolean", 5, Set("Answer", {"S": "true"}), "Answer must be N"),
        ("CPF key not formatted", "NUV_Players", 0, Set("Id", {"S": "52998224725"}), "Id must be the formatted CPF"),
        ("bad CPF check digits", "NUV_Players", 1, Set("Cpf", {"S": "11144477700"}), "valid check digits"),
        ("registration with a leading zero", "NUV_Players", 2, Set("Registration", {"S": "031590"}), "could never log in"),
        ("campaign shorter than a day", "NUV_Campaigns", 0, Set("End", {"N": "0"}), "at least one day"),
        ("misspelt attribute", "NUV_Areas", 0, Set("Nome", {"S": "x"}), "unknown attribute Nome"),
    ]
    failures = 0
    for label, table, line, edit, expected in cases:
        work = tempfile.mkdtemp(prefix="nuv-content-")
        try:
            for sub in ("tables", "pictures"):
                shutil.copytree(os.path.join(content, sub), os.path.join(work, sub))
            EditLine(work, table, line, edit)
            report, _ = Validate(work)
            if not any(expected in p for p in report.problems):
                failures += 1
                print("NOT CAUGHT: %s (expected a report with %r; got %s)" % (label, expected, report.problems))
        finally:
            shutil.rmtree(work, ignore_errors=True)
    for label, text in [("malformed JSON", "{\"Id\": {\"S\": \"x\"}"), ("blank line", "\n\n{\"Id\":{\"S\":\"x\"}}")]:
        work = tempfile.mkdtemp(prefix="nuv-content-")
        try:
            for sub in ("tables", "pictures"):
                shutil.copytree(os.path.join(content, sub), os.path.join(work, sub))
            with open(os.path.join(work, "tables", "NUV_Areas.jsonl"), "a", encoding="utf-8") as f:
                f.write(text + "\n")
            report, _ = Validate(work)
            if not report.problems:
                failures += 1
                print("NOT CAUGHT: %s" % label)
        finally:
            shutil.rmtree(work, ignore_errors=True)
    print("self-test: %d of %d breaks caught" % (len(cases) + 2 - failures, len(cases) + 2))
    return 1 if failures else 0


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    if len(args) != 1:
        print(__doc__.strip())
        return 2
    content = args[0]
    if "--self-test" in argv:
        return SelfTest(content)
    report, summary = Validate(content)
    for warning in report.warnings:
        print("warning: %s" % warning)
    for problem in report.problems:
        print(problem)
    if report.problems:
        print("%d problem(s) in %s" % (len(report.problems), content))
        return 1
    print("content ok: %(questions)d questions, %(themes)d themes, %(areas)d areas, %(campaigns)d campaigns, "
          "%(players)d players" % summary)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
