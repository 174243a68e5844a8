#!/usr/bin/env python3
"""Draws the badge medals and the stage backgrounds of the journey.

    python3 tools/content/make_journey_pictures.py [CONTENT_DIR]

For every badge of CONTENT_DIR/gamedata/badges.json: a round medal, gold rim and
the colour of the area whose stage gives it inside, with a simple icon, as
pictures/<badgeSprite> (96x96) and pictures/<badgeCardTexture> (320x320). For
every stage backgroundID of levels.json and campaigns.json, and for the default
one: a flat store scene as pictures/backgrounds/<id>.png (360x180, shown twice
the size). Rendered with rsvg-convert (Debian package librsvg2-bin); the
drawings are fixed numbers, so a re-run reproduces the files.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

GOLD = "#F5A524"
GOLD_DARK = "#D48A10"
SURFACE = "#FFFFFF"
PAGE = "#F4F6FA"
BORDER = "#E3E7EF"
TEXT = "#1E2430"
PRIMARY = "#2F6FEB"
FONT = "DejaVu Sans"

# One icon per badge id, drawn as a glyph of the bundled font.
ICONS = {
    "selo_recepcao": "\u263A", "selo_seguranca": "\u271A", "selo_caixa": "$",
    "selo_atendimento": "\u2605", "selo_estoque": "\u25A6", "selo_vendas": "10",
    "selo_prevencao": "\u2609", "selo_qualidade": "\u2714", "selo_lideranca": "\u265B",
    "selo_eventos": "\u2691", "selo_pascoa": "\u2740", "selo_natal": "\u2744",
}

# Each background: wall, floor and an accent.
BACKGROUNDS = {
    "bg_default": ("#E8EEF9", "#CBD5E6", PRIMARY),
    "bg_entrada": ("#E3F0FD", "#BBD3EC", "#1E88E5"),
    "bg_estoque": ("#F3ECE2", "#D9C7AE", "#B97F47"),
    "bg_caixa": ("#E6F4E7", "#C1DDC3", "#43A047"),
    "bg_salao": ("#FDF1E4", "#E8D2B8", "#FB8C00"),
    "bg_escritorio": ("#ECE9F6", "#CCC6E3", "#5E35B1"),
    "bg_pascoa": ("#FBEAF2", "#EBC8DA", "#D81B60"),
    "bg_natal": ("#FDE9E7", "#E9C3BF", "#C62828"),
}


def Medal(size, inner, icon):
    c = size / 2
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 100 100">'
        '<circle cx="50" cy="50" r="49" fill="%s"/>'
        '<circle cx="50" cy="50" r="43" fill="%s"/>'
        '<circle cx="50" cy="50" r="35" fill="%s"/>'
        '<path d="M50 8 A42 42 0 0 1 92 50" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="4" fill="none"/>'
        '<text x="50" y="63" font-family="%s" font-size="%d" font-weight="bold" fill="#FFFFFF" '
        'text-anchor="middle">%s</text></svg>' % (
            size, size, GOLD_DARK, GOLD, inner, FONT, 30 if len(icon) < 2 else 26, icon)
    ), c


def Background(wall, floor, accent):
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="360" height="180" viewBox="0 0 360 180">',
        '<rect width="360" height="180" fill="%s"/>' % wall,
        '<rect y="140" width="360" height="40" fill="%s"/>' % floor,
        # Shelves along the wall, a window and a sign in the area's accent.
        '<rect x="18" y="50" width="90" height="90" rx="6" fill="%s" stroke="%s" stroke-width="2"/>' % (SURFACE, BORDER),
        '<rect x="24" y="78" width="78" height="4" fill="%s"/>' % accent,
        '<rect x="24" y="110" width="78" height="4" fill="%s"/>' % accent,
        '<rect x="252" y="50" width="90" height="90" rx="6" fill="%s" stroke="%s" stroke-width="2"/>' % (SURFACE, BORDER),
        '<rect x="258" y="78" width="78" height="4" fill="%s"/>' % accent,
        '<rect x="258" y="110" width="78" height="4" fill="%s"/>' % accent,
        '<rect x="140" y="20" width="80" height="22" rx="11" fill="%s"/>' % accent,
        '<rect x="150" y="56" width="60" height="84" rx="4" fill="%s" fill-opacity="0.35"/>' % accent,
        '</svg>',
    ]
    return "".join(parts)


def Render(svg, png, work):
    os.makedirs(os.path.dirname(png), exist_ok=True)
    path = os.path.join(work, "x.svg")
    with open(path, "w", encoding="utf-8") as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "--format=png", "--output", png, path], check=True)


def AreaColours(content):
    """Badge id -> the primary colour of the area whose stage gives it."""
    colours = {}
    levels = json.load(open(os.path.join(content, "gamedata", "levels.json"), encoding="utf-8"))
    areas = [a for l in levels["levels"] for a in l["areas"]]
    campaigns = json.load(open(os.path.join(content, "gamedata", "campaigns.json"), encoding="utf-8"))
    areas += [c["area"] for c in campaigns["campaigns"]]
    ids = set()
    for a in areas:
        for s in a["stages"]:
            if s.get("badge"):
                colours.setdefault(s["badge"], a["primaryColor"][:7])
            if s.get("backgroundID"):
                ids.add(s["backgroundID"])
    return colours, ids


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else "content"
    if shutil.which("rsvg-convert") is None:
        sys.exit("rsvg-convert not found: apt-get install -y librsvg2-bin")
    badges = json.load(open(os.path.join(content, "gamedata", "badges.json"), encoding="utf-8"))
    colours, backgroundIds = AreaColours(content)
    pictures = os.path.join(content, "pictures")
    with tempfile.TemporaryDirectory() as work:
        for b in badges["badges"]:
            inner = colours.get(b["assetName"], PRIMARY)
            icon = ICONS.get(b["assetName"], "\u2605")
            for name, size in ((b["badgeSprite"], 96), (b["badgeCardTexture"], 320)):
                svg, _ = Medal(size, inner, icon)
                Render(svg, os.path.join(pictures, name), work)
        for bid in sorted(backgroundIds | {"bg_default"}):
            wall, floor, accent = BACKGROUNDS.get(bid, BACKGROUNDS["bg_default"])
            Render(Background(wall, floor, accent),
                   os.path.join(pictures, "backgrounds", bid + ".png"), work)


if __name__ == "__main__":
    main()
