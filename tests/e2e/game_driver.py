"""What the end-to-end runners share: a local server and its fakes, the game started,
waited for, killed and started again, and everything stopped by its process id.

    with Backend(content, artifacts, admin) as backend:   # moto_server, provisioned
        env = backend.game_env(data)
        run_game(game, script, env, folder, log, timeout)

A runner's main goes through main(name, body), which turns RunFailed into one
FAILED line (exit 1) and a missing server into a skip (exit 77), unless CI=true.
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import threading
import time
import urllib.request
from pathlib import Path

import boto3

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import server_run as sr  # noqa: E402  (the servers, the fakes and provisioning)

RunFailed = sr.RunFailed
SKIP = sr.SKIP
# A small headless surface for the long runs: the same screens and taps (the layout
# scales), a sixteenth of the drawing.
SMALL = "180x320"


class Skipped(Exception):
    """The server the run needs is not installed."""


def arguments(doc, timeout):
    """The command line every runner takes; add its own options before parse_args()."""
    p = argparse.ArgumentParser(description=doc.splitlines()[0])
    p.add_argument("--game", required=True, help="the nuvquiz program")
    p.add_argument("--admin", required=True, help="the nuvadmin program")
    p.add_argument("--content", required=True, help="the game's content folder")
    p.add_argument("--artifacts", required=True, help="folder for logs and screenshots")
    p.add_argument("--seed-pictures", required=True, help="the e2e_seed_pictures program")
    p.add_argument("--timeout", type=int, default=timeout,
                   help="seconds for each game run (sanitizer builds on small machines are slow)")
    return p


def fresh_folder(path):
    path = Path(path).resolve()
    shutil.rmtree(path, ignore_errors=True)
    path.mkdir(parents=True)
    return path


def main(name, body):
    """Runs body() (its exit code) with a clean ending on SIGTERM (CTest's time-out)."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        return body()
    except Skipped as e:
        if os.environ.get("CI") == "true":
            print(f"{name}: FAILED: {e}")
            return 1
        print(f"{name}: skipped: {e}")
        return SKIP
    except RunFailed as e:
        print(f"{name}: FAILED: {e}")
        return 1


def require_moto():
    if not shutil.which("moto_server"):
        raise Skipped("moto_server is not installed")


class Backend:
    """moto_server on a free loopback port, provisioned with nuvadmin, and the fake
    place services and picture bucket; games talk to `endpoint` (the server, or a
    fault proxy in front of it)."""

    def __init__(self, content, folder, admin=None):
        self.content = Path(content).resolve()
        self.folder = Path(folder)
        self.admin = admin
        self.server = self.fake = None
        self.url = self.endpoint = None

    def __enter__(self):
        try:
            self.server, self.url, missing = sr.start_server("moto", "",
                                                             self.folder / "moto.log")
            if missing:
                raise Skipped(missing)
            self.endpoint = self.url
            self.fake = sr.FakeServices(self.content / "pictures",
                                        self.folder / "fake-services.log")
            threading.Thread(target=self.fake.serve_forever, daemon=True).start()
            if self.admin:
                sr.provision(str(Path(self.admin).resolve()), self.url,
                             self.content / "tables", self.game_env(), self.folder)
            self.client = boto3.client("dynamodb", endpoint_url=self.url,
                                       region_name=sr.REGION,
                                       aws_access_key_id=sr.ACCESS_KEY,
                                       aws_secret_access_key=sr.SECRET_KEY)
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        if self.fake:
            self.fake.shutdown()
            self.fake.server_close()
            self.fake = None
        sr.stop(self.server, "moto_server")

    @property
    def picture_link(self):
        return self.fake.url + "/pictures/"

    def game_env(self, data=None):
        """The game's environment: nothing of the caller's own AWS or game settings,
        every address on loopback, the questions in the order of seed 7."""
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("AWS_") and not k.startswith("NUV_")}
        env.update({
            "AWS_ACCESS_KEY_ID": sr.ACCESS_KEY, "AWS_SECRET_ACCESS_KEY": sr.SECRET_KEY,
            "AWS_REGION": sr.REGION, "AWS_ENDPOINT_URL_DYNAMODB": self.endpoint,
            "NUV_CONTENT_DIR": str(self.content), "SDL_VIDEODRIVER": "dummy",
            "NUV_PROBE_ADDRESS": "127.0.0.1", "NUV_SHUFFLE_SEED": "7",
            "NUV_SPLASH_WAIT": "0", "NUV_PUBLIC_IP_ADDRESS": self.fake.url,
            "NUV_IP_GEOLOCATION_ADDRESS": self.fake.url,
            "NUV_GEOCODER_ADDRESS": self.fake.url, "NUV_PICTURE_BASE_URL": self.picture_link,
        })
        if data is not None:
            env["NUV_DATA_DIR"] = str(data)
        return env

    def seed_pictures(self, program, data, folder, timeout=120):
        """A device that has the question pictures already: headless runs do not
        download them (the downloads wait for a connectivity monitor that headless
        keeps offline)."""
        sr.run([str(Path(program).resolve()), str(data), self.picture_link,
                str(self.content / "tables"), str(self.content / "pictures")],
               self.game_env(data), folder, Path(folder) / "pictures.log", timeout)

    def scan(self, table):
        pages = self.client.get_paginator("scan").paginate(TableName=table,
                                                           ConsistentRead=True)
        return [i for page in pages for i in page["Items"]]


class FaultProxy:
    """fault_proxy.py in a process of its own, stopped by its pid."""

    def __init__(self, target, folder):
        port_file = Path(folder) / "proxy.port"
        self.log = open(Path(folder) / "proxy.log", "w")
        self.proc = subprocess.Popen(
            [sys.executable, str(HERE / "fault_proxy.py"), "--target", target,
             "--port-file", str(port_file)], stdout=self.log, stderr=subprocess.STDOUT,
            stdin=subprocess.DEVNULL, preexec_fn=sr.die_with_parent)
        until = time.monotonic() + 30
        while not port_file.exists():
            if self.proc.poll() is not None or time.monotonic() > until:
                self.stop()
                raise RunFailed(f"the fault proxy did not start; see {folder}/proxy.log")
            time.sleep(0.05)
        self.url = f"http://127.0.0.1:{port_file.read_text().strip()}"

    def control(self, fault=None):
        """Arms fault (None: only asks); the proxy's status."""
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


def game_command(game, script, size=None, nice=0):
    # nice execs the game: the process id and the parent-death signal stay the game's.
    return [*(["nice", "-n", str(nice)] if nice else []), str(Path(game).resolve()),
            "--headless", *(["--size", size] if size else []), "--script",
            str(Path(script).resolve())]


def run_game(game, script, env, cwd, log_path, timeout, size=None, nice=0):
    """The game headless on script to its end (cwd gets the screenshots); fails on a
    non-zero exit or after timeout seconds. With nice, the game yields the processor to
    the server (many games on few cores)."""
    Path(cwd).mkdir(parents=True, exist_ok=True)
    sr.run(game_command(game, script, size, nice), env, cwd, log_path, timeout)


def kill_when(game, script, env, cwd, log_path, timeout, moment, what, size=None):
    """Runs the game until moment() gives something true, then kills it with SIGKILL
    by its process id; returns what moment() gave. Fails when the game ends first or
    nothing comes within timeout seconds (what names the moment waited for)."""
    Path(cwd).mkdir(parents=True, exist_ok=True)
    with open(log_path, "w") as log:
        proc = subprocess.Popen(game_command(game, script, size), stdout=log,
                                stderr=subprocess.STDOUT, env=env, cwd=cwd,
                                stdin=subprocess.DEVNULL, preexec_fn=sr.die_with_parent)
    until = time.monotonic() + timeout
    try:
        while time.monotonic() < until:
            found = moment()
            if found:
                os.kill(proc.pid, signal.SIGKILL)
                proc.wait()
                return found
            if proc.poll() is not None:
                raise RunFailed(f"the game ended ({proc.returncode}) before {what}; "
                                f"see {log_path}")
            time.sleep(0.02)
        raise RunFailed(f"no {what} within {timeout} s; see {log_path}")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
