#!/usr/bin/env python3
"""Draws the question pictures (640x360) and the picture cards (320x320).

Each picture is a small flat SVG drawing in the game's palette, rendered to PNG
with rsvg-convert (Debian package librsvg2-bin):

    python3 tools/content/make_pictures.py [OUT_DIR] [--keep-svg]

OUT_DIR defaults to content/pictures. The drawings are plain functions of
fixed numbers, so a re-run with the same rsvg-convert reproduces the files.
"""
import os
import shutil
import subprocess
import sys
import tempfile

# Palette of the game's look.
BG = "#F4F6FA"
SURFACE = "#FFFFFF"
BORDER = "#E3E7EF"
TEXT = "#1E2430"
TEXT2 = "#667085"
PRIMARY = "#2F6FEB"
PRIMARY_DARK = "#2458BF"
PRIMARY_LIGHT = "#B8C4DA"
AMBER = "#F5A524"
GREEN = "#1FA463"
RED = "#E0453A"
GREY = "#8A94A6"
# A few neutral tones for people, cardboard and wood.
SKIN = "#F1C7A1"
SKIN2 = "#C98E62"
HAIR = "#3B3340"
CARDBOARD = "#D9A066"
CARDBOARD_DARK = "#B97F47"
WATER = "#9CC3F5"
CHOCOLATE = "#7A4A2E"

FONT = "DejaVu Sans"

# --- Shapes ---------------------------------------------------------------


def Rect(x, y, w, h, fill, r=0, stroke=None, sw=0, extra=""):
    s = ' stroke="%s" stroke-width="%g"' % (stroke, sw) if stroke else ""
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"%s %s/>' % (
        x, y, w, h, r, fill, s, extra)


def Circle(cx, cy, r, fill, stroke=None, sw=0):
    s = ' stroke="%s" stroke-width="%g"' % (stroke, sw) if stroke else ""
    return '<circle cx="%g" cy="%g" r="%g" fill="%s"%s/>' % (cx, cy, r, fill, s)


def Ellipse(cx, cy, rx, ry, fill, extra=""):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s/>' % (cx, cy, rx, ry, fill, extra)


def Path(d, fill="none", stroke=None, sw=0, extra=""):
    s = ' stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"' % (
        stroke, sw) if stroke else ""
    return '<path d="%s" fill="%s"%s %s/>' % (d, fill, s, extra)


def Line(x1, y1, x2, y2, stroke, sw):
    return '<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (
        x1, y1, x2, y2, stroke, sw)


def Text(x, y, text, size, fill=TEXT, weight="bold", anchor="middle"):
    return '<text x="%g" y="%g" font-family="%s" font-size="%g" font-weight="%s" fill="%s" text-anchor="%s">%s</text>' % (
        x, y, FONT, size, weight, fill, anchor, text)


def Group(parts, transform=""):
    return '<g transform="%s">%s</g>' % (transform, "".join(parts))


# --- Things ---------------------------------------------------------------


def Person(x, y, s=1.0, shirt=PRIMARY, skin=SKIN, mood="smile", arm="down", apron=None):
    """A friendly figure standing with its feet at (x, y)."""
    p = []
    p.append(Rect(-22, -70, 18, 70, TEXT, 8))  # legs
    p.append(Rect(4, -70, 18, 70, TEXT, 8))
    p.append(Rect(-34, -150, 68, 90, shirt, 24))  # body
    if apron:
        p.append(Rect(-24, -128, 48, 72, apron, 10))
    if arm == "up":
        p.append(Path("M26 -140 L58 -200", stroke=shirt, sw=16))
        p.append(Circle(60, -204, 10, skin))
    elif arm == "point":
        p.append(Path("M26 -138 L72 -150", stroke=shirt, sw=16))
        p.append(Circle(78, -151, 9, skin))
    else:
        p.append(Path("M28 -138 L36 -86", stroke=shirt, sw=16))
        p.append(Circle(37, -80, 9, skin))
    p.append(Path("M-28 -138 L-36 -86", stroke=shirt, sw=16))
    p.append(Circle(-37, -80, 9, skin))
    p.append(Circle(0, -180, 30, skin))  # head
    p.append(Path("M-30 -186 Q-28 -216 0 -214 Q28 -216 30 -186 Q18 -200 0 -200 Q-18 -200 -30 -186 Z", HAIR))
    p.append(Circle(-10, -182, 3.5, TEXT))
    p.append(Circle(10, -182, 3.5, TEXT))
    if mood == "smile":
        p.append(Path("M-10 -168 Q0 -158 10 -168", stroke=TEXT, sw=3.5))
    elif mood == "angry":
        p.append(Path("M-10 -162 Q0 -170 10 -162", stroke=TEXT, sw=3.5))
        p.append(Line(-17, -192, -5, -188, TEXT, 3.5))
        p.append(Line(17, -192, 5, -188, TEXT, 3.5))
    elif mood == "doubt":
        p.append(Line(-8, -165, 8, -167, TEXT, 3.5))
    return Group(p, "translate(%g %g) scale(%g)" % (x, y, s))


def Box(x, y, w, h, fill=CARDBOARD, tape=True):
    p = [Rect(x, y, w, h, fill, 6), Rect(x, y, w, h * 0.18, CARDBOARD_DARK, 6)]
    if tape:
        p.append(Rect(x + w / 2 - 8, y, 16, h * 0.45, "#EBC796", 2))
    return "".join(p)


def Shelf(x, y, w, h, shelves=3, color=SURFACE):
    p = [Rect(x, y, w, h, color, 10, BORDER, 4)]
    for i in range(1, shelves + 1):
        sy = y + h * i / (shelves + 1)
        p.append(Rect(x + 6, sy, w - 12, 8, PRIMARY_LIGHT, 3))
    return "".join(p)


def Extinguisher(x, y, s=1.0):
    p = [Rect(-20, -90, 40, 90, RED, 14), Rect(-12, -104, 24, 16, TEXT, 4),
         Path("M12 -100 Q34 -100 30 -60", stroke=TEXT, sw=6), Rect(-14, -62, 28, 24, SURFACE, 4),
         Rect(-8, -56, 16, 4, RED, 2)]
    return Group(p, "translate(%g %g) scale(%g)" % (x, y, s))


def WetSign(x, y, s=1.0):
    p = [Path("M-34 0 L-8 -110 L8 -110 L34 0 Z", AMBER), Path("M-34 0 L-8 -110", stroke="#D48A10", sw=4),
         Path("M0 -86 L18 -52 L-18 -52 Z", SURFACE), Text(0, -56, "!", 26, TEXT)]
    return Group(p, "translate(%g %g) scale(%g)" % (x, y, s))


def Floor(w, h, y, color="#E8ECF3"):
    return Rect(0, y, w, h - y, color)


def Product(x, y, w, h, fill, label=SURFACE, cap=None):
    p = [Rect(x, y, w, h, fill, 6), Rect(x + 5, y + h * 0.35, w - 10, h * 0.3, label, 3)]
    if cap:
        p.append(Rect(x + w * 0.3, y - 10, w * 0.4, 12, cap, 3))
    return "".join(p)


def Bottle(x, y, s=1.0, body=PRIMARY, cap=RED):
    p = [Rect(-18, -80, 36, 80, body, 12), Rect(-9, -98, 18, 20, body, 4), Rect(-10, -108, 20, 12, cap, 3),
         Rect(-12, -58, 24, 28, SURFACE, 4), Path("M-6 -44 L0 -52 L6 -44 L0 -36 Z", RED)]
    return Group(p, "translate(%g %g) scale(%g)" % (x, y, s))


def Bread(x, y, s=1.0):
    p = [Path("M-40 0 Q-44 -40 0 -42 Q44 -40 40 0 Z", "#E3A857"),
         Path("M-18 -32 L-10 -14 M2 -36 L10 -18 M20 -32 L26 -16", stroke="#C07F33", sw=4)]
    return Group(p, "translate(%g %g) scale(%g)" % (x, y, s))


def Egg(x, y, s=1.0, wrap=AMBER, ribbon=RED):
    p = [Ellipse(0, 0, 34, 44, wrap), Rect(-34, -6, 68, 12, ribbon), Circle(0, -44, 7, ribbon)]
    return Group(p, "translate(%g %g) scale(%g)" % (x, y, s))


def Bin(x, y, color, s=1.0):
    p = [Rect(-40, -100, 80, 100, color, 10), Rect(-46, -114, 92, 18, color, 6, extra='opacity="0.85"'),
         Path("M-14 -60 L0 -76 L14 -60 M-12 -40 L12 -40", stroke=SURFACE, sw=6)]
    return Group(p, "translate(%g %g) scale(%g)" % (x, y, s))


def Banknote(x, y, w, h, s=1.0):
    p = [Rect(0, 0, w, h, "#9ED9B8", 10), Rect(8, 8, w - 16, h - 16, "none", 6, GREEN, 3),
         Circle(w * 0.72, h / 2, h * 0.26, "#C9ECD8"), Text(w * 0.28, h * 0.62, "R$", h * 0.3, GREEN)]
    return Group(p, "translate(%g %g) scale(%g)" % (x, y, s))


def Svg(w, h, parts):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (w, h, w, h)
            + "".join(parts) + "</svg>")


# --- Question pictures (640 x 360) ----------------------------------------

W, H = 640, 360


def Scene(parts, wall=BG, floor_y=290):
    return Svg(W, H, [Rect(0, 0, W, H, wall), Floor(W, H, floor_y)] + parts)


def q_piso_molhado():
    return Scene([Shelf(20, 60, 150, 230), Shelf(470, 60, 150, 230),
                  Product(40, 100, 30, 40, PRIMARY), Product(80, 100, 30, 40, AMBER), Product(120, 100, 30, 40, GREEN),
                  Product(490, 150, 30, 40, RED), Product(530, 150, 30, 40, PRIMARY), Product(570, 150, 30, 40, AMBER),
                  Ellipse(320, 318, 130, 26, WATER), Ellipse(260, 312, 40, 10, "#C4DBF9"),
                  Ellipse(390, 324, 30, 8, "#C4DBF9"), Group([Bottle(0, 0, 0.6, PRIMARY, AMBER)], "translate(250 318) rotate(-90)")])


def q_extintor_obstruido():
    return Scene([Rect(250, 60, 140, 40, RED, 8), Text(320, 88, "EXTINTOR", 22, SURFACE),
                  Extinguisher(320, 240, 1.3), Box(200, 200, 110, 90), Box(300, 170, 120, 120),
                  Box(180, 240, 70, 50), Person(540, 290, 0.9, GREEN, mood="doubt")])


def q_saida_bloqueada():
    return Scene([Rect(230, 40, 180, 40, GREEN, 8), Path("M262 60 l20 0 m-8 -8 l8 8 l-8 8", stroke=SURFACE, sw=5),
                  Text(345, 69, "SAÍDA", 24, SURFACE), Rect(240, 90, 160, 200, SURFACE, 6, BORDER, 6),
                  Rect(250, 180, 140, 10, GREY, 4), Rect(170, 230, 300, 14, CARDBOARD_DARK, 3),
                  Box(180, 170, 90, 60), Box(275, 150, 100, 80), Box(380, 180, 80, 50), Box(230, 100, 90, 50)])


def q_escada_caixa():
    return Scene([Shelf(330, 30, 220, 260), Product(360, 60, 40, 50, AMBER), Product(420, 60, 40, 50, PRIMARY),
                  Box(180, 230, 90, 60), Box(190, 180, 70, 50), Person(226, 180, 0.75, PRIMARY, mood="smile", arm="up"),
                  Path("M90 130 L130 60 L170 130 Z", AMBER), Text(130, 122, "!", 44, TEXT)], floor_y=290)


def q_tomada_sobrecarregada():
    p = [Rect(60, 60, 520, 40, "none"), Path("M40 70 Q160 110 320 70 T600 70", stroke=GREEN, sw=5)]
    colors = [AMBER, RED, PRIMARY, GREEN, AMBER, RED, PRIMARY, GREEN, AMBER, RED]
    for i, c in enumerate(colors):
        x = 50 + i * 56
        y = 70 + (20 if i % 2 else 8)
        p.append(Circle(x, y, 9, c))
    p += [Rect(250, 170, 140, 110, SURFACE, 12, BORDER, 4), Circle(295, 225, 10, TEXT2), Circle(345, 225, 10, TEXT2),
          Rect(200, 230, 240, 46, TEXT, 10), Rect(210, 240, 40, 26, GREY, 6), Rect(260, 240, 40, 26, GREY, 6),
          Rect(310, 240, 40, 26, GREY, 6), Rect(360, 240, 40, 26, GREY, 6),
          Path("M230 240 Q200 150 120 100", stroke=TEXT, sw=6), Path("M280 240 Q280 160 240 110", stroke=TEXT, sw=6),
          Path("M330 240 Q360 160 420 110", stroke=TEXT, sw=6), Path("M380 240 Q470 190 560 110", stroke=TEXT, sw=6),
          Path("M470 180 l14 -26 l6 16 l14 -26", stroke=AMBER, sw=6), Path("M150 190 l-14 -24 l-6 14 l-14 -24", stroke=AMBER, sw=6)]
    return Svg(W, H, [Rect(0, 0, W, H, BG)] + p)


def q_termometro_balcao():
    return Scene([Rect(80, 120, 480, 170, SURFACE, 16, BORDER, 4), Rect(100, 140, 440, 70, "#DDEBFD", 10),
                  Product(120, 160, 50, 40, AMBER), Product(190, 160, 50, 40, SURFACE), Product(260, 160, 50, 40, RED),
                  Product(330, 160, 50, 40, PRIMARY_LIGHT), Rect(230, 30, 180, 80, TEXT, 14),
                  Text(320, 88, "12 °C", 46, RED), Circle(395, 48, 7, RED), Rect(100, 230, 440, 40, PRIMARY_LIGHT, 8)])


def q_validade_vencida():
    return Scene([Rect(150, 80, 200, 200, SURFACE, 18, BORDER, 4), Rect(150, 80, 200, 60, PRIMARY, 18),
                  Rect(150, 120, 200, 20, PRIMARY), Circle(250, 190, 40, "#DDEBFD"),
                  Rect(180, 236, 140, 34, RED, 8), Text(250, 261, "VAL 10/03", 20, SURFACE),
                  Rect(410, 80, 160, 170, SURFACE, 14, BORDER, 4), Rect(410, 80, 160, 44, RED, 14),
                  Rect(410, 110, 160, 14, RED), Text(490, 196, "25", 64, TEXT), Text(490, 232, "MARÇO", 20, TEXT2),
                  Path("M450 60 l0 36 M530 60 l0 36", stroke=TEXT2, sw=8)])


def q_peps_prateleira():
    return Scene([Shelf(60, 40, 520, 250, 2),
                  Product(110, 88, 70, 80, GREY), Product(200, 88, 70, 80, GREY), Product(290, 88, 70, 80, GREY),
                  Product(130, 110, 70, 84, PRIMARY), Product(220, 110, 70, 84, PRIMARY), Product(310, 110, 70, 84, PRIMARY),
                  Rect(400, 100, 150, 40, GREEN, 10), Text(475, 128, "NOVO", 22, SURFACE),
                  Rect(400, 150, 150, 40, GREY, 10), Text(475, 178, "ANTIGO", 22, SURFACE),
                  Path("M400 120 l-28 18", stroke=GREEN, sw=5), Path("M400 170 l-40 -58", stroke=GREY, sw=5),
                  Product(130, 215, 70, 60, AMBER), Product(220, 215, 70, 60, AMBER)])


def q_empilhamento():
    return Scene([Rect(150, 276, 340, 14, CARDBOARD_DARK, 3),
                  Rect(170, 196, 90, 80, SURFACE, 6, PRIMARY_LIGHT, 4), Rect(270, 196, 90, 80, SURFACE, 6, PRIMARY_LIGHT, 4),
                  Rect(370, 196, 90, 80, SURFACE, 6, PRIMARY_LIGHT, 4),
                  Path("M195 226 l20 20 m0 -20 l-20 20", stroke=RED, sw=4), Text(315, 250, "FRÁGIL", 16, RED),
                  Path("M395 226 l20 20 m0 -20 l-20 20", stroke=RED, sw=4),
                  Group([Box(0, 0, 220, 110, CARDBOARD_DARK), Text(110, 76, "30 kg", 30, SURFACE)],
                        "translate(200 86) rotate(-4)"),
                  Path("M220 196 q10 -6 20 0 M330 196 q10 -6 20 0", stroke=TEXT, sw=4)])


def q_fila_caixa():
    p = [Person(170, 250, 0.55, PRIMARY), Rect(40, 190, 240, 100, SURFACE, 12, BORDER, 4), Rect(60, 150, 60, 44, TEXT, 6),
         Rect(390, 190, 220, 100, SURFACE, 12, BORDER, 4), Rect(470, 120, 80, 40, GREY, 8), Text(510, 147, "FECHADO", 13, SURFACE)]
    shirts = [AMBER, GREEN, RED, PRIMARY_DARK, GREY, AMBER]
    for i, c in enumerate(shirts):
        p.append(Person(230 + i * 60, 300 + (i % 2) * 8, 0.55, c, mood="doubt" if i % 2 else "angry"))
    return Scene(p)


def q_cedula():
    return Svg(W, H, [Rect(0, 0, W, H, "#FFF4DD"), Circle(500, 80, 60, "#FFE3A3"), Circle(500, 80, 36, AMBER),
                      Group([Banknote(0, 0, 360, 170)], "translate(110 110)"),
                      Path("M430 195 q14 20 -14 30", fill="none", stroke=GREEN, sw=3),
                      Ellipse(362, 195, 34, 40, "#E9F7EF"), Path("M345 205 q17 -30 34 0 q-17 14 -34 0 Z", "#B5E3C8"),
                      Circle(355, 190, 4, GREEN), Rect(90, 250, 40, 70, SKIN, 16), Rect(500, 250, 40, 70, SKIN, 16)])


def q_etiqueta_preco():
    return Scene([Shelf(40, 40, 300, 250, 2), Product(70, 90, 60, 80, AMBER, cap=RED), Product(150, 90, 60, 80, AMBER, cap=RED),
                  Product(230, 90, 60, 80, AMBER, cap=RED), Rect(130, 180, 130, 50, AMBER, 8),
                  Text(195, 215, "R$ 9,90", 26, TEXT), Rect(400, 50, 180, 240, SURFACE, 6, BORDER, 4),
                  Path("M400 290 l15 12 l15 -12 l15 12 l15 -12 l15 12 l15 -12 l15 12 l15 -12 l15 12 l15 -12 l15 12 l15 -12",
                       SURFACE, BORDER, 3),
                  Rect(420, 80, 140, 10, BORDER, 4), Rect(420, 110, 100, 10, BORDER, 4), Rect(420, 140, 120, 10, BORDER, 4),
                  Rect(415, 190, 150, 50, "#FDE3E1", 8), Text(490, 225, "R$ 12,90", 24, RED)])


def q_cliente_irritado():
    return Scene([Person(470, 290, 0.85, PRIMARY, mood="smile"), Rect(250, 200, 380, 90, SURFACE, 12, BORDER, 4),
                  Person(140, 300, 0.95, RED, mood="angry", arm="point"), Path("M60 60 h120 a14 14 0 0 1 14 14 v40 a14 14 0 0 1 -14 14 h-80 l-20 20 l0 -20 h-20 a14 14 0 0 1 -14 -14 v-40 a14 14 0 0 1 14 -14 z", SURFACE, BORDER, 3),
                  Text(120, 110, "!!!", 34, RED)])


def q_cliente_procura():
    return Scene([Shelf(300, 40, 300, 250, 3), Product(330, 74, 40, 50, AMBER), Product(390, 74, 40, 50, PRIMARY),
                  Product(450, 74, 40, 50, GREEN), Product(510, 74, 40, 50, RED), Product(330, 140, 40, 50, PRIMARY_LIGHT),
                  Product(390, 140, 40, 50, AMBER), Product(450, 140, 40, 50, RED), Product(330, 204, 40, 50, GREEN),
                  Person(180, 300, 0.95, AMBER, mood="doubt"), Circle(250, 80, 34, SURFACE, BORDER, 3), Text(250, 96, "?", 44, PRIMARY)])


def q_lavar_maos():
    return Svg(W, H, [Rect(0, 0, W, H, BG), Rect(0, 0, W, 220, "#E6F0FF"), Rect(140, 200, 360, 130, SURFACE, 20, BORDER, 4),
                      Ellipse(320, 230, 140, 26, "#DDEBFD"), Rect(300, 70, 40, 110, GREY, 10), Path("M300 90 h-50 v40", stroke=GREY, sw=18),
                      Path("M250 140 q-4 30 0 50 M240 150 q-6 20 -2 40", stroke=WATER, sw=6),
                      Rect(420, 110, 40, 80, PRIMARY, 10), Rect(432, 92, 16, 22, TEXT, 4),
                      Ellipse(270, 210, 44, 26, SKIN), Ellipse(320, 214, 44, 26, SKIN2),
                      Circle(250, 190, 12, SURFACE), Circle(290, 184, 10, SURFACE), Circle(340, 192, 14, SURFACE), Circle(310, 200, 8, SURFACE),
                      Path("M110 80 a36 36 0 1 0 0.1 0 Z", SURFACE, BORDER, 3), Path("M110 60 v24 l14 10", stroke=PRIMARY, sw=5)])


def q_produtos_misturados():
    return Scene([Shelf(80, 30, 480, 260, 2), Bread(170, 120, 1.0), Bread(270, 120, 1.0), Bottle(370, 122, 0.85, PRIMARY, RED),
                  Bread(470, 120, 1.0), Product(140, 160, 60, 70, AMBER), Product(230, 160, 60, 70, AMBER),
                  Product(320, 160, 60, 70, GREEN), Product(410, 160, 60, 70, GREEN)])


def q_lixeiras_coloridas():
    return Scene([Bin(140, 290, PRIMARY), Bin(260, 290, RED), Bin(380, 290, GREEN), Bin(500, 290, AMBER),
                  Rect(100, 60, 440, 8, BORDER, 4)])


def q_ovos_sol():
    return Svg(W, H, [Rect(0, 0, W, H, "#FFF4DD"), Rect(40, 30, 260, 220, "#CFE3FF", 10, SURFACE, 14),
                      Line(170, 30, 170, 250, SURFACE, 10), Line(40, 140, 300, 140, SURFACE, 10),
                      Circle(110, 90, 40, AMBER), Path("M110 30 v-10 M170 90 h10 M60 40 l-8 -8 M160 40 l8 -8", stroke=AMBER, sw=6),
                      Path("M300 60 L620 300 L300 300 Z", "#FFE7A8", extra='opacity="0.8"'),
                      Rect(300, 280, 340, 80, "#E8D5B5"),
                      Line(330, 70, 620, 70, CARDBOARD_DARK, 8), Line(380, 70, 380, 150, GREY, 3), Line(460, 70, 460, 130, GREY, 3),
                      Line(540, 70, 540, 160, GREY, 3), Egg(380, 190, 0.9, AMBER, RED), Egg(460, 170, 0.9, PRIMARY, AMBER),
                      Egg(540, 200, 0.9, RED, SURFACE), Egg(420, 260, 0.8, GREEN, AMBER), Egg(510, 270, 0.8, AMBER, PRIMARY),
                      Path("M460 120 q6 -12 0 -20 M540 150 q6 -12 0 -20", stroke=RED, sw=4)])


QUESTION_PICTURES = [q_piso_molhado, q_extintor_obstruido, q_saida_bloqueada, q_escada_caixa, q_tomada_sobrecarregada,
                     q_termometro_balcao, q_validade_vencida, q_peps_prateleira, q_empilhamento, q_fila_caixa, q_cedula,
                     q_etiqueta_preco, q_cliente_irritado, q_cliente_procura, q_lavar_maos, q_produtos_misturados,
                     q_lixeiras_coloridas, q_ovos_sol]

# --- Cards (320 x 320) ----------------------------------------------------


def Card(tint, parts):
    return Svg(320, 320, [Rect(0, 0, 320, 320, SURFACE, 24), Rect(2, 2, 316, 316, "none", 24, BORDER, 4),
                          Circle(160, 160, 118, tint)] + parts)


def card_luvas():
    glove = [Path("M-40 60 L-40 -10 Q-40 -20 -30 -20 L-30 -60 Q-30 -72 -20 -72 Q-10 -72 -10 -60 L-10 -74 Q-10 -86 0 -86 "
                  "Q10 -86 10 -74 L10 -66 Q10 -78 20 -78 Q30 -78 30 -66 L30 -40 Q30 -50 40 -50 Q50 -50 50 -40 L50 20 Q50 60 20 60 Z",
                  AMBER), Rect(-44, 50, 98, 26, "#D48A10", 8)]
    return Card("#FFF1D6", [Group(glove, "translate(130 170) rotate(-12)"), Group(glove, "translate(196 176) rotate(12) scale(-1 1)")])


def card_oculos():
    return Card("#E6F0FF", [Rect(60, 130, 200, 20, TEXT, 10), Path("M70 140 Q70 210 120 210 Q150 210 156 170 L164 170 Q170 210 200 210 Q250 210 250 140 Z",
                                                                     "#9CC3F5", TEXT, 8), Path("M100 160 l20 -14 M190 160 l20 -14", stroke=SURFACE, sw=6)])


def card_botas():
    boot = [Path("M0 0 L0 -120 L50 -120 L50 -40 L100 -30 Q120 -26 120 0 Z", TEXT), Rect(-4, 0, 128, 16, AMBER, 6),
            Rect(0, -120, 50, 14, GREY, 4)]
    return Card("#E9EDF5", [Group(boot, "translate(70 220) scale(0.85)"), Group(boot, "translate(150 236) scale(0.85)")])


def card_touca():
    return Card("#E6F0FF", [Path("M70 190 Q70 90 160 90 Q250 90 250 190 Z", SURFACE, PRIMARY_LIGHT, 6),
                            Rect(60, 180, 200, 30, PRIMARY_LIGHT, 15), Path("M100 140 q10 -10 20 0 M150 120 q10 -10 20 0 M200 140 q10 -10 20 0",
                                                                            stroke=PRIMARY_LIGHT, sw=5)])


def card_avental():
    return Card("#E3F5EC", [Path("M120 80 L200 80 L210 130 Q250 140 250 170 L240 260 L80 260 L70 170 Q70 140 110 130 Z", GREEN),
                            Path("M120 80 Q160 40 200 80", stroke=GREEN, sw=8), Rect(120, 180, 80, 40, "#17884F", 8),
                            Path("M70 160 L40 150 M250 160 L280 150", stroke=GREEN, sw=8)])


def card_anel():
    return Card("#FFF1D6", [Circle(160, 190, 62, "none", AMBER, 20), Path("M130 118 L145 92 L175 92 L190 118 L160 140 Z", PRIMARY_LIGHT, PRIMARY, 4),
                            Path("M150 104 l10 10", stroke=SURFACE, sw=4)])


def card_celular():
    return Card("#E9EDF5", [Rect(105, 60, 110, 200, TEXT, 20), Rect(115, 80, 90, 150, "#9CC3F5", 8), Circle(160, 245, 7, GREY),
                            Rect(125, 95, 40, 30, SURFACE, 6), Rect(170, 140, 26, 26, AMBER, 6), Rect(125, 175, 70, 12, SURFACE, 6)])


def card_termometro():
    return Card("#E6F0FF", [Rect(140, 60, 40, 160, SURFACE, 20, GREY, 6), Circle(160, 228, 34, RED), Rect(152, 130, 16, 100, RED, 8),
                            Path("M190 90 h16 M190 120 h16 M190 150 h16 M190 180 h16", stroke=GREY, sw=5)])


def card_extintor():
    return Card("#FDE3E1", [Extinguisher(160, 262, 2.0)])


def card_balde():
    return Card("#E6F0FF", [Path("M90 130 L230 130 L210 260 L110 260 Z", PRIMARY), Rect(82, 118, 156, 22, PRIMARY_DARK, 10),
                            Path("M96 128 Q160 40 224 128", stroke=GREY, sw=8), Ellipse(160, 128, 64, 10, WATER),
                            Rect(200, 60, 16, 120, CARDBOARD_DARK, 6), Rect(180, 170, 56, 20, AMBER, 6)])


def card_placa_piso():
    return Card("#FFF1D6", [WetSign(160, 260, 1.6), Ellipse(160, 266, 90, 12, WATER)])


def card_cartao():
    return Card("#E6F0FF", [Group([Rect(0, 0, 200, 126, PRIMARY, 16), Rect(0, 26, 200, 24, TEXT), Rect(20, 72, 40, 30, AMBER, 6),
                                   Rect(80, 90, 100, 10, PRIMARY_LIGHT, 5)], "translate(60 100) rotate(-8 100 63)")])


def card_cedula():
    return Card("#E3F5EC", [Group([Banknote(0, 0, 200, 100)], "translate(70 130) rotate(8 100 50)"),
                            Group([Banknote(0, 0, 200, 100)], "translate(50 100) rotate(-6 100 50)")])


CARD_PICTURES = [card_luvas, card_oculos, card_botas, card_touca, card_avental, card_anel, card_celular, card_termometro,
                 card_extintor, card_balde, card_placa_piso, card_cartao, card_cedula]


def Render(svg_text, png_path, work_dir, keep_svg):
    svg_path = os.path.join(work_dir, os.path.basename(png_path)[:-4] + ".svg")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "--format=png", "--output", png_path, svg_path], check=True)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    keep_svg = "--keep-svg" in sys.argv
    out = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "pictures")
    if shutil.which("rsvg-convert") is None:
        sys.exit("rsvg-convert not found: apt-get install -y librsvg2-bin")
    os.makedirs(out, exist_ok=True)
    work = out if keep_svg else tempfile.mkdtemp(prefix="nuv-pictures-")
    try:
        for draw in QUESTION_PICTURES + CARD_PICTURES:
            Render(draw(), os.path.join(out, draw.__name__ + ".png"), work, keep_svg)
    finally:
        if not keep_svg:
            shutil.rmtree(work, ignore_errors=True)
    print("wrote %d pictures to %s" % (len(QUESTION_PICTURES) + len(CARD_PICTURES), out))


if __name__ == "__main__":
    main()
