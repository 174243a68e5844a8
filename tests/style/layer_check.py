#!/usr/bin/env python3
# Fails, naming the file, the line and the include, when a source file includes a header
# of a layer above its own. The layers are CMakeLists.txt's NUV_FOLDERS, lowest first;
# the folders that must run without a screen include nothing of the drawing engine.
# Allowed exceptions are the lines of layer_exceptions.txt beside this file.
#   layer_check.py SOURCE_DIR
#   layer_check.py --self-test     checks that the checker still catches what it is for
import re
import sys
import tempfile
from pathlib import Path

# Game logic that runs headless: no drawing, no pointer, no animation, no script runner.
HEADLESS = ["framework", "dynamo", "gamedata", "backend", "webassets"]
DRAWING = ["engine/render", "engine/anim", "engine/ui", "engine/automation"]
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def layer_order(root):
    text = (root / "CMakeLists.txt").read_text()
    match = re.search(r"set\(NUV_FOLDERS\s+([^)]*)\)", text)
    if not match:
        sys.exit("layer_check: no NUV_FOLDERS in CMakeLists.txt")
    return match.group(1).split()


def folder_of(path, folders):
    """The longest folder of the list that holds path, or None."""
    holders = [f for f in folders if path == f or path.startswith(f + "/")]
    return max(holders, key=len) if holders else None


def exceptions(root):
    """(file, include) pairs allowed, each with its reason after a '#'."""
    allowed = set()
    listing = root / "tests" / "style" / "layer_exceptions.txt"
    for number, line in enumerate(listing.read_text().splitlines(), 1):
        entry = line.split("#", 1)[0].split()
        if not entry:
            continue
        if len(entry) != 2 or "#" not in line:
            sys.exit(f"{listing}:{number}: expected 'FILE INCLUDE  # reason'")
        allowed.add(tuple(entry))
    return allowed


def problems(root, folders, allowed):
    for folder in folders:
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in (".cpp", ".h"):
                continue
            name = source.relative_to(root).as_posix()
            own = folder_of(name, folders)
            for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                header = match.group(1)
                target = folder_of(header, folders)
                if target is None or (name, header) in allowed:
                    continue
                if folders.index(target) > folders.index(own):
                    yield (f"{name}:{number}: includes {header}, but {target} is a layer above "
                           f"{own}")
                elif own in HEADLESS and target in DRAWING:
                    yield (f"{name}:{number}: includes {header}, but {own} runs without a "
                           f"screen and {target} draws or reads the pointer")


def self_test():
    """A small tree with one include of each kind; the checker must name exactly the bad ones."""
    cases = [
        # (file, its text, exception lines, problems expected: (file:line, words in the message))
        ("engine/core/A.h", '#include "engine/core/B.h"\n', "", []),
        ("engine/core/A.h", '// x\n#include "framework/F.h"\n', "",
         [("engine/core/A.h:2", "framework is a layer above engine/core")]),
        ("dynamo/D.cpp", '#include "engine/ui/Input.h"\n', "",
         [("dynamo/D.cpp:1", "runs without a screen")]),
        ("dynamo/D.cpp", '#include "engine/ui/Input.h"\n',
         "dynamo/D.cpp engine/ui/Input.h  # a reason\n", []),
        ("app/Main.cpp", '#include "ui/U.h"\n#include <vector>\n#include "other/X.h"\n', "", []),
    ]
    failures = 0
    for number, (name, text, allowed, expected) in enumerate(cases, 1):
        with tempfile.TemporaryDirectory(prefix="layer-check-") as scratch:
            root = Path(scratch)
            (root / "CMakeLists.txt").write_text(
                "set(NUV_FOLDERS\n  engine/core engine/ui framework dynamo ui app)\n")
            (root / "tests" / "style").mkdir(parents=True)
            (root / "tests" / "style" / "layer_exceptions.txt").write_text(allowed)
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
            folders = layer_order(root)
            found = list(problems(root, folders, exceptions(root)))
            ok = len(found) == len(expected) and all(
                line.startswith(where + ":") and words in line
                for line, (where, words) in zip(found, expected))
            if not ok:
                failures += 1
                print(f"layer_check self-test case {number}: expected {expected}, found {found}")
    print("layer_check self-test: " + ("failed" if failures else "every case held"))
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = Path(argv[1] if len(argv) > 1 else ".").resolve()
    folders = layer_order(root)
    found = list(problems(root, folders, exceptions(root)))
    for line in found:
        print(line)
    if found:
        print(f"layer_check: {len(found)} include(s) against the layers "
              "(lowest first: " + " ".join(folders) + "); see layer_exceptions.txt")
        return 1
    print("layer_check: every include points to its own layer or one below")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
