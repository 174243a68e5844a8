#!/usr/bin/env python3
"""Starts of nuvquiz that cannot work: each must exit 2 at once with one line on
standard error that says why, and leave the data folder's store as it was (nothing
imported, no store made).

    python3 tests/e2e/start_failures.py NUVQUIZ CONTENT_DIR
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

# Far more than a start that gives up needs, even under the sanitizers; a start that
# waits for a display it will never get runs into it.
TIMEOUT = 60


def main():
    game, content = str(Path(sys.argv[1]).resolve()), str(Path(sys.argv[2]).resolve())
    failures = []
    with tempfile.TemporaryDirectory(prefix="nuvquiz-start.") as work:
        work = Path(work)
        base = {k: v for k, v in os.environ.items()
                if not k.startswith(("AWS_", "NUV_", "SDL_")) and
                k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        base.update({"NUV_CONTENT_DIR": content, "NUV_SPLASH_WAIT": "0"})
        script = work / "ok.script"
        script.write_text("frames 1\n")
        not_json = work / "broken.json"
        not_json.write_text("{ not json")
        corrupt = b"this is not a table store\n" * 64

        # name, arguments, environment on top, store file content before (None: none),
        # words the one line must hold
        cases = [
            ("no display", [], {}, None, ["--headless", "xvfb-run"]),
            ("missing script", ["--headless", "--script", str(work / "nowhere.script")], {},
             None, ["nowhere.script"]),
            ("script is a folder", ["--headless", "--script", str(work)], {}, None,
             ["script"]),
            ("corrupt store", ["--headless", "--script", str(script)], {}, corrupt,
             ["table store"]),
            ("store is a folder", ["--headless", "--script", str(script)],
             {"NUV_STORE_FILE": str(work)}, None, ["table store"]),
            ("negative splash time", ["--headless", "--script", str(script)],
             {"NUV_SPLASH_WAIT": "-1"}, None, ["splashWait"]),
            ("splash time not a number", ["--headless", "--script", str(script)],
             {"NUV_SPLASH_WAIT": "soon"}, None, ["NUV_SPLASH_WAIT"]),
            ("settings file not JSON", ["--headless", "--config", str(not_json), "--script",
                                        str(script)], {}, None, ["broken.json"]),
            ("unknown argument", ["--fast"], {}, None, ["--fast"]),
        ]
        for number, (name, args, extra, store_before, words) in enumerate(cases):
            data = work / f"data{number}"
            data.mkdir()
            store = data / "tables.db"
            if store_before is not None:
                store.write_bytes(store_before)
            env = dict(base, NUV_DATA_DIR=str(data), **extra)
            try:
                run = subprocess.run([game, *args], env=env, cwd=work, stdin=subprocess.DEVNULL,
                                     capture_output=True, timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                failures.append(f"{name}: still running after {TIMEOUT} s")
                continue
            err = run.stderr.decode(errors="replace")
            lines = [line for line in err.splitlines() if line.startswith("nuvquiz:")]
            if run.returncode != 2:
                failures.append(f"{name}: exit {run.returncode}, not 2:\n{err}")
            elif len(lines) != 1 or not all(w in lines[0] for w in words):
                failures.append(f"{name}: wanted one 'nuvquiz:' line naming {words}:\n{err}")
            after = store.read_bytes() if store.exists() else None
            if after != store_before:
                failures.append(f"{name}: the store file changed (made or written to)")
            if "imported" in err:
                failures.append(f"{name}: imported into the store:\n{err}")
            if not failures or not failures[-1].startswith(name):
                print(f"ok: {name}: {lines[0] if lines else ''}")
    for f in failures:
        print("FAILED " + f)
    print(f"{len(cases) - len({f.split(':')[0] for f in failures})} passed, "
          f"{len({f.split(':')[0] for f in failures})} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
