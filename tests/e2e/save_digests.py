#!/usr/bin/env python3
# The save digests of one run's log: the last save it queued must be the last one the
# store confirmed, and a start after a run that itself began from a restored save must
# restore the save that run queued last.
#   save_digests.py NAME LOG [BEFORE_LOG]   exits 1 with one line when a check fails
import sys
from pathlib import Path


def lines_after(text, marker):
    """The rest of every log line holding marker, in order."""
    return [line.split(marker, 1)[1].strip() for line in text.splitlines() if marker in line]


def last_save_of_restored_run(text):
    """The save a run queued last, when that run began from a restored save (only such a
    save restores to the same bytes: a new player's first save gains what a restored
    player has); None otherwise."""
    queued = lines_after(text, "Player save queued: ")
    return queued[-1] if queued and lines_after(text, "Player save restored: ") else None


def check(name, text, before_text=None):
    """What is wrong with the run named name (its log text), or None."""
    if before_text is not None:
        before = last_save_of_restored_run(before_text)
        restored = lines_after(text, "Player save restored: ")
        if before and restored and restored[0] != before:
            return f"{name} restored the save {restored[0]}, but the run before wrote {before} last"
    queued = lines_after(text, "Player save queued: ")
    written = lines_after(text, "Player save written: ")
    # Without faults the last save made reaches the store before the exit.
    if queued and (not written or written[-1] != queued[-1]):
        return (f"{name} queued the save {queued[-1]} last, but the store confirmed "
                f"{written[-1] if written else 'none'}")
    return None


def main(argv):
    if len(argv) not in (3, 4):
        print("usage: save_digests.py NAME LOG [BEFORE_LOG]", file=sys.stderr)
        return 2
    read = lambda p: Path(p).read_text(errors="replace")
    problem = check(argv[1], read(argv[2]), read(argv[3]) if len(argv) == 4 else None)
    if problem:
        print(f"save_digests: {problem}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
