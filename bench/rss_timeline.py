#!/usr/bin/env python3
"""Resident memory of nuvquiz over one scripted headless run, sampled every 20 ms:
prints the curve (about 40 points) and the game's log lines with their times, so a
peak can be matched to the screen it happened on.

  python3 bench/rss_timeline.py build-release/bin/nuvquiz SCRIPT [--data DIR]

The data folder is fresh unless given (the demo tables are imported on the first
start). Set NUV_SHUFFLE_SEED=7 for the demo scripts' question order. The splash
time is 0 unless NUV_SPLASH_WAIT says otherwise. Memory is in MB of 10^6 bytes, as
in app_bench.py.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time


def main():
    p = argparse.ArgumentParser()
    p.add_argument("game")
    p.add_argument("script")
    p.add_argument("--data")
    a = p.parse_args()
    scratch = None
    data = a.data
    if not data:
        scratch = tempfile.mkdtemp(prefix="nuv-rss-")
        data = os.path.join(scratch, "data")
    here = os.path.dirname(os.path.abspath(__file__))
    env = dict(os.environ, NUV_DATA_DIR=data, SDL_VIDEODRIVER="dummy")
    env.setdefault("NUV_SPLASH_WAIT", "0")
    env.setdefault("NUV_CONTENT_DIR", os.path.join(os.path.dirname(here), "content"))
    proc = subprocess.Popen([a.game, "--headless", "--script", a.script], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    start = time.time()
    lines, samples = [], []

    def read():
        for line in proc.stdout:
            lines.append((time.time() - start, line.rstrip()))

    reader = threading.Thread(target=read)
    reader.start()
    while proc.poll() is None:
        try:
            with open(f"/proc/{proc.pid}/status") as f:
                for line in f:
                    if line.startswith("VmRSS"):
                        samples.append((time.time() - start, int(line.split()[1]) * 1024 / 1e6))
        except OSError:
            pass
        time.sleep(0.02)
    reader.join()
    if scratch:
        shutil.rmtree(scratch, ignore_errors=True)
    if not samples:
        print("no samples", file=sys.stderr)
        return 1
    peak = max(samples, key=lambda s: s[1])
    print(f"peak {peak[1]:.1f} MB at {peak[0]:.2f} s; exit code {proc.returncode}")
    for t, mb in samples[:: max(1, len(samples) // 40)]:
        print(f"  {t:6.2f} s  {mb:6.1f} MB")
    for t, line in lines:
        print(f"  {t:6.2f} s  {line[:100]}")
    return proc.returncode


if __name__ == "__main__":
    sys.exit(main())
