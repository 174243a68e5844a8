#!/usr/bin/env python3
"""Draws the dialog scenes' pictures: the store backdrop (1440x1280, wider than
the screen so the camera can pan across it) and the two speech boxes.

Flat SVG drawings in the game's palette, rendered to PNG with rsvg-convert
(Debian package librsvg2-bin):

    python3 tools/screens/make_backdrops.py [OUT_DIR]

OUT_DIR defaults to content/pictures/backdrops. The drawings are fixed numbers,
so a re-run with the same rsvg-convert reproduces the files.
"""
import os
import shutil
import subprocess
import sys
import tempfile

BG = "#F4F6FA"
SURFACE = "#FFFFFF"
BORDER = "#E3E7EF"
TEXT = "#1E2430"
PRIMARY = "#2F6FEB"
PRIMARY_DARK = "#2458BF"
AMBER = "#F5A524"
GREEN = "#1FA463"
RED = "#E0453A"
GREY = "#8A94A6"
SKIN = "#F1C7A1"
HAIR = "#3B3340"
WOOD = "#D9A066"
WOOD_DARK = "#B97F47"
WALL = "#DCE6F5"
FLOOR = "#C9D3E3"
FLOOR_LINE = "#B8C4DA"


def shelf(x, y, w, h, seed):
    """A shelf unit with three boards of products in the palette."""
    colours = [PRIMARY, AMBER, GREEN, RED, GREY, PRIMARY_DARK]
    out = [f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="12" fill="{WOOD_DARK}"/>',
           f'<rect x="{x + 12}" y="{y + 12}" width="{w - 24}" height="{h - 24}" rx="6" fill="{WOOD}"/>']
    boards = 3
    inner = (h - 24) / boards
    for b in range(boards):
        by = y + 12 + inner * (b + 1) - 14
        out.append(f'<rect x="{x + 12}" y="{by:.0f}" width="{w - 24}" height="14" fill="{WOOD_DARK}"/>')
        px = x + 24
        i = 0
        while px + 40 < x + w - 24:
            c = colours[(seed + b * 2 + i) % len(colours)]
            ph = 60 + ((seed * 7 + i * 13 + b * 5) % 4) * 14
            pw = 40 + ((seed + i) % 3) * 8
            out.append(f'<rect x="{px:.0f}" y="{by - ph:.0f}" width="{pw}" height="{ph}" rx="6" fill="{c}"/>')
            out.append(f'<rect x="{px + 8:.0f}" y="{by - ph + 14:.0f}" width="{pw - 16}" height="12" rx="4" fill="{SURFACE}" opacity="0.85"/>')
            px += pw + 12
            i += 1
    return "\n".join(out)


def person(x, y, shirt, scale=1.0):
    """A friendly staff member standing with feet at (x, y)."""
    s = scale
    return f'''<g transform="translate({x},{y}) scale({s})">
  <rect x="-46" y="-300" width="92" height="190" rx="40" fill="{shirt}"/>
  <rect x="-40" y="-120" width="32" height="120" rx="14" fill="{HAIR}"/>
  <rect x="8" y="-120" width="32" height="120" rx="14" fill="{HAIR}"/>
  <rect x="-74" y="-290" width="30" height="130" rx="15" fill="{shirt}"/>
  <rect x="44" y="-290" width="30" height="130" rx="15" fill="{shirt}"/>
  <circle cx="-59" cy="-156" r="16" fill="{SKIN}"/>
  <circle cx="59" cy="-156" r="16" fill="{SKIN}"/>
  <rect x="-22" y="-230" width="44" height="34" rx="6" fill="{SURFACE}"/>
  <circle cx="0" cy="-352" r="58" fill="{SKIN}"/>
  <path d="M -58 -360 Q -56 -418 0 -420 Q 56 -418 58 -360 Q 30 -392 -58 -360 Z" fill="{HAIR}"/>
  <circle cx="-20" cy="-352" r="7" fill="{TEXT}"/>
  <circle cx="20" cy="-352" r="7" fill="{TEXT}"/>
  <path d="M -20 -326 Q 0 -308 20 -326" stroke="{TEXT}" stroke-width="6" fill="none" stroke-linecap="round"/>
</g>'''


def store():
    w, h = 1440, 1280
    floor_y = 820
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">',
             f'<rect width="{w}" height="{h}" fill="{WALL}"/>',
             # A band of brand colour along the top of the wall, with the store's sign.
             f'<rect y="0" width="{w}" height="120" fill="{PRIMARY}"/>',
             f'<rect x="560" y="28" width="320" height="64" rx="32" fill="{SURFACE}"/>',
             f'<text x="720" y="72" font-family="DejaVu Sans" font-weight="bold" font-size="36" text-anchor="middle" fill="{PRIMARY}">NUV LOJA</text>',
             f'<rect y="{floor_y}" width="{w}" height="{h - floor_y}" fill="{FLOOR}"/>']
    for i in range(0, w, 120):
        parts.append(f'<line x1="{i}" y1="{floor_y}" x2="{i - 200}" y2="{h}" stroke="{FLOOR_LINE}" stroke-width="3"/>')
    for y in (900, 1010, 1150):
        parts.append(f'<line x1="0" y1="{y}" x2="{w}" y2="{y}" stroke="{FLOOR_LINE}" stroke-width="3"/>')
    # Entrance with glass doors at the left.
    parts.append(f'<rect x="40" y="300" width="300" height="520" rx="16" fill="{PRIMARY_DARK}"/>')
    parts.append(f'<rect x="60" y="320" width="124" height="500" fill="#9CC3F5"/>')
    parts.append(f'<rect x="196" y="320" width="124" height="500" fill="#9CC3F5"/>')
    parts.append(f'<rect x="84" y="360" width="16" height="240" rx="8" fill="{SURFACE}" opacity="0.6"/>')
    parts.append(f'<rect x="220" y="360" width="16" height="240" rx="8" fill="{SURFACE}" opacity="0.6"/>')
    # Shelves along the back wall.
    parts.append(shelf(400, 260, 300, 560, 1))
    parts.append(shelf(730, 260, 300, 560, 4))
    # The checkout counter at the right.
    parts.append(f'<rect x="1080" y="600" width="320" height="220" rx="16" fill="{GREY}"/>')
    parts.append(f'<rect x="1080" y="580" width="320" height="40" rx="12" fill="{TEXT}"/>')
    parts.append(f'<rect x="1300" y="470" width="80" height="110" rx="10" fill="{TEXT}"/>')
    parts.append(f'<rect x="1310" y="482" width="60" height="60" rx="6" fill="#9CC3F5"/>')
    parts.append(f'<circle cx="1180" cy="700" r="36" fill="{AMBER}"/>')
    parts.append(f'<text x="1180" y="714" font-family="DejaVu Sans" font-weight="bold" font-size="40" text-anchor="middle" fill="{SURFACE}">$</text>')
    # A plant and a basket stack for warmth.
    parts.append(f'<rect x="1040" y="740" width="40" height="80" rx="8" fill="{WOOD_DARK}"/>')
    parts.append(f'<circle cx="1060" cy="710" r="48" fill="{GREEN}"/>')
    parts.append(f'<rect x="360" y="760" width="90" height="60" rx="10" fill="{RED}"/>')
    parts.append(f'<rect x="360" y="730" width="90" height="20" rx="8" fill="{RED}"/>')
    # The guide who talks to the player, and a colleague at the checkout.
    parts.append(person(600, 1000, GREEN, 1.25))
    parts.append(person(1240, 960, PRIMARY, 1.0))
    parts.append('</svg>')
    return "\n".join(parts)


def speech(tail_left):
    w, h = 656, 360
    tail = (f'<path d="M 80 300 L 60 356 L 150 300 Z" fill="{SURFACE}" stroke="{BORDER}" stroke-width="4" stroke-linejoin="round"/>'
            if tail_left else
            f'<path d="M 576 300 L 596 356 L 506 300 Z" fill="{SURFACE}" stroke="{BORDER}" stroke-width="4" stroke-linejoin="round"/>')
    cover = (f'<rect x="76" y="290" width="80" height="12" fill="{SURFACE}"/>' if tail_left else
             f'<rect x="500" y="290" width="80" height="12" fill="{SURFACE}"/>')
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
<rect x="2" y="2" width="{w - 4}" height="300" rx="24" fill="{SURFACE}" stroke="{BORDER}" stroke-width="4"/>
{tail}
{cover}
<rect x="2" y="2" width="{w - 4}" height="16" rx="8" fill="{PRIMARY if tail_left else AMBER}"/>
</svg>'''


def render(svg, path, tmp):
    src = os.path.join(tmp, os.path.basename(path) + ".svg")
    with open(src, "w", encoding="utf-8") as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "-o", path, src], check=True)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "content", "pictures", "backdrops")
    if not shutil.which("rsvg-convert"):
        sys.exit("rsvg-convert not found: apt-get install -y librsvg2-bin")
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        render(store(), os.path.join(out, "store.png"), tmp)
        render(speech(True), os.path.join(out, "speech_guide.png"), tmp)
        render(speech(False), os.path.join(out, "speech_player.png"), tmp)


if __name__ == "__main__":
    main()
