#!/usr/bin/env python3
"""The game against a local DynamoDB-compatible server, end to end.

Starts the server (moto_server or dynalite) on a free loopback port, provisions it
with nuvadmin, runs the game headless on a first script with a fresh data folder,
then each further script in a new process, checks that each start restored the
save the run before it wrote last, and checks what the runs wrote with
check_reports.py. The save lives only in the player's cloud record: the later runs
use the same data folder (its question usage counts, which the demo scripts'
question order depends on, are the device's by design), or with --new-device each
a new empty one.
The place services and the picture bucket are a small fake on loopback too: the
game never leaves 127.0.0.1. The server is always stopped by its process id.

Exit codes: 0 passed, 1 failed, 77 skipped (server not installed, outside CI).
"""
import argparse
import base64
import ctypes
import http.server
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

import boto3
from botocore.config import Config

import save_digests  # beside this file

HERE = Path(__file__).resolve().parent
SKIP = 77
ACCESS_KEY = "AKIDLOCALTESTS000000"
SECRET_KEY = "local-tests-secret-key-0000000000000000"
REGION = "us-east-1"

# The place the fake IP geolocation gives; the reports carry it.
FAKE_STATE = "SP"
FAKE_CITY = "Campinas"
FAKE_IP = "203.0.113.7"


class RunFailed(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def die_with_parent():
    """In the child: goes when this runner goes, even when CTest kills it."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def stop(proc, name):
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        print(f"server_run: {name} (pid {proc.pid}) ignored SIGTERM; killing it")
        proc.kill()
        proc.wait()


class FakeServices(http.server.ThreadingHTTPServer):
    """Public IP, IP geolocation, reverse geocoder and the picture bucket."""

    daemon_threads = True

    def __init__(self, pictures, log):
        self.pictures = pictures
        self.log = log
        self.lock = threading.Lock()
        super().__init__(("127.0.0.1", 0), FakeHandler)

    @property
    def url(self):
        return f"http://127.0.0.1:{self.server_address[1]}"


class FakeHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        path = self.path.split("?", 1)[0]
        body, status, kind = b"", 404, "text/plain"
        if path == "/ip.php":
            body, status = FAKE_IP.encode(), 200
        elif path == "/csv.gp":
            body = (f"geoplugin_city,{FAKE_CITY}\ngeoplugin_regionCode,{FAKE_STATE}\n"
                    "geoplugin_latitude,-22.9056\ngeoplugin_longitude,-47.0608\n").encode()
            status = 200
        elif path == "/reverse":
            body = ('{"address":{"city":"%s","state":"%s"}}' % (FAKE_CITY, FAKE_STATE)).encode()
            status, kind = 200, "application/json"
        elif path.startswith("/pictures/"):
            name = path[len("/pictures/"):]
            file = self.server.pictures / name
            # Names only: nothing outside the pictures folder is served.
            if "/" not in name and ".." not in name and file.is_file():
                body, status, kind = file.read_bytes(), 200, "image/png"
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, fmt, *args):
        with self.server.lock:
            with open(self.server.log, "a") as f:
                f.write("%s\n" % (fmt % args))


def start_server(kind, dynalite_cli, log_path):
    port = free_port()
    if kind == "moto":
        exe = shutil.which("moto_server")
        if not exe:
            return None, None, "moto_server is not installed"
        argv = [exe, "-H", "127.0.0.1", "-p", str(port)]
    else:
        node = shutil.which("node")
        if not node or not Path(dynalite_cli).is_file():
            return None, None, f"dynalite is not installed at {dynalite_cli} (make test installs it)"
        argv = [node, dynalite_cli, "--host", "127.0.0.1", "--port", str(port),
                "--createTableMs", "0", "--deleteTableMs", "0", "--updateTableMs", "0"]
    log = open(log_path, "w")
    proc = subprocess.Popen(argv, stdout=log, stderr=subprocess.STDOUT,
                            stdin=subprocess.DEVNULL, preexec_fn=die_with_parent)
    log.close()
    url = f"http://127.0.0.1:{port}"
    client = boto3.client("dynamodb", endpoint_url=url, region_name=REGION,
                          aws_access_key_id=ACCESS_KEY, aws_secret_access_key=SECRET_KEY,
                          config=Config(connect_timeout=1, read_timeout=3,
                                        retries={"max_attempts": 1}))
    until = time.monotonic() + 60
    while time.monotonic() < until:
        if proc.poll() is not None:
            return proc, None, f"{kind} exited with {proc.returncode}; see {log_path}"
        try:
            client.list_tables()
            return proc, url, None
        except Exception:  # not up yet
            time.sleep(0.2)
    return proc, None, f"{kind} did not answer within 60 s; see {log_path}"


def game_command(game, script):
    """The headless game on a script; E2E_SIZE=WxH draws it smaller (the long runs)."""
    size = os.environ.get("E2E_SIZE")
    return [str(game), "--headless", *(["--size", size] if size else []), "--script",
            str(Path(script).resolve())]


def run(argv, env, cwd, log_path, timeout):
    """Runs one program to its end, its output in log_path; fails on a non-zero exit."""
    with open(log_path, "w") as log:
        try:
            proc = subprocess.Popen(argv, stdout=log, stderr=subprocess.STDOUT, env=env,
                                    cwd=cwd, stdin=subprocess.DEVNULL, preexec_fn=die_with_parent)
        except OSError as e:
            raise RunFailed(f"cannot run {argv[0]}: {e}")
        try:
            rc = proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            raise RunFailed(f"{Path(argv[0]).name} did not finish within {timeout} s "
                            f"(see {log_path})")
    if rc != 0:
        print(Path(log_path).read_text(errors="replace"))
        raise RunFailed(f"{' '.join(str(a) for a in argv)} exited with {rc} (see {log_path})")


def save_kept_on_device(url, cpf, tables, folder):
    """The files of the data folder that hold the player's cloud save (text or bytes):
    the save must live only in the player's record."""
    player = next((json.loads(line) for line in (tables / "NUV_Players.jsonl").read_text(
        encoding="utf-8").splitlines() if f'"Cpf":{{"S":"{cpf}"}}' in line.replace(" ", "")),
        None)
    if player is None:
        raise RunFailed(f"no provisioned player with Cpf {cpf}")
    client = boto3.client("dynamodb", endpoint_url=url, region_name=REGION,
                          aws_access_key_id=ACCESS_KEY, aws_secret_access_key=SECRET_KEY)
    item = client.get_item(TableName="NUV_Players", Key={"Id": player["Id"]},
                           ConsistentRead=True).get("Item", {})
    text = item.get("Preferences", {}).get("S", "")
    if not text.startswith("b64:"):
        return []  # check_reports says what is wrong with it
    needles = [text[4:].encode(), base64.b64decode(text[4:])]
    return [str(f) for f in folder.rglob("*")
            if f.is_file() and any(n in f.read_bytes() for n in needles)]


def provision(admin, url, tables, env, artifacts):
    files = sorted(tables.glob("*.jsonl"))
    if not files:
        raise RunFailed(f"no table files in {tables}")
    # Players last: a player is only there once everything the player needs is.
    files.sort(key=lambda f: f.stem == "NUV_Players")
    log = artifacts / "provision.log"
    run([admin, "--endpoint", url, "create-tables"], env, artifacts, log, 60)
    for f in files:
        part = artifacts / f"import-{f.stem}.log"
        run([admin, "--endpoint", url, "import", f.stem, str(f)], env, artifacts, part, 120)
        with open(log, "a") as out:
            out.write(part.read_text())
        part.unlink()


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--server", choices=["moto", "dynalite"], required=True)
    p.add_argument("--game", required=True, help="the nuvquiz program")
    p.add_argument("--admin", required=True, help="the nuvadmin program")
    p.add_argument("--content", required=True, help="the game's content folder")
    p.add_argument("--first", required=True, help="script of the first run")
    p.add_argument("--then", action="append", default=[], metavar="SCRIPT",
                   help="script of a further run, in order")
    p.add_argument("--cpf", default="52998224725", help="CPF of the player the scripts play")
    p.add_argument("--artifacts", required=True, help="folder for logs and screenshots")
    p.add_argument("--dynalite-cli", default="", help="dynalite's cli.js")
    p.add_argument("--timeout", type=int, default=400,
                   help="seconds for each game run (sanitizer builds on small machines are slow)")
    p.add_argument("--new-device", action="store_true",
                   help="every later run on a new empty data folder instead of the first "
                   "run's")
    p.add_argument("--seed-pictures", metavar="PROGRAM",
                   help="e2e_seed_pictures: each data folder starts with the question "
                   "pictures in its cache (a device that downloaded them before)")
    args = p.parse_args()

    artifacts = Path(args.artifacts).resolve()
    shutil.rmtree(artifacts, ignore_errors=True)
    artifacts.mkdir(parents=True)
    content = Path(args.content).resolve()
    game = str(Path(args.game).resolve())
    admin = str(Path(args.admin).resolve())

    server = None
    fake = None
    work = Path(tempfile.mkdtemp(prefix="nuvquiz-server-e2e."))
    # CTest's time-out and ^C end the run through the same clean-up.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        server, url, missing = start_server(args.server, args.dynalite_cli,
                                            artifacts / f"{args.server}.log")
        if missing:
            if os.environ.get("CI") == "true":
                raise RunFailed(missing)
            print(f"server_run: skipped: {missing}")
            return SKIP
        print(f"server_run: {args.server} (pid {server.pid}) answers at {url}")

        fake = FakeServices(content / "pictures", artifacts / "fake-services.log")
        threading.Thread(target=fake.serve_forever, daemon=True).start()

        # Nothing of the caller's own AWS or game settings, but the run's shuffle seed.
        picture_link = fake.url + "/pictures/"
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("AWS_") and
               (not k.startswith("NUV_") or k == "NUV_SHUFFLE_SEED")}
        env.update({
            "AWS_ACCESS_KEY_ID": ACCESS_KEY, "AWS_SECRET_ACCESS_KEY": SECRET_KEY,
            "AWS_REGION": REGION, "AWS_ENDPOINT_URL_DYNAMODB": url,
            "NUV_CONTENT_DIR": str(content), "SDL_VIDEODRIVER": "dummy",
            "NUV_PROBE_ADDRESS": "127.0.0.1", "NUV_SPLASH_WAIT": "0",
            "NUV_PUBLIC_IP_ADDRESS": fake.url, "NUV_IP_GEOLOCATION_ADDRESS": fake.url,
            "NUV_GEOCODER_ADDRESS": fake.url, "NUV_PICTURE_BASE_URL": picture_link,
        })
        provision(admin, url, content / "tables", env, artifacts)

        scripts = [args.first] + args.then
        windows = []
        before_text = None
        for i, script in enumerate(scripts):
            name = f"run{i + 1}"
            shots = artifacts / name  # the scripts' screenshots land in the working folder
            shots.mkdir()
            data = work / (f"data-{name}" if args.new_device or i == 0 else "data-run1")
            run_env = dict(env, NUV_DATA_DIR=str(data))
            log = artifacts / f"{name}.log"
            if args.seed_pictures and not data.exists():
                run([str(Path(args.seed_pictures).resolve()), str(data), picture_link,
                     str(content / "tables"), str(content / "pictures")], env, artifacts,
                    artifacts / f"{name}-pictures.log", 60)
            if windows:
                # Whole seconds apart, so every report row belongs to one run.
                time.sleep(max(0.0, windows[-1][2] + 1 - time.time()))
            started = time.time()
            run(game_command(game, script), run_env, shots, log, args.timeout)
            windows.append((Path(script).name, int(started), int(time.time()) + 1))
            print(f"server_run: {name} ({Path(script).name}) held in "
                  f"{time.time() - started:.1f} s")
            text = log.read_text(errors="replace")
            problem = save_digests.check(name, text, before_text)
            if problem:
                raise RunFailed(problem)
            before_text = text

        if not args.new_device:
            kept = save_kept_on_device(url, args.cpf, content / "tables", work / "data-run1")
            if kept:
                raise RunFailed(f"the device keeps the player's save: {', '.join(kept)}")

        check = [sys.executable, str(HERE / "check_reports.py"), "--endpoint", url,
                 "--cpf", args.cpf, "--tables", str(content / "tables"),
                 "--state", FAKE_STATE, "--city", FAKE_CITY,
                 "--dump", str(artifacts / "tables.json")]
        for script, since, until in windows:
            check += ["--run", script, str(since), str(until)]
        rc = subprocess.run(check, env=env).returncode
        if rc != 0:
            raise RunFailed("the reports in the tables are not what the runs should leave")
        print("server_run: passed")
        return 0
    except RunFailed as e:
        print(f"server_run: FAILED: {e}")
        return 1
    finally:
        if fake:
            fake.shutdown()
            fake.server_close()
        stop(server, args.server)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
