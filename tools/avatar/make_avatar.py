#!/usr/bin/env python3
"""Draws the avatar parts of the two characters as layered PNG files.

Every part is painted in neutral greys: the game multiplies each part by the
colour chosen in its palette, so light grey takes the colour and the darker greys
become its shading. The face is drawn in its own colours and never tinted.

    python3 tools/avatar/make_avatar.py [OUT_DIR] [--preview]

OUT_DIR defaults to content/avatar. Needs rsvg-convert (Debian: librsvg2-bin).
--preview also writes preview_woman.png and preview_man.png, dressed with
palette colours through the same multiply the game uses.
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

W, H = 256, 384
BASE = "#EEEEEE"    # takes the tint
SHADE = "#C4C4C4"   # shading under the tint
DEEP = "#9A9A9A"    # folds and outlines
LINE = "#7A7A7A"

# Draw order, back to front.
LAYERS = ["hair_back", "skin", "bottom", "top", "shoes", "face", "hair_front", "accessory"]


def svg(body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
            f'viewBox="0 0 {W} {H}">{body}</svg>')


def skin(man):
    shoulders = 54 if man else 46
    return (
        # legs, arms and hands sit behind the clothes
        f'<rect x="100" y="270" width="24" height="88" rx="10" fill="{BASE}"/>'
        f'<rect x="132" y="270" width="24" height="88" rx="10" fill="{BASE}"/>'
        f'<rect x="{128 - shoulders - 14}" y="186" width="22" height="86" rx="11" fill="{BASE}"/>'
        f'<rect x="{128 + shoulders - 8}" y="186" width="22" height="86" rx="11" fill="{BASE}"/>'
        f'<circle cx="{128 - shoulders - 3}" cy="276" r="13" fill="{BASE}"/>'
        f'<circle cx="{128 + shoulders + 3}" cy="276" r="13" fill="{BASE}"/>'
        f'<rect x="114" y="150" width="28" height="34" rx="8" fill="{SHADE}"/>'
        # ears and head
        f'<ellipse cx="66" cy="112" rx="12" ry="16" fill="{SHADE}"/>'
        f'<ellipse cx="190" cy="112" rx="12" ry="16" fill="{SHADE}"/>'
        f'<ellipse cx="128" cy="104" rx="62" ry="{60 if man else 58}" fill="{BASE}"/>'
    )


def face(man):
    brow = 4 if man else 3
    return (
        f'<ellipse cx="104" cy="108" rx="9" ry="11" fill="#2B2B36"/>'
        f'<ellipse cx="152" cy="108" rx="9" ry="11" fill="#2B2B36"/>'
        f'<circle cx="107" cy="104" r="3.5" fill="#FFFFFF"/>'
        f'<circle cx="155" cy="104" r="3.5" fill="#FFFFFF"/>'
        f'<path d="M92 88 Q104 {81 if man else 80} 116 88" stroke="#4A3A30" stroke-width="{brow}" '
        f'fill="none" stroke-linecap="round"/>'
        f'<path d="M140 88 Q152 {81 if man else 80} 164 88" stroke="#4A3A30" stroke-width="{brow}" '
        f'fill="none" stroke-linecap="round"/>'
        f'<ellipse cx="88" cy="130" rx="11" ry="7" fill="#F28B8B" opacity="0.45"/>'
        f'<ellipse cx="168" cy="130" rx="11" ry="7" fill="#F28B8B" opacity="0.45"/>'
        f'<path d="M110 134 Q128 150 146 134" stroke="#8C3B3B" stroke-width="5" fill="none" '
        f'stroke-linecap="round"/>'
        + ('' if man else
           '<path d="M95 100 L90 96 M161 100 L166 96" stroke="#2B2B36" stroke-width="3" '
           'stroke-linecap="round"/>')
    )


def torso(man, kind):
    w = 54 if man else 46
    left, right = 128 - w, 128 + w
    if kind == "tshirt":
        return (
            f'<path d="M{left} 196 Q{left} 176 {left + 22} 172 L{right - 22} 172 Q{right} 176 '
            f'{right} 196 L{right + 12} 226 L{right - 4} 234 L{right - 8} 290 L{left + 8} 290 '
            f'L{left + 4} 234 L{left - 12} 226 Z" fill="{BASE}"/>'
            f'<path d="M112 172 Q128 188 144 172" fill="{SHADE}"/>'
            f'<path d="M{left + 8} 282 L{right - 8} 282" stroke="{SHADE}" stroke-width="6"/>'
        )
    if kind == "shirt":
        return (
            f'<path d="M{left} 196 Q{left} 176 {left + 22} 172 L{right - 22} 172 Q{right} 176 '
            f'{right} 196 L{right + 10} 262 L{right - 6} 266 L{right - 8} 292 L{left + 8} 292 '
            f'L{left + 6} 266 L{left - 10} 262 Z" fill="{BASE}"/>'
            f'<path d="M110 172 L128 196 L146 172 L138 168 L128 180 L118 168 Z" fill="{SHADE}"/>'
            f'<line x1="128" y1="196" x2="128" y2="290" stroke="{DEEP}" stroke-width="2"/>'
            + ''.join(f'<circle cx="128" cy="{y}" r="3" fill="{DEEP}"/>' for y in (212, 236, 260))
        )
    # apron over a plain top: the store uniform
    return (
        f'<path d="M{left} 196 Q{left} 176 {left + 22} 172 L{right - 22} 172 Q{right} 176 '
        f'{right} 196 L{right + 12} 226 L{right - 4} 234 L{right - 8} 290 L{left + 8} 290 '
        f'L{left + 4} 234 L{left - 12} 226 Z" fill="{SHADE}"/>'
        f'<path d="M104 184 L152 184 L{right - 4} 300 L{left + 4} 300 Z" fill="{BASE}"/>'
        f'<rect x="112" y="232" width="32" height="22" rx="4" fill="{SHADE}"/>'
        f'<path d="M104 184 L114 172 M152 184 L142 172" stroke="{BASE}" stroke-width="6"/>'
    )


def bottom(man, kind):
    if kind == "skirt":
        return (f'<path d="M94 280 L162 280 L176 330 Q128 342 80 330 Z" fill="{BASE}"/>'
                f'<path d="M110 286 L104 330 M146 286 L152 330" stroke="{SHADE}" stroke-width="3"/>')
    if kind == "shorts":
        return (f'<path d="M96 280 L160 280 L162 318 L132 318 L128 300 L124 318 L94 318 Z" '
                f'fill="{BASE}"/>')
    return (f'<path d="M96 280 L160 280 L160 352 L134 352 L128 304 L122 352 L96 352 Z" '
            f'fill="{BASE}"/><path d="M128 288 L128 304" stroke="{SHADE}" stroke-width="3"/>')


def shoes(kind):
    if kind == "boots":
        return (f'<path d="M96 334 L124 334 L126 370 L86 370 Q86 356 96 352 Z" fill="{BASE}"/>'
                f'<path d="M132 334 L160 334 L160 352 Q170 356 170 370 L130 370 Z" fill="{BASE}"/>'
                f'<rect x="86" y="366" width="40" height="6" fill="{DEEP}"/>'
                f'<rect x="130" y="366" width="40" height="6" fill="{DEEP}"/>')
    return (f'<path d="M98 352 L124 352 L126 370 L86 370 Q86 358 98 352 Z" fill="{BASE}"/>'
            f'<path d="M132 352 L158 352 Q170 358 170 370 L130 370 Z" fill="{BASE}"/>'
            f'<rect x="86" y="366" width="40" height="6" rx="3" fill="{SHADE}"/>'
            f'<rect x="130" y="366" width="40" height="6" rx="3" fill="{SHADE}"/>')


def hair(kind, layer):
    if kind == "long":
        if layer == "hair_back":
            return f'<path d="M62 104 Q60 36 128 36 Q196 36 194 104 L200 210 Q128 226 56 210 Z" fill="{SHADE}"/>'
        return (f'<path d="M64 108 Q62 38 128 38 Q194 38 192 108 Q176 64 138 62 Q118 80 78 84 '
                f'Q68 92 64 108 Z" fill="{BASE}"/>')
    if kind == "bun":
        if layer == "hair_back":
            return f'<circle cx="128" cy="34" r="26" fill="{BASE}"/><circle cx="128" cy="34" r="14" fill="{SHADE}" opacity="0.5"/>'
        return (f'<path d="M66 104 Q64 42 128 42 Q192 42 190 104 Q180 70 128 66 Q76 70 66 104 Z" '
                f'fill="{BASE}"/>')
    if kind == "curly":
        if layer == "hair_back":
            return ""
        return ''.join(f'<circle cx="{x}" cy="{y}" r="17" fill="{BASE}"/>'
                       for x, y in ((76, 80), (96, 56), (124, 46), (152, 50), (176, 66), (186, 92),
                                    (70, 104)))
    if kind == "short":
        if layer == "hair_back":
            return ""
        return (f'<path d="M66 100 Q62 40 128 40 Q194 40 190 100 Q186 74 162 68 Q128 80 96 66 '
                f'Q72 74 66 100 Z" fill="{BASE}"/>')
    return ""  # bald


def accessory(kind):
    if kind == "glasses":
        return (f'<circle cx="104" cy="108" r="17" fill="none" stroke="{BASE}" stroke-width="5"/>'
                f'<circle cx="152" cy="108" r="17" fill="none" stroke="{BASE}" stroke-width="5"/>'
                f'<path d="M121 106 L135 106" stroke="{BASE}" stroke-width="5"/>')
    if kind == "cap":
        return (f'<path d="M64 82 Q66 30 128 30 Q190 30 192 82 Z" fill="{BASE}"/>'
                f'<path d="M128 76 Q176 72 214 86 Q180 92 128 86 Z" fill="{SHADE}"/>')
    if kind == "badge":
        return (f'<rect x="146" y="204" width="26" height="16" rx="3" fill="{BASE}"/>'
                f'<rect x="150" y="209" width="18" height="3" fill="{DEEP}"/>')
    return ""


def alpha_bounds(png_path):
    """Bounds (x0, y0, x1, y1) of the visible pixels of an 8-bit RGBA PNG."""
    with open(png_path, "rb") as f:
        data = f.read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length = struct.unpack(">I", data[pos:pos + 4])[0]
        kind = data[pos + 4:pos + 8]
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            if depth != 8 or colour != 6:
                return 0, 0, W, H
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    prev = bytearray(stride)
    x0, y0, x1, y1 = width, height, -1, -1
    at = 0
    for y in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = prev[i]
            corner = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 255
        for x in range(width):
            if line[x * 4 + 3] > 8:
                x0, x1 = min(x0, x), max(x1, x)
                y0, y1 = min(y0, y), max(y1, y)
        prev = line
    if x1 < 0:
        return 0, 0, W, H
    return x0, y0, x1 + 1, y1 + 1


def icon_svg(body, bounds):
    # The item alone, cut to its own bounds with a margin, on a transparent square.
    x0, y0, x1, y1 = bounds
    side = max(x1 - x0, y1 - y0) + 16
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" '
            f'viewBox="{cx - side / 2} {cy - side / 2} {side} {side}">{body}</svg>')


PALETTES = {
    "skin": ["#FFE0C7", "#F5C6A0", "#E0A47A", "#C68157", "#9C5E3C", "#6E3F26"],
    "hair": ["#2B1D14", "#5A3A22", "#8C5A2B", "#D8A85B", "#B5452E", "#5C5C66", "#3B5BA5"],
    "clothes": ["#2F6FEB", "#1FA463", "#E0453A", "#F5A524", "#7A4FD1", "#FFFFFF", "#3A3F4B"],
    "shoes": ["#3A3F4B", "#FFFFFF", "#8C5A2B", "#E0453A"],
}


def character(man):
    hairs = ["short", "curly", "bald"] if man else ["long", "bun", "short", "curly"]
    tops = ["tshirt", "shirt", "apron"]
    bottoms = ["trousers", "shorts"] if man else ["skirt", "trousers", "shorts"]
    groups = [
        {"name": "Skin", "colorOnly": True, "palette": "skin", "defaultColor": 1,
         "layers": {"skin": "skin"}},
        {"name": "Hair", "palette": "hair", "defaultColor": 0 if man else 1,
         "items": [{"name": h.capitalize(), "parts": {k: f"hair_{h}_{k}" for k in
                    ("hair_back", "hair_front") if hair(h, k)}} for h in hairs]},
        {"name": "Top", "palette": "clothes", "defaultColor": 0,
         "items": [{"name": t.capitalize(), "parts": {"top": f"top_{t}"}} for t in tops]},
        {"name": "Bottom", "palette": "clothes", "defaultColor": 6,
         "items": [{"name": b.capitalize(), "parts": {"bottom": f"bottom_{b}"}} for b in bottoms]},
        {"name": "Shoes", "palette": "shoes", "defaultColor": 0,
         "items": [{"name": s.capitalize(), "parts": {"shoes": f"shoes_{s}"}}
                   for s in ("sneakers", "boots")]},
        {"name": "Accessory", "palette": "clothes", "defaultColor": 3,
         "items": [{"name": "None", "parts": {}, "noPalette": True}] +
                  [{"name": a.capitalize(), "parts": {"accessory": f"acc_{a}"}}
                   for a in ("glasses", "cap", "badge")]},
    ]
    return groups


def parts(man):
    out = {"skin": skin(man), "face": face(man)}
    for h in ("long", "bun", "short", "curly"):
        for k in ("hair_back", "hair_front"):
            if hair(h, k):
                out[f"hair_{h}_{k}"] = hair(h, k)
    for t in ("tshirt", "shirt", "apron"):
        out[f"top_{t}"] = torso(man, t)
    for b in ("skirt", "trousers", "shorts"):
        out[f"bottom_{b}"] = bottom(man, b)
    for s in ("sneakers", "boots"):
        out[f"shoes_{s}"] = shoes(s)
    for a in ("glasses", "cap", "badge"):
        out[f"acc_{a}"] = accessory(a)
    return out


def render(svg_text, png_path, tmp):
    src = os.path.join(tmp, "part.svg")
    with open(src, "w") as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "-o", png_path, src], check=True)


def tint_filter(fid, hex_colour):
    r, g, b = (int(hex_colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return (f'<filter id="{fid}"><feColorMatrix type="matrix" values="{r} 0 0 0 0 0 {g} 0 0 0 '
            f'0 0 {b} 0 0 0 0 0 1 0"/></filter>')


def preview(man, drawn, groups, choice, png_path, tmp):
    # The same multiply tint the game applies, so the preview shows the real look.
    stack = {layer: [] for layer in LAYERS}
    defs = []
    stack["face"].append(("face", None))
    for g, pick in zip(groups, choice):
        item_index, colour = pick
        tint = PALETTES[g["palette"]][colour]
        if g.get("colorOnly"):
            for layer, part in g["layers"].items():
                stack[layer].append((part, tint))
            continue
        item = g["items"][item_index]
        for layer, part in item["parts"].items():
            stack[layer].append((part, tint))
    body = '<rect width="100%" height="100%" fill="#F4F6FA"/>'
    n = 0
    for layer in LAYERS:
        for part, tint in stack[layer]:
            if tint:
                defs.append(tint_filter(f"t{n}", tint))
                body += f'<g filter="url(#t{n})">{drawn[part]}</g>'
                n += 1
            else:
                body += drawn[part]
    render(svg(f'<defs>{"".join(defs)}</defs>{body}'), png_path, tmp)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    out_dir = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..",
                                                "content", "avatar")
    if not shutil.which("rsvg-convert"):
        sys.exit("rsvg-convert is missing: apt-get install librsvg2-bin")
    os.makedirs(out_dir, exist_ok=True)
    options = {"layers": LAYERS, "size": [W, H], "palettes": PALETTES, "characters": {}}
    with tempfile.TemporaryDirectory() as tmp:
        for name, man in (("woman", False), ("man", True)):
            drawn = parts(man)
            folder = os.path.join(out_dir, name)
            os.makedirs(folder, exist_ok=True)
            for part, body in drawn.items():
                png = os.path.join(folder, part + ".png")
                render(svg(body), png, tmp)
                render(icon_svg(body, alpha_bounds(png)), os.path.join(folder, "icon_" + part + ".png"),
                       tmp)
            groups = character(man)
            options["characters"][name] = groups
            if "--preview" in sys.argv:
                choice = ([(0, 1), (0, 3), (2, 0), (1, 6), (0, 0), (3, 3)] if man else
                          [(0, 2), (0, 1), (0, 1), (0, 6), (1, 2), (1, 0)])
                preview(man, drawn, groups, choice,
                        os.path.join(out_dir, f"preview_{name}.png"), tmp)
    with open(os.path.join(out_dir, "avatar.json"), "w") as f:
        json.dump(options, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
