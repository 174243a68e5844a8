#!/usr/bin/env python3
"""Nothing lost under faults: the game plays a quiz through the fault proxy.

Each scenario has its own moto_server (a free loopback port) with fault_proxy.py
in front of it, provisioned with nuvadmin, and a fresh data folder. The game plays
fault_quiz.script through the proxy while a fault is armed (a cut connection, the
server down for 30 s, bursts of 500 and of throttling errors, answers slower than
the client's time-out, connection resets), or is killed with SIGKILL, by its
process id, at one of five moments of the quiz. Then the game starts again on the
same data folder with nothing in the way, logs in and waits until the status page
says everything is sent. boto3 then checks, on the server itself:

- every record the game made (each save the proxy saw, and each row the killed
  run's journal held) is stored, under its own id, and nothing else: no answer is
  stored twice under two ids;
- the stored save is the newest the runs queued.

Scenarios that share no server run in parallel (--jobs). Prints the table:
scenario, records expected, records found. Servers and proxies are stopped by
their process ids.

Exit codes: 0 passed, 1 failed, 77 skipped (moto_server not installed, outside CI).
"""
import base64
import concurrent.futures
import shutil
import sqlite3
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import game_driver as gd  # noqa: E402
import save_digests  # noqa: E402  (reading the save lines of a log)

HERE = gd.HERE
RECORD_TABLES = ("NUV_Answers", "NUV_Activity", "NUV_Time")
ANSWERS_IN_THE_QUIZ = 6

# name: the fault armed at the quiz's first answer, or the moment of the kill
# (the n-th save of a table the proxy sees).
SCENARIOS = [
    ("connection cut", {"fault": "cut", "count": 6}, None),
    ("server down 30 s", {"fault": "down", "seconds": 30}, None),
    ("burst of 500", {"fault": "500", "count": 25}, None),
    ("burst of throttling", {"fault": "throttle", "count": 25}, None),
    ("answers past the time-out", {"fault": "slow", "count": 2, "seconds": 16}, None),
    ("connection resets", {"fault": "reset", "count": 6}, None),
    ("kill -9 at the first answer", None, ("NUV_Answers", 1)),
    ("kill -9 at the second answer", None, ("NUV_Answers", 2)),
    ("kill -9 mid-quiz", None, ("NUV_Answers", 4)),
    ("kill -9 at the last answer", None, ("NUV_Answers", ANSWERS_IN_THE_QUIZ)),
    ("kill -9 at the quiz's end", None, ("NUV_Stats", 1)),
]


def digest(preferences):
    """The game's log text of a save: its size and FNV-1a digest."""
    data = base64.b64decode(preferences[4:]) if preferences.startswith("b64:") else \
        preferences.encode()
    h = 14695981039346656037
    for b in data:
        h = ((h ^ b) * 1099511628211) % (1 << 64)
    return f"{len(data)} bytes, digest {h:016x}"


def journal_rows(data):
    """(kind, table, key) of every row the journal holds (the game is not running)."""
    path = data / "outbox.db"
    if not path.exists():
        return []
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as db:
        return db.execute("SELECT kind, tbl, rkey FROM outbox ORDER BY seq").fetchall()


def faulted_run(fault, kill, args, env, folder, proxy):
    """The quiz with the fault armed, or killed at its moment; the log's path."""
    log = folder / "faulted.log"
    if fault:
        proxy.control(fault)
        gd.run_game(args.game, HERE / "fault_quiz.script", env, folder / "faulted", log,
                    args.timeout, size=gd.SMALL)
        if proxy.control()["faults"] == 0 and fault["fault"] != "down":
            raise gd.RunFailed("the armed fault never met a request")
    else:
        table, nth = kill
        gd.kill_when(args.game, HERE / "fault_quiz.script", env, folder / "faulted", log,
                     args.timeout,
                     lambda: len([p for p in proxy.control()["puts"] if p[0] == table]) >= nth,
                     f"the {nth}. save of {table}", size=gd.SMALL)
    return log


def problems_on_server(backend, expected, fault, queued, cpf):
    """What the server lacks or holds twice, and whether its save is the newest queued."""
    stored = {table: backend.scan(table) for table in RECORD_TABLES}
    problems = []
    for table in RECORD_TABLES:
        ids = [i["Id"]["S"] for i in stored[table]]
        missing_ids = expected[table] - set(ids)
        extra = set(ids) - expected[table]
        if missing_ids:
            problems.append(f"{table}: {len(missing_ids)} record(s) lost: "
                            f"{sorted(missing_ids)[:3]}")
        if extra and table == "NUV_Answers":
            problems.append(f"{table}: stored but never seen: {sorted(extra)[:3]}")
    answered = [(i["QuestionId"]["S"], i["Timestamp"]["N"]) for i in stored["NUV_Answers"]]
    if len(answered) != len(set(answered)):
        problems.append("an answer is stored twice under two ids")
    if fault and len(stored["NUV_Answers"]) != ANSWERS_IN_THE_QUIZ:
        problems.append(f"{len(stored['NUV_Answers'])} answers stored, the quiz gave "
                        f"{ANSWERS_IN_THE_QUIZ}")
    player = backend.client.scan(TableName="NUV_Players", ConsistentRead=True,
                                 ScanFilter={"Cpf": {"AttributeValueList": [{"S": cpf}],
                                                     "ComparisonOperator": "EQ"}})["Items"]
    prefs = player[0].get("Preferences", {}).get("S", "") if player else ""
    if queued and digest(prefs) != queued[-1]:
        problems.append(f"the stored save is {digest(prefs)}, the newest queued "
                        f"{queued[-1]}")
    found = sum(len(expected[t] & {i["Id"]["S"] for i in stored[t]}) for t in RECORD_TABLES)
    return problems, found


def scenario(index, name, fault, kill, args, artifacts):
    """(name, records expected, records found, problem or None) of one scenario."""
    folder = artifacts / f"{index:02d}"
    folder.mkdir()
    work = Path(tempfile.mkdtemp(prefix="nuvquiz-fault-e2e."))
    proxy = None
    try:
        with gd.Backend(args.content, folder, args.admin) as backend:
            proxy = gd.FaultProxy(backend.url, folder)
            backend.endpoint = proxy.url
            data = work / "data"
            env = backend.game_env(data)
            backend.seed_pictures(args.seed_pictures, data, folder)

            faulted_log = faulted_run(fault, kill, args, env, folder, proxy)
            seen = proxy.control({"fault": "none"})["puts"]
            left = journal_rows(data)

            restart_log = folder / "restart.log"
            gd.run_game(args.game, HERE / "fault_restart.script", env, folder / "restart",
                        restart_log, args.timeout, size=gd.SMALL)
            if journal_rows(data):
                raise gd.RunFailed(f"the journal still holds {journal_rows(data)} after "
                                   "the clean restart")

            expected = {t: set() for t in RECORD_TABLES}
            for table, item_id in seen:
                if table in expected and item_id:
                    expected[table].add(item_id)
            for _, table, key in left:
                if table in expected:
                    expected[table].add(key)
            queued = []
            for log in (faulted_log, restart_log):
                queued += save_digests.lines_after(log.read_text(errors="replace"),
                                                   "Player save queued: ")
            problems, found = problems_on_server(backend, expected, fault, queued, args.cpf)
            if problems:
                raise gd.RunFailed("; ".join(problems))
            save = 1 if queued else 0
            return name, sum(len(v) for v in expected.values()) + save, found + save, None
    except gd.Skipped as e:
        return name, None, None, str(e)
    except (gd.RunFailed, OSError) as e:
        return name, None, None, f"FAILED: {e} (see {folder})"
    finally:
        if proxy:
            proxy.stop()
        shutil.rmtree(work, ignore_errors=True)


def run(args):
    gd.require_moto()
    artifacts = gd.fresh_folder(args.artifacts)
    chosen = [(i, s) for i, s in enumerate(SCENARIOS) if args.only in s[0]]
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda c: scenario(c[0], *c[1], args, artifacts), chosen))
    width = max(len(r[0]) for r in results)
    print(f"{'scenario':<{width}}  expected  found")
    failed = False
    for name, expected, found, problem in results:
        if problem:
            failed = True
            print(f"{name:<{width}}  {problem}")
        else:
            print(f"{name:<{width}}  {expected:>8}  {found:>5}")
    print(f"fault_run: {len(results)} scenario(s) in {time.monotonic() - started:.0f} s")
    return 1 if failed else 0


def main():
    p = gd.arguments(__doc__, timeout=400)
    p.add_argument("--cpf", default="52998224725")
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--only", default="", help="run the scenarios whose name holds this")
    args = p.parse_args()
    return gd.main("fault_run", lambda: run(args))


if __name__ == "__main__":
    sys.exit(main())
