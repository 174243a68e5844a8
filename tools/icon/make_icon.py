#!/usr/bin/env python3
"""Draws the application icon in the usual sizes, for the desktop entry.

    python3 tools/icon/make_icon.py [OUT_DIR]

OUT_DIR defaults to content/icons; writes nuvquiz-SIZE.png for 48, 64, 128 and
256 pixels and nuvquiz.svg. Needs rsvg-convert (Debian: librsvg2-bin).
"""
import os
import subprocess
import sys

SIZES = [48, 64, 128, 256]

# A blue tile (the primary action colour) with a gold medal and a white check:
# learning that is recognised, in the game's palette.
SVG = """<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <rect x="8" y="8" width="240" height="240" rx="56" fill="#2F6FEB"/>
  <rect x="8" y="132" width="240" height="116" rx="56" fill="#2458BF"/>
  <rect x="8" y="132" width="240" height="40" fill="#2458BF"/>
  <circle cx="128" cy="124" r="76" fill="#F5A524"/>
  <circle cx="128" cy="124" r="60" fill="#FFFFFF" fill-opacity="0.18"/>
  <path d="M92 126 L118 152 L166 100" fill="none" stroke="#FFFFFF" stroke-width="22"
        stroke-linecap="round" stroke-linejoin="round"/>
</svg>
"""


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("content", "icons")
    os.makedirs(out, exist_ok=True)
    svg_path = os.path.join(out, "nuvquiz.svg")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(SVG)
    for size in SIZES:
        png = os.path.join(out, "nuvquiz-%d.png" % size)
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", png, svg_path],
                       check=True)
    print("wrote %d icons to %s" % (len(SIZES), out))


if __name__ == "__main__":
    main()
