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
import argparse
import base64
import concurrent.futures
import json
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
from pathlib import Path

import boto3

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import server_run as sr  # noqa: E402  (the servers, the fakes and provisioning)
import save_digests  # noqa: E402  (reading the save lines of a log)

RECORD_TABLES = ("NUV_Answers", "NUV_Activity", "NUV_Time")
ANSWERS_IN_THE_QUIZ = 6
# A small headless surface: the same screens and taps, a sixteenth of the drawing.
SIZE = "180x320"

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


class Proxy:
    """fault_proxy.py in a process of its own, stopped by its pid."""

    def __init__(self, target, folder):
        port_file = folder / "proxy.port"
        self.log = open(folder / "proxy.log", "w")
        self.proc = subprocess.Popen(
            [sys.executable, str(HERE / "fault_proxy.py"), "--target", target,
             "--port-file", str(port_file)], stdout=self.log, stderr=subprocess.STDOUT,
            stdin=subprocess.DEVNULL, preexec_fn=sr.die_with_parent)
        until = time.monotonic() + 30
        while not port_file.exists():
            if self.proc.poll() is not None or time.monotonic() > until:
                raise sr.RunFailed(f"the fault proxy did not start; see {folder}/proxy.log")
            time.sleep(0.05)
        self.url = f"http://127.0.0.1:{port_file.read_text().strip()}"

    def control(self, fault=None):
        data = json.dumps(fault).encode() if fault is not None else None
        request = urllib.request.Request(self.url + "/__fault", data=data,
                                         method="POST" if data else "GET")
        # The proxy may be "down" itself: its control answers once it listens again.
        until = time.monotonic() + 60
        while True:
            try:
                with urllib.request.urlopen(request, timeout=5) as answer:
                    return json.loads(answer.read())
            except OSError:
                if time.monotonic() > until:
                    raise
                time.sleep(0.2)

    def stop(self):
        sr.stop(self.proc, "fault_proxy")
        self.log.close()


def journal_rows(data):
    """(kind, table, key) of every row the journal holds (the game is not running)."""
    path = data / "outbox.db"
    if not path.exists():
        return []
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as db:
        return db.execute("SELECT kind, tbl, rkey FROM outbox ORDER BY seq").fetchall()


def run_until(game, script, env, cwd, log_path, proxy, table, nth, timeout):
    """Runs the game until the proxy has seen the nth save of table, then kills it."""
    with open(log_path, "w") as log:
        proc = subprocess.Popen([game, "--headless", "--size", SIZE, "--script", str(script)],
                                stdout=log,
                                stderr=subprocess.STDOUT, env=env, cwd=cwd,
                                stdin=subprocess.DEVNULL, preexec_fn=sr.die_with_parent)
    until = time.monotonic() + timeout
    try:
        while time.monotonic() < until:
            seen = [p for p in proxy.control()["puts"] if p[0] == table]
            if len(seen) >= nth:
                os.kill(proc.pid, signal.SIGKILL)
                proc.wait()
                return
            if proc.poll() is not None:
                raise sr.RunFailed(f"the game ended ({proc.returncode}) before the {nth}. "
                                   f"save of {table}; see {log_path}")
            time.sleep(0.02)
        raise sr.RunFailed(f"no {nth}. save of {table} within {timeout} s; see {log_path}")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def scenario(index, name, fault, kill, args, content, artifacts):
    folder = artifacts / f"{index:02d}"
    folder.mkdir()
    work = Path(tempfile.mkdtemp(prefix="nuvquiz-fault-e2e."))
    server = proxy = fake = None
    try:
        server, url, missing = sr.start_server("moto", "", folder / "moto.log")
        if missing:
            return name, None, None, missing
        proxy = Proxy(url, folder)
        fake = sr.FakeServices(content / "pictures", folder / "fake-services.log")
        threading.Thread(target=fake.serve_forever, daemon=True).start()
        picture_link = fake.url + "/pictures/"
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("AWS_") and not k.startswith("NUV_")}
        env.update({
            "AWS_ACCESS_KEY_ID": sr.ACCESS_KEY, "AWS_SECRET_ACCESS_KEY": sr.SECRET_KEY,
            "AWS_REGION": sr.REGION, "AWS_ENDPOINT_URL_DYNAMODB": proxy.url,
            "NUV_CONTENT_DIR": str(content), "SDL_VIDEODRIVER": "dummy",
            "NUV_PROBE_ADDRESS": "127.0.0.1", "NUV_SHUFFLE_SEED": "7", "NUV_SPLASH_WAIT": "0",
            "NUV_PUBLIC_IP_ADDRESS": fake.url, "NUV_IP_GEOLOCATION_ADDRESS": fake.url,
            "NUV_GEOCODER_ADDRESS": fake.url, "NUV_PICTURE_BASE_URL": picture_link,
        })
        sr.provision(args.admin, url, content / "tables",
                     dict(env, AWS_ENDPOINT_URL_DYNAMODB=url), folder)
        data = work / "data"
        env["NUV_DATA_DIR"] = str(data)
        sr.run([args.seed_pictures, str(data), picture_link, str(content / "tables"),
                str(content / "pictures")], env, folder, folder / "pictures.log", 60)

        (folder / "faulted").mkdir()
        faulted_log = folder / "faulted.log"
        if fault:
            proxy.control(fault)
            sr.run([args.game, "--headless", "--size", SIZE, "--script",
                    str(HERE / "fault_quiz.script")], env, folder / "faulted", faulted_log,
                   args.timeout)
            taken = proxy.control()["faults"]
            if taken == 0 and fault["fault"] != "down":
                raise sr.RunFailed("the armed fault never met a request")
        else:
            run_until(args.game, HERE / "fault_quiz.script", env, folder / "faulted",
                      faulted_log, proxy, kill[0], kill[1], args.timeout)
        seen = proxy.control({"fault": "none"})["puts"]
        left = journal_rows(data)

        (folder / "restart").mkdir()
        restart_log = folder / "restart.log"
        sr.run([args.game, "--headless", "--size", SIZE, "--script",
                str(HERE / "fault_restart.script")], env, folder / "restart", restart_log,
               args.timeout)
        if journal_rows(data):
            raise sr.RunFailed(f"the journal still holds {journal_rows(data)} after the "
                               "clean restart")

        expected = {t: set() for t in RECORD_TABLES}
        for table, item_id in seen:
            if table in expected and item_id:
                expected[table].add(item_id)
        for _, table, key in left:
            if table in expected:
                expected[table].add(key)
        client = boto3.client("dynamodb", endpoint_url=url, region_name=sr.REGION,
                              aws_access_key_id=sr.ACCESS_KEY,
                              aws_secret_access_key=sr.SECRET_KEY)
        stored = {}
        for table in RECORD_TABLES:
            items = client.get_paginator("scan").paginate(TableName=table,
                                                          ConsistentRead=True)
            stored[table] = [i for page in items for i in page["Items"]]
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

        queued = []
        for log in (faulted_log, restart_log):
            queued += save_digests.lines_after(log.read_text(errors="replace"), "Player save queued: ")
        player = client.scan(TableName="NUV_Players", ConsistentRead=True,
                             ScanFilter={"Cpf": {"AttributeValueList": [{"S": args.cpf}],
                                                 "ComparisonOperator": "EQ"}})["Items"]
        prefs = player[0].get("Preferences", {}).get("S", "") if player else ""
        if queued and digest(prefs) != queued[-1]:
            problems.append(f"the stored save is {digest(prefs)}, the newest queued "
                            f"{queued[-1]}")
        if problems:
            raise sr.RunFailed("; ".join(problems))
        expected_n = sum(len(v) for v in expected.values()) + (1 if queued else 0)
        found_n = sum(len(expected[t] & {i["Id"]["S"] for i in stored[t]})
                      for t in RECORD_TABLES) + (1 if queued else 0)
        return name, expected_n, found_n, None
    except (sr.RunFailed, OSError) as e:
        return name, None, None, f"FAILED: {e} (see {folder})"
    finally:
        if fake:
            fake.shutdown()
            fake.server_close()
        if proxy:
            proxy.stop()
        sr.stop(server, "moto_server")
        shutil.rmtree(work, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--game", required=True)
    p.add_argument("--admin", required=True)
    p.add_argument("--content", required=True)
    p.add_argument("--artifacts", required=True)
    p.add_argument("--seed-pictures", required=True)
    p.add_argument("--cpf", default="52998224725")
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--only", default="", help="run the scenarios whose name holds this")
    p.add_argument("--timeout", type=int, default=400)
    args = p.parse_args()
    args.game = str(Path(args.game).resolve())
    args.admin = str(Path(args.admin).resolve())
    args.seed_pictures = str(Path(args.seed_pictures).resolve())
    artifacts = Path(args.artifacts).resolve()
    shutil.rmtree(artifacts, ignore_errors=True)
    artifacts.mkdir(parents=True)
    content = Path(args.content).resolve()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if not shutil.which("moto_server"):
        if os.environ.get("CI") == "true":
            print("fault_run: FAILED: moto_server is not installed")
            return 1
        print("fault_run: skipped: moto_server is not installed")
        return sr.SKIP

    chosen = [(i, s) for i, s in enumerate(SCENARIOS) if args.only in s[0]]
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda c: scenario(c[0], *c[1], args, content, artifacts),
                                chosen))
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


if __name__ == "__main__":
    sys.exit(main())
