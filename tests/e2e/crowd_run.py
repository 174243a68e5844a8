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
import argparse
import collections
import concurrent.futures
import os
import shutil
import signal
import sys
import tempfile
import threading
import time
from pathlib import Path

import boto3

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import server_run as sr  # noqa: E402  (the servers, the fakes and provisioning)

DEMO_CPF = "52998224725"
DEMO_REGISTRATION = "10234"
ANSWERS = 6


def players(n):
    """(cpf, registration) of n players of the run's own."""
    return [(f"{700000000 + i:09d}{i % 100:02d}", str(60000 + i)) for i in range(n)]


def formatted(cpf):
    return f"{cpf[0:3]}.{cpf[3:6]}.{cpf[6:9]}-{cpf[9:11]}"


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--game", required=True)
    p.add_argument("--admin", required=True)
    p.add_argument("--content", required=True)
    p.add_argument("--artifacts", required=True)
    p.add_argument("--seed-pictures", required=True)
    p.add_argument("--games", type=int, default=20)
    p.add_argument("--timeout", type=int, default=900)
    args = p.parse_args()
    artifacts = Path(args.artifacts).resolve()
    shutil.rmtree(artifacts, ignore_errors=True)
    artifacts.mkdir(parents=True)
    content = Path(args.content).resolve()
    game = str(Path(args.game).resolve())
    work = Path(tempfile.mkdtemp(prefix="nuvquiz-crowd-e2e."))
    server = fake = None
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        server, url, missing = sr.start_server("moto", "", artifacts / "moto.log")
        if missing:
            if os.environ.get("CI") == "true":
                raise sr.RunFailed(missing)
            print(f"crowd_run: skipped: {missing}")
            return sr.SKIP
        fake = sr.FakeServices(content / "pictures", artifacts / "fake-services.log")
        threading.Thread(target=fake.serve_forever, daemon=True).start()
        picture_link = fake.url + "/pictures/"
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("AWS_") and not k.startswith("NUV_")}
        env.update({
            "AWS_ACCESS_KEY_ID": sr.ACCESS_KEY, "AWS_SECRET_ACCESS_KEY": sr.SECRET_KEY,
            "AWS_REGION": sr.REGION, "AWS_ENDPOINT_URL_DYNAMODB": url,
            "NUV_CONTENT_DIR": str(content), "SDL_VIDEODRIVER": "dummy",
            "NUV_PROBE_ADDRESS": "127.0.0.1", "NUV_SHUFFLE_SEED": "7", "NUV_SPLASH_WAIT": "0",
            "NUV_PUBLIC_IP_ADDRESS": fake.url, "NUV_IP_GEOLOCATION_ADDRESS": fake.url,
            "NUV_GEOCODER_ADDRESS": fake.url, "NUV_PICTURE_BASE_URL": picture_link,
        })
        sr.provision(str(Path(args.admin).resolve()), url, content / "tables", env, artifacts)
        client = boto3.client("dynamodb", endpoint_url=url, region_name=sr.REGION,
                              aws_access_key_id=sr.ACCESS_KEY,
                              aws_secret_access_key=sr.SECRET_KEY)
        demo = client.get_item(TableName="NUV_Players", Key={"Id": {"S": formatted(DEMO_CPF)}},
                               ConsistentRead=True)["Item"]
        crowd = players(args.games)
        script = (HERE / "fault_quiz.script").read_text()
        for i, (cpf, registration) in enumerate(crowd):
            item = dict(demo, Id={"S": formatted(cpf)}, Cpf={"S": cpf},
                        Registration={"S": registration}, Name={"S": f"Jogador {i + 1}"})
            client.put_item(TableName="NUV_Players", Item=item)
            text = script.replace(DEMO_CPF, cpf).replace(f"type {DEMO_REGISTRATION}",
                                                         f"type {registration}")
            # Everything the game made is sent before it goes. Twenty games share one
            # server and, on a small machine, two cores: the sends can take a minute
            # and more of retries, so the games give them that before they look.
            text += "\nwait 90\nwait-for-text Status/Delivery ✓ Progresso enviado\n"
            (artifacts / f"game{i + 1:02d}.script").write_text(text)

        def play(i):
            folder = artifacts / f"game{i + 1:02d}"
            folder.mkdir()
            data = work / f"data{i + 1:02d}"
            game_env = dict(env, NUV_DATA_DIR=str(data))
            sr.run([str(Path(args.seed_pictures).resolve()), str(data), picture_link,
                    str(content / "tables"), str(content / "pictures")], game_env, folder,
                   folder / "pictures.log", 120)
            sr.run([game, "--headless", "--size", "180x320", "--script",
                    str(artifacts / f"game{i + 1:02d}.script")], game_env, folder,
                   artifacts / f"game{i + 1:02d}.log", args.timeout)

        started = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.games) as pool:
            failures = [f for f in [pool.submit(play, i) for i in range(args.games)]
                        if f.exception()]
        if failures:
            raise sr.RunFailed(f"{len(failures)} game(s) failed: {failures[0].exception()}")
        print(f"crowd_run: {args.games} games at once held in {time.monotonic() - started:.0f} s")

        def scan(table):
            pages = client.get_paginator("scan").paginate(TableName=table, ConsistentRead=True)
            return [i for page in pages for i in page["Items"]]

        problems = []
        by_player = collections.defaultdict(list)
        for a in scan("NUV_Answers"):
            by_player[a["PlayerId"]["S"]].append(a["QuestionId"]["S"])
        activity = collections.Counter((a["PlayerId"]["S"], a["Action"]["S"])
                                       for a in scan("NUV_Activity"))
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
        general = client.get_item(TableName="NUV_Stats", Key={"id": {"S": "General"}},
                                  ConsistentRead=True).get("Item")
        count = int(general["count"]["N"]) if general else 0
        print(f"crowd_run: answers expected {ANSWERS * args.games}, found {found}; "
              f"quiz ends {args.games}, \"General\" count {count}")
        if count != args.games:
            problems.append(f"\"General\" counts {count} contributions, {args.games} quizzes "
                            "ended")
        if problems:
            raise sr.RunFailed("; ".join(problems[:5]))
        print("crowd_run: passed")
        return 0
    except sr.RunFailed as e:
        print(f"crowd_run: FAILED: {e}")
        return 1
    finally:
        if fake:
            fake.shutdown()
            fake.server_close()
        sr.stop(server, "moto_server")
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
