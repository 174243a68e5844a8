#!/usr/bin/env python3
"""Nothing lost when the game is killed right after an answer.

Starts moto_server on a free loopback port with a fault proxy in front of it that
refuses every answer save (HTTP 500), provisions it with nuvadmin, and runs the game
headless to the first answer of the demo quiz. Once the game logs that the answer
was not stored, it is killed with SIGKILL by its process id. Then the proxy lets
everything through and the game starts again on the same data folder: the answer,
kept in the outbox journal, must be sent before anyone logs in, and boto3 must find
it under the id the first run gave it. Servers are stopped by process id.

Exit codes: 0 passed, 1 failed, 77 skipped (moto_server not installed, outside CI).
"""
import argparse
import http.server
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request
from pathlib import Path

import boto3

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import server_run as sr  # noqa: E402  (the servers, the fakes and provisioning)

REFUSED = re.compile(r"Outbox: the answer record (\S+) was not stored")


class FaultProxy(http.server.ThreadingHTTPServer):
    """Forwards DynamoDB calls to the server; refuses answer saves while told to."""

    daemon_threads = True

    def __init__(self, target):
        self.target = target
        self.refuse_answers = True
        self.refused = 0
        super().__init__(("127.0.0.1", 0), ProxyHandler)

    @property
    def url(self):
        return f"http://127.0.0.1:{self.server_address[1]}"


class ProxyHandler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        target = self.headers.get("X-Amz-Target", "")
        if (self.server.refuse_answers and target.endswith(".PutItem") and
                json.loads(body or b"{}").get("TableName") == "NUV_Answers"):
            self.server.refused += 1
            self.answer(500, b'{"__type":"InternalServerError","message":"fault proxy"}')
            return
        request = urllib.request.Request(self.server.target + self.path, data=body,
                                         method="POST")
        for name, value in self.headers.items():
            if name.lower() not in ("host", "content-length", "connection"):
                request.add_header(name, value)
        try:
            with urllib.request.urlopen(request, timeout=10) as response:
                self.answer(response.status, response.read())
        except urllib.error.HTTPError as e:
            self.answer(e.code, e.read())

    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "application/x-amz-json-1.0")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, fmt, *args):
        pass


def run_until_refused(game, script, env, cwd, log_path, timeout):
    """Runs the game until it logs a refused answer, then kills it (SIGKILL, by pid)."""
    with open(log_path, "w") as log:
        proc = subprocess.Popen([game, "--headless", "--script", str(script)], stdout=log,
                                stderr=subprocess.STDOUT, env=env, cwd=cwd,
                                stdin=subprocess.DEVNULL, preexec_fn=sr.die_with_parent)
    until = time.monotonic() + timeout
    try:
        while time.monotonic() < until:
            found = REFUSED.search(Path(log_path).read_text(errors="replace"))
            if found:
                os.kill(proc.pid, signal.SIGKILL)
                proc.wait()
                return found.group(1)
            if proc.poll() is not None:
                raise sr.RunFailed(f"the game ended ({proc.returncode}) before an answer "
                                   f"was refused; see {log_path}")
            time.sleep(0.05)
        raise sr.RunFailed(f"no answer was refused within {timeout} s; see {log_path}")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--game", required=True)
    p.add_argument("--admin", required=True)
    p.add_argument("--content", required=True)
    p.add_argument("--artifacts", required=True)
    p.add_argument("--seed-pictures", required=True)
    p.add_argument("--timeout", type=int, default=400)
    args = p.parse_args()

    artifacts = Path(args.artifacts).resolve()
    shutil.rmtree(artifacts, ignore_errors=True)
    artifacts.mkdir(parents=True)
    content = Path(args.content).resolve()
    game = str(Path(args.game).resolve())
    work = Path(tempfile.mkdtemp(prefix="nuvquiz-kill-e2e."))
    server = proxy = fake = None
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        server, url, missing = sr.start_server("moto", "", artifacts / "moto.log")
        if missing:
            if os.environ.get("CI") == "true":
                raise sr.RunFailed(missing)
            print(f"kill_run: skipped: {missing}")
            return sr.SKIP
        proxy = FaultProxy(url)
        threading.Thread(target=proxy.serve_forever, daemon=True).start()
        fake = sr.FakeServices(content / "pictures", artifacts / "fake-services.log")
        threading.Thread(target=fake.serve_forever, daemon=True).start()
        picture_link = fake.url + "/pictures/"
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("AWS_") and
               (not k.startswith("NUV_") or k == "NUV_SHUFFLE_SEED")}
        env.update({
            "AWS_ACCESS_KEY_ID": sr.ACCESS_KEY, "AWS_SECRET_ACCESS_KEY": sr.SECRET_KEY,
            "AWS_REGION": sr.REGION, "AWS_ENDPOINT_URL_DYNAMODB": proxy.url,
            "NUV_CONTENT_DIR": str(content), "SDL_VIDEODRIVER": "dummy",
            "NUV_PROBE_ADDRESS": "127.0.0.1", "NUV_SHUFFLE_SEED": "7", "NUV_SPLASH_WAIT": "0",
            "NUV_PUBLIC_IP_ADDRESS": fake.url, "NUV_IP_GEOLOCATION_ADDRESS": fake.url,
            "NUV_GEOCODER_ADDRESS": fake.url, "NUV_PICTURE_BASE_URL": picture_link,
        })
        sr.provision(str(Path(args.admin).resolve()), url, content / "tables",
                     dict(env, AWS_ENDPOINT_URL_DYNAMODB=url), artifacts)
        data = work / "data"
        env["NUV_DATA_DIR"] = str(data)
        sr.run([str(Path(args.seed_pictures).resolve()), str(data), picture_link,
                str(content / "tables"), str(content / "pictures")], env, artifacts,
               artifacts / "pictures.log", 60)
        client = boto3.client("dynamodb", endpoint_url=url, region_name=sr.REGION,
                              aws_access_key_id=sr.ACCESS_KEY,
                              aws_secret_access_key=sr.SECRET_KEY)

        def stored(answer_id):
            return "Item" in client.get_item(TableName="NUV_Answers",
                                             Key={"Id": {"S": answer_id}},
                                             ConsistentRead=True)

        (artifacts / "killed").mkdir()
        answer_id = run_until_refused(game, HERE / "kill_after_answer.script", env,
                                      artifacts / "killed", artifacts / "killed.log",
                                      args.timeout)
        print(f"kill_run: the answer {answer_id} was refused "
              f"{proxy.refused} time(s); the game was killed")
        if stored(answer_id):
            raise sr.RunFailed(f"the answer {answer_id} was stored although the proxy "
                               "refused it")
        journal = data / "outbox.db"
        if not journal.exists():
            raise sr.RunFailed(f"no outbox journal at {journal}")

        proxy.refuse_answers = False
        (artifacts / "next").mkdir()
        sr.run([game, "--headless", "--script", str(HERE / "after_kill.script")], env,
               artifacts / "next", artifacts / "next.log", args.timeout)
        if not stored(answer_id):
            raise sr.RunFailed(f"the answer {answer_id} of the killed run was not sent "
                               "at the next start; see next.log")
        text = (artifacts / "next.log").read_text(errors="replace")
        if "of an earlier run" not in text:
            raise sr.RunFailed("the next start did not say it sent the earlier run's records")
        print("kill_run: passed")
        return 0
    except sr.RunFailed as e:
        print(f"kill_run: FAILED: {e}")
        return 1
    finally:
        for s in (fake, proxy):
            if s:
                s.shutdown()
                s.server_close()
        sr.stop(server, "moto_server")
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
