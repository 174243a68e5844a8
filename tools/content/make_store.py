#!/usr/bin/env python3
"""Draws the store the player furnishes and writes its layout.

One section per area (each level's areas on a floor of their own, level 1 at the
bottom, the event level and the campaigns at the top), the closed shutter shown in
a section's place until it opens, one spot per stage with two alternative objects,
the empty-spot outline, the pointer and the guide of the dialogs. The stages are read
from content/gamedata (levels.json and campaigns.json), so a new stage gets its spot
on the next run:

    python3 tools/content/make_store.py [CONTENT_DIR]

Writes CONTENT_DIR/store/store.json and the PNGs under CONTENT_DIR/store/. Flat
SVG drawings in the game's palette and each area's colours, rendered with
rsvg-convert (Debian package librsvg2-bin). A re-run reproduces the files.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

BG = "#F4F6FA"
SURFACE = "#FFFFFF"
BORDER = "#E3E7EF"
TEXT = "#1E2430"
TEXT2 = "#667085"
AMBER = "#F5A524"
GREEN = "#1FA463"
GREY = "#8A94A6"
WOOD = "#C8925A"
WOOD_DARK = "#9A6A3C"
GLASS = "#9CC3F5"

STORE_W, STORE_H = 1440, 1280
SECTION_W, SECTION_H = 480, 320
FLOOR_Y = 236          # where a section's floor starts
ITEM = 112             # the objects' box
SPOT_Y = FLOOR_Y - 40  # spot centres: standing on the floor line


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="0 0 %d %d">%s</svg>' % (w, h, w, h, "".join(body)))


def rect(x, y, w, h, fill, r=0, extra=""):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" %s/>' % (
        x, y, w, h, r, fill, extra)


def circle(cx, cy, r, fill, extra=""):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (cx, cy, r, fill, extra)


def path(d, fill, extra=""):
    return '<path d="%s" fill="%s" %s/>' % (d, fill, extra)


def mix(a, b, t):
    """Colour a moved towards b by t (0..1)."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(ca, cb))


# --- The objects: 112 x 112, standing on the bottom edge ------------------

def shelf(c, k):
    body = [rect(8, 8, 96, 100, WOOD_DARK, 8), rect(14, 14, 84, 88, mix(c, SURFACE, 0.7), 4)]
    for i, y in enumerate((22, 50, 78)):
        body.append(rect(14, y + 20, 84, 6, WOOD_DARK))
        for j in range(3):
            body.append(rect(20 + j * 26, y, 18, 20, c if (i + j + k) % 2 else AMBER, 3))
    return body


def plant(c, k):
    return [rect(38, 76, 36, 32, c, 6), rect(34, 72, 44, 10, mix(c, TEXT, 0.3), 4),
            circle(56, 44, 28, GREEN), circle(36, 56, 18, mix(GREEN, TEXT, 0.2)),
            circle(76, 54, 18, mix(GREEN, SURFACE, 0.2))]


def lamp(c, k):
    return [rect(52, 40, 8, 62, TEXT2), rect(32, 100, 48, 8, TEXT2, 4),
            path("M 30 44 L 82 44 L 70 8 L 42 8 Z", c), circle(56, 50, 6, AMBER)]


def sign(c, k):
    return [rect(50, 56, 12, 52, TEXT2), rect(10, 12, 92, 52, c, 12),
            rect(22, 26, 68, 8, SURFACE, 4), rect(22, 42, 44, 8, SURFACE, 4)]


def counter(c, k):
    return [rect(6, 48, 100, 60, c, 10), rect(2, 40, 108, 14, mix(c, TEXT, 0.35), 6),
            rect(70, 14, 30, 28, TEXT, 4), rect(74, 18, 22, 16, GLASS, 2),
            rect(18, 64, 40, 8, SURFACE, 4)]


def rack(c, k):
    body = [rect(14, 8, 6, 100, TEXT2), rect(92, 8, 6, 100, TEXT2), rect(14, 8, 84, 6, TEXT2)]
    for j in range(4):
        body.append(path("M %d 14 L %d 14 L %d 70 L %d 70 Z" % (24 + j * 18, 38 + j * 18,
                                                                  42 + j * 18, 20 + j * 18),
                         c if j % 2 else mix(c, SURFACE, 0.4)))
    return body


def basket(c, k):
    return [path("M 14 52 L 98 52 L 88 106 L 24 106 Z", c),
            rect(10, 46, 92, 12, mix(c, TEXT, 0.3), 6),
            path("M 30 48 Q 56 4 82 48", "none", 'stroke="%s" stroke-width="6"' % TEXT2),
            rect(30, 66, 52, 6, SURFACE, 3), rect(34, 84, 44, 6, SURFACE, 3)]


def fridge(c, k):
    return [rect(20, 4, 72, 104, mix(c, TEXT, 0.2), 10), rect(26, 10, 60, 92, GLASS, 6),
            rect(30, 36, 52, 4, SURFACE), rect(30, 66, 52, 4, SURFACE),
            rect(34, 18, 12, 16, AMBER, 2), rect(52, 46, 12, 18, c, 2), rect(40, 76, 12, 22, GREEN, 2)]


def table(c, k):
    return [rect(8, 46, 96, 12, c, 6), rect(18, 58, 8, 50, WOOD_DARK), rect(86, 58, 8, 50, WOOD_DARK),
            rect(22, 22, 26, 24, AMBER, 4), rect(56, 30, 34, 16, mix(c, SURFACE, 0.5), 4)]


def bench(c, k):
    return [rect(6, 64, 100, 14, c, 6), rect(6, 36, 100, 12, mix(c, SURFACE, 0.3), 6),
            rect(14, 78, 8, 30, TEXT2), rect(90, 78, 8, 30, TEXT2), rect(14, 48, 6, 16, TEXT2),
            rect(92, 48, 6, 16, TEXT2)]


KINDS = [shelf, plant, lamp, sign, counter, rack, basket, fridge, table, bench]


def item(kind, colour, k):
    return svg(ITEM, ITEM, kind(colour, k))


def outline():
    return svg(ITEM, ITEM, [rect(6, 6, 100, 100, SURFACE, 20,
                                 'fill-opacity="0.35" stroke="%s" stroke-width="4" '
                                 'stroke-dasharray="14 10"' % TEXT2)])


def pointer():
    return svg(64, 80, [path("M 32 78 L 6 34 A 30 30 0 1 1 58 34 Z", AMBER,
                             'stroke="%s" stroke-width="3"' % SURFACE),
                        circle(32, 30, 12, SURFACE)])


def section(primary, secondary):
    body = [rect(0, 0, SECTION_W, FLOOR_Y, mix(secondary, SURFACE, 0.35)),
            rect(0, 0, SECTION_W, 28, primary),
            rect(0, FLOOR_Y, SECTION_W, SECTION_H - FLOOR_Y, mix(primary, BG, 0.8)),
            rect(0, FLOOR_Y, SECTION_W, 6, mix(primary, TEXT, 0.3))]
    for x in range(0, SECTION_W, 60):
        body.append(rect(x, FLOOR_Y + 6, 2, SECTION_H - FLOOR_Y - 6, mix(primary, BG, 0.6)))
    # A window on the back wall.
    body.append(rect(40, 60, 120, 90, SURFACE, 8))
    body.append(rect(48, 68, 104, 74, GLASS, 4))
    return svg(SECTION_W, SECTION_H, body)


def shutter():
    """A section's place before its area is reached: a closed shutter, so the player
    sees where the store will grow."""
    x, y, w, h = 24, 40, SECTION_W - 48, SECTION_H - 56
    body = [rect(0, 0, SECTION_W, SECTION_H, BG), rect(x, y, w, h, BORDER, 12)]
    for k in range(1, 10):
        body.append(rect(x + 8, y + k * h / 10, w - 16, 3, mix(BORDER, TEXT2, 0.35)))
    body.append(rect(x + w / 2 - 30, y + h - 20, 60, 10, TEXT2, 5))
    return svg(SECTION_W, SECTION_H, body)


SKIN = "#F1C7A1"
HAIR = "#3B3340"
GUIDE_W, GUIDE_H = 180, 440


def guide():
    """Lia, who talks to the player in the dialogs, standing with her feet at the bottom."""
    shirt = GREEN
    return svg(GUIDE_W, GUIDE_H, ['<g transform="translate(90,436)">',
        rect(-46, -300, 92, 190, shirt, 40), rect(-40, -120, 32, 120, HAIR, 14),
        rect(8, -120, 32, 120, HAIR, 14), rect(-74, -290, 30, 130, shirt, 15),
        rect(44, -290, 30, 130, shirt, 15), circle(-59, -156, 16, SKIN), circle(59, -156, 16, SKIN),
        rect(-22, -230, 44, 34, SURFACE, 6), circle(0, -352, 58, SKIN),
        path("M -58 -360 Q -56 -418 0 -420 Q 56 -418 58 -360 Q 30 -392 -58 -360 Z", HAIR),
        circle(-20, -352, 7, TEXT), circle(20, -352, 7, TEXT),
        path("M -20 -326 Q 0 -308 20 -326", "none",
             'stroke="%s" stroke-width="6" stroke-linecap="round"' % TEXT), '</g>'])


def render(text, out, tmp):
    src = os.path.join(tmp, os.path.basename(out) + ".svg")
    with open(src, "w", encoding="utf-8") as f:
        f.write(text)
    subprocess.run(["rsvg-convert", "-o", out, src], check=True)


def floors(content):
    """The areas floor by floor: (level index or -1, area dict) rows, bottom first."""
    with open(os.path.join(content, "gamedata", "levels.json"), encoding="utf-8") as f:
        levels = json.load(f)["levels"]
    with open(os.path.join(content, "gamedata", "campaigns.json"), encoding="utf-8") as f:
        campaigns = json.load(f)["campaigns"]
    rows = [[(i, a) for a in lv["areas"]] for i, lv in enumerate(levels[:3])]
    event = [(3, a) for lv in levels[3:] for a in lv["areas"]]
    event += [(3, c["area"]) for c in campaigns]
    rows.append(event)
    return rows


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    if not shutil.which("rsvg-convert"):
        sys.exit("rsvg-convert not found: apt-get install -y librsvg2-bin")
    out = os.path.join(content, "store")
    os.makedirs(os.path.join(out, "items"), exist_ok=True)
    rows = floors(content)
    sections = []
    with tempfile.TemporaryDirectory() as tmp:
        render(shutter(), os.path.join(out, "shutter.png"), tmp)
        render(outline(), os.path.join(out, "spot.png"), tmp)
        render(pointer(), os.path.join(out, "pointer.png"), tmp)
        render(guide(), os.path.join(out, "guide.png"), tmp)
        kind = 0
        for f, row in enumerate(rows):
            if len(row) * SECTION_W > STORE_W:
                sys.exit("floor %d has %d areas: at most %d fit" % (f, len(row), STORE_W // SECTION_W))
            y = STORE_H - (f + 1) * SECTION_H
            for c, (level, area) in enumerate(row):
                picture = "store/area_%s.png" % area["ID"]
                render(section(area["primaryColor"][:7], area["secondaryColor"][:7]),
                       os.path.join(content, picture), tmp)
                stages = area["stages"]
                spots = []
                for i, stage in enumerate(stages):
                    names = []
                    for choice in range(2):
                        draw = KINDS[(kind + choice * 3) % len(KINDS)]
                        colour = area["primaryColor"][:7] if choice == 0 else mix(
                            area["primaryColor"][:7], AMBER, 0.5)
                        name = "store/items/%s_%d.png" % (stage["ID"], choice)
                        render(item(draw, colour, i), os.path.join(content, name), tmp)
                        names.append(name)
                    kind += 1
                    spots.append({"name": stage["ID"],
                                  "at": [round(SECTION_W * (i + 1) / (len(stages) + 1)), SPOT_Y],
                                  "options": names})
                sections.append({"areaID": area["ID"], "level": level, "picture": picture,
                                 "rect": [c * SECTION_W, y, SECTION_W, SECTION_H], "spots": spots})
    layout = {"size": [STORE_W, STORE_H], "shutter": "store/shutter.png",
              "outline": "store/spot.png", "pointer": "store/pointer.png", "spotSize": ITEM,
              # In front of the second floor, above the dialogs' speech box.
              "guide": {"picture": "store/guide.png",
                        "rect": [600 - GUIDE_W // 2, 740 - GUIDE_H, GUIDE_W, GUIDE_H]},
              "sections": sections}
    with open(os.path.join(out, "store.json"), "w", encoding="utf-8") as f:
        json.dump(layout, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
