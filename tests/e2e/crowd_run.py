#!/usr/bin/env python3
"""Many games at once against one local server: every record there, "General" right.

Starts one moto_server on a free loopback port, provisions it with nuvadmin and adds
--games players of its own (copies of a demo player under new CPFs). Then as many
headless games at once, each with its own data folder, play the first stage of
fault_quiz.script as their player and wait until their status page says everything
is sent. boto3 then checks on the server: each player's six answers, once each; the
login and quiz reports of every game; and the "General" statistics counting one
contribution per quiz ended, with no concurrent one lost. The server is stopped by
its process id.

Exit codes: 0 passed, 1 failed, 77 skipped (moto_server not installed, outside CI).
"""
import collections
import concurrent.futures
import shutil
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import game_driver as gd  # noqa: E402

HERE = gd.HERE
DEMO_CPF = "52998224725"
DEMO_REGISTRATION = "10234"
ANSWERS = 6


def players(n):
    """(cpf, registration) of n players of the run's own."""
    return [(f"{700000000 + i:09d}{i % 100:02d}", str(60000 + i)) for i in range(n)]


def formatted(cpf):
    return f"{cpf[0:3]}.{cpf[3:6]}.{cpf[6:9]}-{cpf[9:11]}"


def check(backend, crowd, games):
    """What the server holds that it should not, or lacks (at most five lines)."""
    problems = []
    by_player = collections.defaultdict(list)
    for a in backend.scan("NUV_Answers"):
        by_player[a["PlayerId"]["S"]].append(a["QuestionId"]["S"])
    activity = collections.Counter((a["PlayerId"]["S"], a["Action"]["S"])
                                   for a in backend.scan("NUV_Activity"))
    found = 0
    for cpf, _ in crowd:
        pid = formatted(cpf)
        questions = by_player.get(pid, [])
        found += len(questions)
        if len(questions) != ANSWERS or len(set(questions)) != ANSWERS:
            problems.append(f"{pid}: answers {sorted(questions)}, expected {ANSWERS} "
                            "distinct")
        for action in ("GAME_LOGGED", "INIT_QUIZ", "ENDED_QUIZ"):
            if activity[(pid, action)] != 1:
                problems.append(f"{pid}: {activity[(pid, action)]} {action} reports")
    general = backend.client.get_item(TableName="NUV_Stats", Key={"id": {"S": "General"}},
                                      ConsistentRead=True).get("Item")
    count = int(general["count"]["N"]) if general else 0
    print(f"crowd_run: answers expected {ANSWERS * games}, found {found}; "
          f"quiz ends {games}, \"General\" count {count}")
    if count != games:
        problems.append(f"\"General\" counts {count} contributions, {games} quizzes ended")
    return problems[:5]


def run(args):
    artifacts = gd.fresh_folder(args.artifacts)
    work = Path(tempfile.mkdtemp(prefix="nuvquiz-crowd-e2e."))
    try:
        with gd.Backend(args.content, artifacts, args.admin) as backend:
            demo = backend.client.get_item(TableName="NUV_Players",
                                           Key={"Id": {"S": formatted(DEMO_CPF)}},
                                           ConsistentRead=True)["Item"]
            crowd = players(args.games)
            script = (HERE / "fault_quiz.script").read_text()
            for i, (cpf, registration) in enumerate(crowd):
                item = dict(demo, Id={"S": formatted(cpf)}, Cpf={"S": cpf},
                            Registration={"S": registration}, Name={"S": f"Jogador {i + 1}"})
                backend.client.put_item(TableName="NUV_Players", Item=item)
                text = script.replace(DEMO_CPF, cpf).replace(f"type {DEMO_REGISTRATION}",
                                                             f"type {registration}")
                # Everything the game made is sent before it goes. Twenty games share one
                # server and, on a small machine, two cores: the sends can take a minute
                # and more of retries, so the wait allows five; it ends once they are in.
                text += "\nwait-for-text 300 Status/Delivery ✓ Progresso enviado\n"
                (artifacts / f"game{i + 1:02d}.script").write_text(text)

            def play(i):
                name = f"game{i + 1:02d}"
                data = work / f"data{i + 1:02d}"
                (artifacts / name).mkdir()
                backend.seed_pictures(args.seed_pictures, data, artifacts / name)
                # Twenty games stepping their frames would take the cores the server
                # needs to answer them: they run at a lower priority than the server.
                gd.run_game(args.game, artifacts / f"{name}.script", backend.game_env(data),
                            artifacts / name, artifacts / f"{name}.log", args.timeout,
                            size=gd.SMALL, nice=10)

            started = time.monotonic()
            with concurrent.futures.ThreadPoolExecutor(max_workers=args.games) as pool:
                failures = [f for f in [pool.submit(play, i) for i in range(args.games)]
                            if f.exception()]
            if failures:
                raise gd.RunFailed(f"{len(failures)} game(s) failed: "
                                   f"{failures[0].exception()}")
            print(f"crowd_run: {args.games} games at once held in "
                  f"{time.monotonic() - started:.0f} s")
            problems = check(backend, crowd, args.games)
            if problems:
                raise gd.RunFailed("; ".join(problems))
        print("crowd_run: passed")
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    p = gd.arguments(__doc__, timeout=900)
    p.add_argument("--games", type=int, default=20)
    args = p.parse_args()
    return gd.main("crowd_run", lambda: run(args))


if __name__ == "__main__":
    sys.exit(main())
