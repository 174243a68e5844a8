#!/usr/bin/env python3
"""The game's own figures, measured on a built nuvquiz (use a Release build):

  first frame  process start to the first frame that shows something (the splash,
               with its own time of 2 s), headless, on a data folder whose table
               store is already there (median of N runs)
  cold start   process start to the first frame in which the login takes input,
               headless, with no splash time (NUV_SPLASH_WAIT=0), on the same
               folder (median of N runs; the very first start, which also fills the
               store with the demo tables, is shown beside it)
  memory       peak resident memory of the process while a script plays the first
               stage's quiz (the e2e demo script, without its screenshots); with
               --quiz-script bench/journey_level.script --content-overlay
               tests/e2e/fixtures/journey, a whole level with its map and badges
  binary size  the nuvquiz program stripped of its symbols

    python3 bench/app_bench.py build-release/bin/nuvquiz [--runs N] [--json]

Both starts are timed to the line the script runner prints once its commands
held: the script steps the fewest frames after which the splash (or the login's
fields) is on the screen, so the line comes in that very frame. Memory is in MB
of 10^6 bytes throughout. Nothing is asserted; the figures are printed with their
targets.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TARGETS = {"first frame": (150.0, "ms"), "cold start": (150.0, "ms"), "memory": (60.0, "MB"),
           "binary size": (6.0, "MB")}

# Ready for input: both login fields and the button are on the screen (what a tap
# needs), FRAMES frames after the script runner's first, layout frame.
LOGIN_READY = "frames {frames}\nexpect-visible Login/Cpf\nexpect-visible Login/Registration\n" \
              "expect-visible Login/Submit\n"
# The splash on the screen: the first thing the game shows.
SPLASH_SHOWN = "frames {frames}\nexpect-visible Splash/Page\n"
HELD = b"commands held"
MAX_FRAMES = 120


# The demo script's answers hold for the question order of this shuffle seed (the
# e2e tests run it with the same).
SHUFFLE_SEED = "7"


# The content the game plays; --content-overlay puts a fixture's files over it.
CONTENT = ROOT / "content"


def overlay_content(base, overlay, work):
    """A content folder of links to `base`, with `overlay`'s files in their places."""
    merged = work / "content"
    for entry in base.iterdir():
        if entry.is_dir() and (overlay / entry.name).is_dir():
            (merged / entry.name).mkdir(parents=True)
            for f in entry.iterdir():
                (merged / entry.name / f.name).symlink_to(f)
        else:
            merged.mkdir(exist_ok=True)
            (merged / entry.name).symlink_to(entry)
    for f in overlay.glob("*/*"):
        target = merged / f.relative_to(overlay)
        if target.is_symlink() or target.exists():
            target.unlink()
        shutil.copyfile(f, target)
    return merged


def game_env(data, splash_wait="0"):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("AWS_") and not k.startswith("NUV_")}
    # The embedded store and no outside service: every address is a closed local port.
    closed = "http://127.0.0.1:9"
    env.update({"NUV_DATA_DIR": str(data), "NUV_CONTENT_DIR": str(CONTENT),
                "SDL_VIDEODRIVER": "dummy", "NUV_PROBE_ADDRESS": "127.0.0.1",
                "NUV_SHUFFLE_SEED": SHUFFLE_SEED, "NUV_SPLASH_WAIT": splash_wait,
                "NUV_GEOCODER_ADDRESS": closed, "NUV_PUBLIC_IP_ADDRESS": closed,
                "NUV_IP_GEOLOCATION_ADDRESS": closed, "NUV_PICTURE_BASE_URL": closed + "/"})
    return env


def time_to_ready(game, script, data, must_hold=True, splash_wait="0"):
    """Seconds from starting the process to the script's "held" line (None when
    the login was not ready)."""
    started = time.perf_counter()
    proc = subprocess.Popen([game, "--headless", "--script", str(script)],
                            env=game_env(data, splash_wait), cwd=data.parent,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    ready = None
    output = b""
    for line in proc.stderr:
        output += line
        if ready is None and HELD in line:
            ready = time.perf_counter() - started
    rc = proc.wait()
    if (rc != 0 or ready is None) and not must_hold:
        return None
    if rc != 0 or ready is None:
        sys.exit(f"app_bench: the login did not come up (exit {rc}):\n{output.decode(errors='replace')}")
    return ready


def fewest_frames(game, template, script, data, splash_wait="0"):
    """The fewest frames after which the script's expectations hold, and the time of
    that start (the stepped clock makes the frame the same every run)."""
    for frames in range(MAX_FRAMES + 1):
        script.write_text(template.format(frames=frames))
        took = time_to_ready(game, script, data, must_hold=frames == MAX_FRAMES,
                             splash_wait=splash_wait)
        if took is not None:
            return frames, took
    raise AssertionError("unreachable")


def status_kb(pid, names):
    try:
        with open(f"/proc/{pid}/status") as f:
            fields = dict(line.split(":", 1) for line in f if ":" in line)
    except OSError:
        return None
    return {n: int(fields[n].split()[0]) for n in names if n in fields}


def peak_memory(game, script, data):
    """Peak resident set of the child in bytes (the kernel's high-water mark), and
    the largest anonymous and file-backed parts seen by sampling while it ran."""
    proc = subprocess.Popen([game, "--headless", "--script", str(script)], env=game_env(data),
                            cwd=data.parent, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    parts = {"RssAnon": 0, "RssFile": 0}
    done = threading.Event()

    def sample():
        while not done.wait(0.02):
            now = status_kb(proc.pid, parts)
            if now:
                for k, v in now.items():
                    parts[k] = max(parts[k], v)

    sampler = threading.Thread(target=sample)
    sampler.start()
    output = proc.stderr.read()
    done.set()
    sampler.join()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"app_bench: the script failed (exit {proc.returncode}):\n"
                 f"{output.decode(errors='replace')}")
    return usage.ru_maxrss * 1024, parts["RssAnon"] * 1024, parts["RssFile"] * 1024


def stripped_size(game, work):
    copy = work / "nuvquiz.stripped"
    shutil.copyfile(game, copy)
    strip = shutil.which("strip")
    if not strip:
        sys.exit("app_bench: strip is not installed (binutils)")
    subprocess.run([strip, "--strip-all", str(copy)], check=True)
    return copy.stat().st_size


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("game", help="the nuvquiz program (a Release build)")
    p.add_argument("--runs", type=int, default=20, help="cold starts to time")
    p.add_argument("--quiz-script", default=str(ROOT / "tests" / "e2e" / "demo_login.script"))
    p.add_argument("--content-overlay", help="a folder whose files replace the content's")
    p.add_argument("--json", action="store_true", help="also print the figures as JSON")
    args = p.parse_args()
    game = str(Path(args.game).resolve())

    work = Path(tempfile.mkdtemp(prefix="nuvquiz-bench."))
    global CONTENT
    try:
        if args.content_overlay:
            CONTENT = overlay_content(ROOT / "content", Path(args.content_overlay).resolve(), work)
        ready = work / "login_ready.script"
        data = work / "data"
        frames, first = fewest_frames(game, LOGIN_READY, ready, data)
        first *= 1000  # the first start fills the store
        if frames > 0:
            # Timed again on a new folder, so the first start is a first start.
            shutil.rmtree(data)
            first = time_to_ready(game, ready, data) * 1000
        starts = sorted(time_to_ready(game, ready, data) * 1000 for _ in range(args.runs))
        splash = work / "splash_shown.script"
        # The splash shows only when it has a time: the game's own, 2 s.
        splash_frames, _ = fewest_frames(game, SPLASH_SHOWN, splash, data, splash_wait="2")
        shown = sorted(time_to_ready(game, splash, data, splash_wait="2") * 1000
                       for _ in range(args.runs))
        quiz_data = work / "quiz-data"
        time_to_ready(game, ready, quiz_data)  # the store, so the quiz run measures play
        # Screenshots are the script's, not the game's: their buffers stay out.
        quiz = work / "quiz.script"
        quiz.write_text("".join(line for line in Path(args.quiz_script).read_text(
            encoding="utf-8").splitlines(keepends=True) if not line.startswith("shot ")),
            encoding="utf-8")
        peak, anon, files = peak_memory(game, quiz, quiz_data)
        memory = peak / 1e6
        at_login = peak_memory(game, ready, quiz_data)[0] / 1e6
        size = stripped_size(game, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    figures = {
        "first frame": statistics.median(shown),
        "cold start": statistics.median(starts),
        "memory": memory,
        "binary size": size / 1e6,
    }
    print(f"nuvquiz: {game}")
    for name, value in figures.items():
        target, unit = TARGETS[name]
        mark = "within" if value <= target else "OVER"
        print(f"  {name:12} {value:8.1f} {unit}   target {target:g} {unit}  ({mark})")
    print(f"  the splash shows in frame {splash_frames + 1} and the login takes input after frame"
          f" {frames + 1} (the script runner's layout frame and {frames} more)")
    print(f"  first frame over {args.runs} runs: min {shown[0]:.1f} ms, max {shown[-1]:.1f} ms")
    print(f"  cold start over {args.runs} runs: min {starts[0]:.1f} ms, max {starts[-1]:.1f} ms;"
          f" first start (filling the store) {first:.1f} ms")
    print(f"  memory: peak {memory:.1f} MB playing the quiz (at most {anon / 1e6:.1f} MB"
          f" anonymous, {files / 1e6:.1f} MB mapped files: the program and its libraries),"
          f" {at_login:.1f} MB up to the login")
    print(f"  binary size: {size} bytes stripped")
    if args.json:
        print(json.dumps({"firstFrameMs": figures["first frame"], "splashFrame": splash_frames + 1,
                          "coldStartMs": figures["cold start"], "coldStartMinMs": starts[0],
                          "coldStartMaxMs": starts[-1], "firstStartMs": first, "readyAfterFrame": frames + 1,
                          "peakRssBytes": int(memory * 1e6),
                          "loginPeakRssBytes": int(at_login * 1e6), "strippedBytes": size}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
