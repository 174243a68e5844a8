#!/usr/bin/env python3
"""The journey end to end, on the embedded store or a local DynamoDB-compatible server.

Plays the game headless on a content folder with a fixture's files in place of the
same-named ones (the short journey levels, a running campaign), one script per run,
every run on the same data folder: each start must restore the save the run before
it wrote last (the logs' digests). Before the run named by --week-passes the
player's saved cleaning week is moved one week back in the store, as if a week had
gone by since the player last cleaned: that start must find one cleaning stage to
play, and must restore exactly the save so changed.

With --store moto or dynalite the server is started on a free loopback port,
provisioned with nuvadmin from the overlaid tables and stopped by its process id;
the place services and the picture bucket are the fake of server_run.py. With
--store embedded the first start imports the tables itself, and no later start may
import them again. The scripts' screenshots and every log stay in --artifacts.

Exit codes: 0 passed, 1 failed, 77 skipped (server not installed, outside CI).
"""
import argparse
import base64
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

import save_digests  # beside this file
import server_run

HERE = Path(__file__).resolve().parent
PLAYER_KEY = "111.444.777-35"  # the demo player the journey scripts log in as
PLAYER_CPF = "11144477735"


def overlay_content(base, overlay, into):
    """Links to base's entries, one folder deep; overlay's files replace links (the
    same layout run.sh makes)."""
    into.mkdir(parents=True)
    for entry in sorted(base.iterdir()):
        if entry.is_dir() and (overlay / entry.name).is_dir():
            (into / entry.name).mkdir()
            for f in sorted(entry.iterdir()):
                (into / entry.name / f.name).symlink_to(f)
        else:
            (into / entry.name).symlink_to(entry)
    for f in sorted(overlay.glob("*/*")):
        target = into / f.relative_to(overlay)
        target.parent.mkdir(exist_ok=True)
        if target.is_symlink() or target.exists():
            target.unlink()
        shutil.copyfile(f, target)
    return into


def digest(blob):
    """The game's digest of a save blob (FNV-1a, as the log lines write it)."""
    h = 14695981039346656037
    for b in blob:
        h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return f"{len(blob)} bytes, digest {h:016x}"


def week_back(blob):
    """The blob with its cleaning week one week earlier. The week is the blob's last
    field, a byte from 1 to 53, followed only by the zero bytes that pad the blob to
    a multiple of four."""
    if len(blob) % 4 != 0:
        raise server_run.RunFailed(f"the save is {len(blob)} bytes, not a multiple of 4")
    end = len(blob)
    while end > 0 and blob[end - 1] == 0:
        end -= 1
    if end == 0 or len(blob) - end > 3 or not 1 <= blob[end - 1] <= 53:
        raise server_run.RunFailed("the save does not end with a cleaning week")
    changed = bytearray(blob)
    changed[end - 1] -= 1
    return bytes(changed)


def move_week_back(admin, where, env, artifacts):
    """Moves the player's saved cleaning week back by one in the store; the digest
    of the save the next start must restore."""
    got = subprocess.run([admin, *where, "get", "NUV_Players", PLAYER_KEY], env=env,
                         capture_output=True, text=True, timeout=60)
    if got.returncode != 0:
        raise server_run.RunFailed(f"nuvadmin get: {got.stdout}{got.stderr}")
    item = json.loads(got.stdout)
    text = item.get("Preferences", {}).get("S", "")
    if not text.startswith("b64:"):
        raise server_run.RunFailed("the player's record holds no save")
    blob = week_back(base64.b64decode(text[4:]))
    item["Preferences"] = {"S": "b64:" + base64.b64encode(blob).decode()}
    put = subprocess.run([admin, *where, "put", "NUV_Players"], env=env, input=json.dumps(item),
                         capture_output=True, text=True, timeout=60)
    (artifacts / "week-back.log").write_text(f"{got.stdout}{got.stderr}{put.stdout}{put.stderr}")
    if put.returncode != 0:
        raise server_run.RunFailed(f"nuvadmin put: {put.stdout}{put.stderr}")
    return digest(blob)


def check_run(name, text, before_text, expected_restore):
    """What is wrong with one run's log, or None: the store confirmed its last save,
    and it restored what the run before it wrote last (or the save moved a week)."""
    if expected_restore is None:
        return save_digests.check(name, text, before_text)
    problem = save_digests.check(name, text)
    restored = save_digests.lines_after(text, "Player save restored: ")
    if not problem and (not restored or restored[0] != expected_restore):
        problem = (f"{name} restored {restored[0] if restored else 'no save'}, but the "
                   f"store held {expected_restore} (the save moved a week back)")
    return problem


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--store", choices=["embedded", "moto", "dynalite"], required=True)
    p.add_argument("--game", required=True, help="the nuvquiz program")
    p.add_argument("--admin", required=True, help="the nuvadmin program")
    p.add_argument("--content", required=True, help="the game's content folder")
    p.add_argument("--overlay", required=True, help="a fixture folder laid over the content")
    p.add_argument("--run", action="append", required=True, metavar="SCRIPT",
                   help="script of a run, in order")
    p.add_argument("--week-passes", type=int, default=0, metavar="N",
                   help="before run N (from 1) a week passes for the saved cleaning week")
    p.add_argument("--artifacts", required=True, help="folder for logs and screenshots")
    p.add_argument("--dynalite-cli", default="", help="dynalite's cli.js")
    p.add_argument("--seed-pictures", metavar="PROGRAM",
                   help="e2e_seed_pictures, for a cloud store's device")
    p.add_argument("--timeout", type=int, default=400, help="seconds for each game run")
    p.add_argument("--keep", action="store_true",
                   help="leave the data and content folders for looking at afterwards")
    args = p.parse_args()

    artifacts = Path(args.artifacts).resolve()
    shutil.rmtree(artifacts, ignore_errors=True)
    artifacts.mkdir(parents=True)
    game = str(Path(args.game).resolve())
    admin = str(Path(args.admin).resolve())

    server = None
    fake = None
    work = Path(tempfile.mkdtemp(prefix="nuvquiz-journey-e2e."))
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        content = overlay_content(Path(args.content).resolve(), Path(args.overlay).resolve(),
                                  work / "content")
        data = work / "data"
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("AWS_") and
               (not k.startswith("NUV_") or k == "NUV_SHUFFLE_SEED")}
        env.update({"NUV_CONTENT_DIR": str(content), "SDL_VIDEODRIVER": "dummy",
                    "NUV_SPLASH_WAIT": "0", "NUV_DATA_DIR": str(data)})
        if args.store == "embedded":
            where = ["--store", str(data / "tables.db")]
        else:
            server, url, missing = server_run.start_server(args.store, args.dynalite_cli,
                                                           artifacts / f"{args.store}.log")
            if missing:
                if os.environ.get("CI") == "true":
                    raise server_run.RunFailed(missing)
                print(f"journey_run: skipped: {missing}")
                return server_run.SKIP
            print(f"journey_run: {args.store} (pid {server.pid}) answers at {url}")
            fake = server_run.FakeServices(content / "pictures",
                                           artifacts / "fake-services.log")
            threading.Thread(target=fake.serve_forever, daemon=True).start()
            picture_link = fake.url + "/pictures/"
            env.update({
                "AWS_ACCESS_KEY_ID": server_run.ACCESS_KEY,
                "AWS_SECRET_ACCESS_KEY": server_run.SECRET_KEY,
                "AWS_REGION": server_run.REGION, "AWS_ENDPOINT_URL_DYNAMODB": url,
                "NUV_PROBE_ADDRESS": "127.0.0.1", "NUV_PUBLIC_IP_ADDRESS": fake.url,
                "NUV_IP_GEOLOCATION_ADDRESS": fake.url, "NUV_GEOCODER_ADDRESS": fake.url,
                "NUV_PICTURE_BASE_URL": picture_link,
            })
            where = ["--endpoint", url]
            server_run.provision(admin, url, content / "tables", env, artifacts)
            if args.seed_pictures:
                # The pictures of the base content's questions: the first start plays
                # the built-in questions, which are those.
                base = Path(args.content).resolve()
                server_run.run([str(Path(args.seed_pictures).resolve()), str(data),
                                picture_link, str(base / "tables"), str(base / "pictures")],
                               env, artifacts, artifacts / "pictures.log", 60)

        before_text = None
        for i, script in enumerate(args.run, start=1):
            name = f"run{i}-{Path(script).stem}"
            expected_restore = None
            if i == args.week_passes:
                expected_restore = move_week_back(admin, where, env, artifacts)
                print(f"journey_run: a week passed before {name}: the store holds "
                      f"{expected_restore}")
            shots = artifacts / name  # the scripts' screenshots land in the working folder
            shots.mkdir()
            log = artifacts / f"{name}.log"
            started = time.time()
            server_run.run(server_run.game_command(game, script), env, shots, log,
                           args.timeout)
            print(f"journey_run: {name} held in {time.time() - started:.1f} s")
            text = log.read_text(errors="replace")
            imported = "imported " in text
            if args.store == "embedded" and imported != (i == 1):
                raise server_run.RunFailed(
                    f"{name} {'imported' if imported else 'did not import'} the tables")
            problem = check_run(name, text, before_text, expected_restore)
            if problem:
                raise server_run.RunFailed(problem)
            before_text = text

        if args.store != "embedded":
            kept = server_run.save_kept_on_device(url, PLAYER_CPF, content / "tables", data)
            if kept:
                raise server_run.RunFailed(f"the device keeps the player's save: "
                                           f"{', '.join(kept)}")
        print("journey_run: passed")
        return 0
    except server_run.RunFailed as e:
        print(f"journey_run: FAILED: {e}")
        return 1
    finally:
        if fake:
            fake.shutdown()
            fake.server_close()
        server_run.stop(server, args.store)
        if args.keep:
            print(f"journey_run: the data and content folders stay in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
