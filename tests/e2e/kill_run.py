#!/usr/bin/env python3
"""Nothing lost when the game is killed right after an answer.

Starts moto_server on a free loopback port with fault_proxy.py in front of it
refusing every answer save (HTTP 500), provisions it with nuvadmin, and runs the game
headless to the first answer of the demo quiz. Once the game logs that the answer
was not stored, it is killed with SIGKILL by its process id. Then the proxy lets
everything through and the game starts again on the same data folder: the answer,
kept in the outbox journal, must be sent before anyone logs in, and boto3 must find
it under the id the first run gave it. Servers are stopped by process id.

Exit codes: 0 passed, 1 failed, 77 skipped (moto_server not installed, outside CI).
"""
import re
import shutil
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import game_driver as gd  # noqa: E402

HERE = gd.HERE
REFUSED = re.compile(r"Outbox: the answer record (\S+) was not stored")


def run(args):
    artifacts = gd.fresh_folder(args.artifacts)
    work = Path(tempfile.mkdtemp(prefix="nuvquiz-kill-e2e."))
    proxy = None
    try:
        with gd.Backend(args.content, artifacts, args.admin) as backend:
            proxy = gd.FaultProxy(backend.url, artifacts)
            backend.endpoint = proxy.url
            proxy.control({"fault": "refuse", "table": "NUV_Answers"})
            data = work / "data"
            env = backend.game_env(data)
            backend.seed_pictures(args.seed_pictures, data, artifacts)

            def stored(answer_id):
                return "Item" in backend.client.get_item(
                    TableName="NUV_Answers", Key={"Id": {"S": answer_id}},
                    ConsistentRead=True)

            log = artifacts / "killed.log"
            answer_id = gd.kill_when(
                args.game, HERE / "kill_after_answer.script", env, artifacts / "killed",
                log, args.timeout,
                lambda: (REFUSED.findall(log.read_text(errors="replace")) or [None])[0],
                "an answer was refused")
            print(f"kill_run: the answer {answer_id} was refused "
                  f"{proxy.control()['faults']} time(s); the game was killed")
            if stored(answer_id):
                raise gd.RunFailed(f"the answer {answer_id} was stored although the proxy "
                                   "refused it")
            journal = data / "outbox.db"
            if not journal.exists():
                raise gd.RunFailed(f"no outbox journal at {journal}")

            proxy.control({"fault": "none"})
            gd.run_game(args.game, HERE / "after_kill.script", env, artifacts / "next",
                        artifacts / "next.log", args.timeout)
            if not stored(answer_id):
                raise gd.RunFailed(f"the answer {answer_id} of the killed run was not sent "
                                   "at the next start; see next.log")
            text = (artifacts / "next.log").read_text(errors="replace")
            if "of an earlier run" not in text:
                raise gd.RunFailed("the next start did not say it sent the earlier run's "
                                   "records")
        print("kill_run: passed")
        return 0
    finally:
        if proxy:
            proxy.stop()
        shutil.rmtree(work, ignore_errors=True)


def main():
    p = gd.arguments(__doc__, timeout=400)
    args = p.parse_args()
    return gd.main("kill_run", lambda: run(args))


if __name__ == "__main__":
    sys.exit(main())
