#!/usr/bin/env python3
# Writes the app's SVG sprites into assets/sprites/ (run from anywhere; deterministic).
# Only features the app's SVG rasteriser honours: userSpaceOnUse or percentage gradients,
# plain stop-color attributes, no filters, clip paths, patterns or <use>.

import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites")


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.body = [], []
        self.n = 0

    def _id(self, kind):
        self.n += 1
        return "%s%d" % (kind, self.n)

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1
            out.append('<stop offset="%s%%" stop-color="%s" stop-opacity="%s"/>' % (f(off), col, f(op)))
        return "".join(out)

    def linear(self, x1, y1, x2, y2, stops):
        gid = self._id("g")
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), self._stops(stops)))
        return "url(#%s)" % gid

    def radial(self, cx, cy, rx, ry, stops):
        # An ellipse through a unit circle and a gradient transform; the rasteriser honours both.
        gid = self._id("r")
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1" fx="0" fy="0" '
                         'gradientTransform="translate(%s %s) scale(%s %s)">%s</radialGradient>'
                         % (gid, f(cx), f(cy), f(rx), f(ry), self._stops(stops)))
        return "url(#%s)" % gid

    def add(self, s):
        self.body.append(s)

    def path(self, d, fill="none", stroke=None, sw=1, opacity=1, rule=None, extra=""):
        a = 'd="%s" fill="%s"' % (d, fill)
        if stroke:
            a += ' stroke="%s" stroke-width="%s"' % (stroke, f(sw))
        if opacity != 1:
            a += ' opacity="%s"' % f(opacity)
        if rule:
            a += ' fill-rule="%s"' % rule
        self.add("<path %s%s/>" % (a, extra))

    def save(self, rel):
        full = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as out:
            out.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                      % (self.w, self.h, self.w, self.h))
            if self.defs:
                out.write("<defs>\n%s\n</defs>\n" % "\n".join(self.defs))
            out.write("\n".join(self.body))
            out.write("\n</svg>\n")


def rrect(x, y, w, h, tl, tr, br, bl):
    """Rounded rectangle path with a radius per corner (top-left, top-right, bottom-right, bottom-left)."""
    d = "M%s %s" % (f(x + tl), f(y))
    d += " H%s" % f(x + w - tr)
    if tr: d += " A%s %s 0 0 1 %s %s" % (f(tr), f(tr), f(x + w), f(y + tr))
    d += " V%s" % f(y + h - br)
    if br: d += " A%s %s 0 0 1 %s %s" % (f(br), f(br), f(x + w - br), f(y + h))
    d += " H%s" % f(x + bl)
    if bl: d += " A%s %s 0 0 1 %s %s" % (f(bl), f(bl), f(x), f(y + h - bl))
    d += " V%s" % f(y + tl)
    if tl: d += " A%s %s 0 0 1 %s %s" % (f(tl), f(tl), f(x + tl), f(y))
    return d + " Z"


def circle_d(cx, cy, r):
    return "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (
        f(cx - r), f(cy), f(r), f(r), f(cx + r), f(cy), f(r), f(r), f(cx - r), f(cy))


# ---------------------------------------------------------------- finishes

# Each finish: horizontal sheen stops (the vertical bands of a curved case), edge colours,
# brushing strength.
FINISHES = {
    "chrome": dict(sheen=[(0, "#2c3036"), (6, "#8c939d"), (14, "#eef2f6"), (21, "#e9edf2"), (30, "#5d636c"),
                          (38, "#2f333a"), (47, "#6f7680"), (60, "#d5dae1"), (72, "#eef2f6"), (80, "#f2f4f7"),
                          (90, "#7c838c"), (100, "#2a2e34")],
                   dark="#1c1f24", light="#ffffff", brush=0.015, foot="#6a4a30"),
    "brass": dict(sheen=[(0, "#5a3d12"), (8, "#a4782e"), (19, "#f7d98a"), (28, "#d6a94e"), (42, "#8c6322"),
                         (56, "#a97c31"), (69, "#ecc66f"), (78, "#fff0b8"), (88, "#b88a3a"), (100, "#5e4114")],
                  dark="#3a260a", light="#fff3c4", brush=0.07),
    "black": dict(sheen=[(0, "#0c0c0d"), (10, "#1c1c1f"), (22, "#3a3a3f"), (32, "#26262a"), (50, "#18181b"),
                         (68, "#2c2c31"), (78, "#45454b"), (88, "#232327"), (100, "#0b0b0c")],
                  dark="#000000", light="#6a6a72", brush=0.0),
    "engraved": dict(sheen=[(0, "#50535a"), (9, "#a3a8af"), (20, "#e6e9ee"), (30, "#b9bec5"), (45, "#7b8088"),
                            (58, "#979ca4"), (70, "#d8dce2"), (79, "#f3f5f8"), (89, "#a6abb2"), (100, "#54575e")],
                     dark="#2d2f34", light="#ffffff", brush=0.09),
    "enamel": dict(sheen=[(0, "#4a4f57"), (7, "#9aa1ab"), (18, "#f4f7fb"), (27, "#c3c9d1"), (40, "#6d737c"),
                          (55, "#8d949d"), (68, "#dfe4ea"), (78, "#ffffff"), (88, "#a2a9b2"), (100, "#50555d")],
                   dark="#2a2d33", light="#ffffff", brush=0.05),
    "carbon": dict(sheen=[(0, "#2b2d31"), (8, "#5d6168"), (19, "#a9aeb5"), (28, "#7d828a"), (42, "#45484e"),
                          (56, "#5a5e65"), (69, "#9da2a9"), (78, "#c4c8ce"), (88, "#62666d"), (100, "#2a2c30")],
                   dark="#111214", light="#d8dce2", brush=0.05),
    # Rose-orange rather than brass's yellow: the highlights go pink-white, the shadows to
    # chocolate.
    "copper": dict(sheen=[(0, "#3f1a0c"), (8, "#8e4424"), (18, "#e59670"), (26, "#f6c2a2"), (34, "#c46f45"),
                          (46, "#7a3519"), (58, "#9c4b29"), (70, "#e18e64"), (79, "#ffd9c4"), (89, "#b2603a"),
                          (100, "#43200f")],
                   dark="#2a1007", light="#ffe0cf", brush=0.07),
    # A steel frame round a guilloche panel under a sea-green glaze.
    "turquoise": dict(sheen=[(0, "#474d55"), (7, "#98a0aa"), (18, "#f1f5f9"), (27, "#c0c7cf"), (40, "#6b717a"),
                             (55, "#8b929b"), (68, "#dde3e9"), (78, "#ffffff"), (88, "#a0a7b0"), (100, "#4e535b")],
                      dark="#282b31", light="#ffffff", brush=0.05),
}


def streak_span(x, top, bottom, w, rt, rb):
    """Vertical extent at x inside a box whose top corners have radius rt and bottom corners rb."""
    def inset(r, xx):
        if r <= 0: return 0
        d = 0
        if xx < r: d = r - xx
        elif xx > w - r: d = xx - (w - r)
        else: return 0
        return r - math.sqrt(max(r * r - d * d, 0))
    return top + inset(rt, x) + 1.5, bottom - inset(rb, x) - 1.5


def metal_piece(svg, fin, w, h, rt, rb, seed, top_edge_light, bottom_edge_dark):
    """Case shell: sheen, brushing, bevel and edge shading. Returns the outline path."""
    d = rrect(0, 0, w, h, rt, rt, rb, rb)
    svg.path(d, fill=svg.linear(0, 0, w, 0, fin["sheen"]))
    rnd = random.Random(seed)
    if fin["brush"] > 0:
        x = 1.0
        lines = []
        while x < w - 1:
            y0, y1 = streak_span(x, 0, h, w, rt, rb)
            if y1 > y0:
                col = "#ffffff" if rnd.random() < 0.5 else "#000000"
                op = fin["brush"] * (0.3 + rnd.random())
                lines.append('<path d="M%s %s V%s" stroke="%s" stroke-width="%s" stroke-opacity="%s"/>'
                             % (f(x), f(y0), f(y1), col, f(0.6 + rnd.random() * 1.4), f(op)))
            x += 1.2 + rnd.random() * 2.6
        svg.add("\n".join(lines))
    if fin.get("foot"):
        # The polished case mirrors the warm table top near its foot.
        svg.path(d, fill=svg.linear(0, 0, 0, h, [(0, fin["foot"], 0), (80, fin["foot"], 0), (100, fin["foot"], 0.35)]))
    # Soft vertical shading: light catches the top, the lower part turns away.
    svg.path(d, fill=svg.linear(0, 0, 0, h, [(0, "#ffffff", top_edge_light), (14, "#ffffff", 0),
                                             (45, "#000000", 0), (70, "#000000", bottom_edge_dark * 0.25),
                                             (88, "#000000", bottom_edge_dark * 0.65), (100, "#000000", bottom_edge_dark)]))
    return d


def bevel(svg, fin, w, h, rt, rb):
    """Bevelled rim: a dark outer line and a light inner line, brighter toward the top."""
    svg.path(rrect(1.5, 1.5, w - 3, h - 3, max(rt - 1.5, 0), max(rt - 1.5, 0), max(rb - 1.5, 0), max(rb - 1.5, 0)),
             stroke=fin["dark"], sw=3, extra=' stroke-opacity="0.85"')
    i = 6
    svg.path(rrect(i, i, w - 2 * i, h - 2 * i, max(rt - i, 2), max(rt - i, 2), max(rb - i, 2), max(rb - i, 2)),
             stroke=svg.linear(0, 0, 0, h, [(0, fin["light"], 0.75), (50, fin["light"], 0.25), (100, fin["light"], 0.45)]),
             sw=2.5)
    i = 10
    svg.path(rrect(i, i, w - 2 * i, h - 2 * i, max(rt - i, 2), max(rt - i, 2), max(rb - i, 2), max(rb - i, 2)),
             stroke=fin["dark"], sw=1.5, extra=' stroke-opacity="0.35"')


# ---------------------------------------------------------------- decorations per skin

def engraving(svg, x0, y0, w, h, seed):
    """Scrollwork cut into the metal: wavy vines that curl into spirals, with leaves, inside a
    double frame. Each groove is a dark cut with a bright lip beside it."""
    rnd = random.Random(seed)
    paths = [rrect(x0, y0, w, h, 18, 18, 18, 18), rrect(x0 + 7, y0 + 7, w - 14, h - 14, 13, 13, 13, 13)]

    def pts_d(pts):
        return "M" + " L".join("%s %s" % (f(px), f(py)) for px, py in pts)

    def curl(cx, cy, r0, a0, direction, turns=1.25):
        pts = []
        steps = int(36 * turns)
        for k in range(steps + 1):
            t = k / steps
            a = a0 + direction * t * turns * 2 * math.pi
            r = r0 * (1 - 0.8 * t)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return pts_d(pts)

    def leaf(px, py, ang, ln):
        ca, sa = math.cos(ang), math.sin(ang)
        tip = (px + ca * ln, py + sa * ln)
        nx, ny = -sa * ln * 0.32, ca * ln * 0.32
        mid = (px + ca * ln * 0.5, py + sa * ln * 0.5)
        return "M%s %s Q%s %s %s %s Q%s %s %s %s M%s %s L%s %s" % (
            f(px), f(py), f(mid[0] + nx), f(mid[1] + ny), f(tip[0]), f(tip[1]),
            f(mid[0] - nx), f(mid[1] - ny), f(px), f(py), f(px), f(py), f(mid[0]), f(mid[1]))

    ix0, ix1 = x0 + 22, x0 + w - 22
    rows = max(1, int(h // 100))
    band = (h - 30) / rows
    for r in range(rows):
        yy = y0 + 15 + band * (r + 0.5)
        amp = band * 0.2
        lam = (ix1 - ix0) / 2
        phase = math.pi * (r % 2)
        vine = []
        x = ix0
        while x <= ix1:
            vine.append((x, yy + amp * math.sin(2 * math.pi * (x - ix0) / lam + phase)))
            x += 4
        paths.append(pts_d(vine))
        # A curl off every crest and trough, turning away from the vine.
        for k in range(4):
            cxk = ix0 + lam * (0.25 + 0.5 * k)
            up = math.sin(2 * math.pi * (cxk - ix0) / lam + phase) > 0
            side = 1 if up else -1
            vy = yy + amp * side
            rr = band * 0.26
            ccx, ccy = cxk + rr * 0.3, vy + side * rr
            paths.append(curl(ccx, ccy, rr, -side * math.pi / 2 - 0.3, side))
            for j in range(2):
                ang = (-side * math.pi / 2) + rnd.uniform(-1.1, 1.1) + (math.pi if j else 0) * 0.5
                paths.append(leaf(cxk + (j * 2 - 1) * rr * 0.9, vy, ang, band * rnd.uniform(0.16, 0.24)))
    # Corner flourishes.
    for (cx, cy, a0, d) in ((x0 + 26, y0 + 26, math.pi, 1), (x0 + w - 26, y0 + 26, 0, -1),
                            (x0 + w - 26, y0 + h - 26, 0, 1), (x0 + 26, y0 + h - 26, math.pi, -1)):
        paths.append(curl(cx, cy, 11, a0, d, 1.0))
    for d in paths:
        svg.add('<path d="%s" fill="none" stroke="#ffffff" stroke-width="2.2" stroke-opacity="0.6" transform="translate(0.9 1.2)"/>' % d)
        svg.add('<path d="%s" fill="none" stroke="#1d1f24" stroke-width="1.7" stroke-opacity="0.85"/>' % d)


def enamel_panel(svg, x0, y0, w, h):
    d = rrect(x0, y0, w, h, 20, 20, 20, 20)
    svg.path(d, fill="#2a0608")
    di = rrect(x0 + 4, y0 + 4, w - 8, h - 8, 16, 16, 16, 16)
    svg.path(di, fill=svg.linear(x0, 0, x0 + w, 0, [(0, "#5a0b10"), (20, "#a3141c"), (45, "#7e0e15"),
                                                    (75, "#b3202a"), (100, "#4d090d")]))
    # Deep glaze: darker at the bottom, a gloss sweep across the top.
    svg.path(di, fill=svg.linear(0, y0, 0, y0 + h, [(0, "#000000", 0), (60, "#000000", 0.05), (100, "#000000", 0.45)]))
    gl = "M%s %s H%s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(x0 + 18), f(y0 + 10), f(x0 + w - 18), f(x0 + w - 8), f(y0 + 12), f(x0 + w - 10), f(y0 + h * 0.35),
        f(x0 + w * 0.45), f(y0 + h * 0.18), f(x0 + 10), f(y0 + h * 0.42))
    svg.path(gl, fill=svg.linear(0, y0, 0, y0 + h * 0.42, [(0, "#ffffff", 0.35), (100, "#ffffff", 0)]))
    svg.path(d, stroke="#d9dde3", sw=2, extra=' stroke-opacity="0.7"')


def carbon_panel(svg, x0, y0, w, h, cell=16):
    d = rrect(x0, y0, w, h, 10, 10, 10, 10)
    svg.path(d, fill="#0d0e10")
    # Two weave tiles, each shaded across its own box (percentages honour the box).
    svg.defs.append('<linearGradient id="cw1" x1="0%" y1="0%" x2="100%" y2="0%">'
                    '<stop offset="0%" stop-color="#17191c"/><stop offset="50%" stop-color="#3b3f45"/>'
                    '<stop offset="100%" stop-color="#141518"/></linearGradient>')
    svg.defs.append('<linearGradient id="cw2" x1="0%" y1="0%" x2="0%" y2="100%">'
                    '<stop offset="0%" stop-color="#121316"/><stop offset="50%" stop-color="#2b2e33"/>'
                    '<stop offset="100%" stop-color="#101113"/></linearGradient>')
    cols, rows = int((w - 8) // cell), int((h - 8) // cell)
    ox = x0 + (w - cols * cell) / 2
    oy = y0 + (h - rows * cell) / 2
    out = []
    for r in range(rows):
        for c in range(cols):
            x, y = ox + c * cell, oy + r * cell
            g = "cw1" if (c + r) % 4 < 2 else "cw2"
            out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="2" fill="url(#%s)"/>'
                       % (f(x + 0.6), f(y + 0.6), f(cell - 1.2), f(cell - 1.2), g))
    svg.add("\n".join(out))
    # Clear coat: a broad sheen and a darker foot.
    svg.path(d, fill=svg.linear(x0, 0, x0 + w, 0, [(0, "#ffffff", 0), (22, "#ffffff", 0.16), (35, "#ffffff", 0.02),
                                                   (70, "#ffffff", 0.08), (80, "#ffffff", 0.2), (100, "#ffffff", 0)]))
    svg.path(d, fill=svg.linear(0, y0, 0, y0 + h, [(0, "#000000", 0), (100, "#000000", 0.35)]))
    svg.path(d, stroke="#c9cdd3", sw=2, extra=' stroke-opacity="0.6"')


def guilloche_panel(svg, x0, y0, w, h, seed):
    """Turquoise enamel over an engine-turned ground: hairline waves, each a little out of phase
    with the one above, so they ripple into a moire, seen through a translucent glaze."""
    rnd = random.Random(seed)
    d = rrect(x0, y0, w, h, 20, 20, 20, 20)
    svg.path(d, fill="#032a2a")
    di = rrect(x0 + 4, y0 + 4, w - 8, h - 8, 16, 16, 16, 16)
    svg.path(di, fill=svg.linear(x0, 0, x0 + w, 0, [(0, "#0b4f4e"), (20, "#17a39a"), (45, "#0f7f79"),
                                                    (75, "#1fb5aa"), (100, "#0a4a48")]))
    lines = []
    step, lam, amp = 5.0, 56.0, 7.0
    y = y0 + 8
    k = 0
    while y < y0 + h - 8:
        pts = []
        x = x0 + 8
        phase = k * 0.42
        while x <= x0 + w - 8:
            pts.append("%s %s" % (f(x), f(y + amp * math.sin(2 * math.pi * (x - x0) / lam + phase))))
            x += 3
        lines.append('<path d="M%s" fill="none" stroke="#d8fff8" stroke-width="0.9" stroke-opacity="%s"/>'
                     % (" L".join(pts), f(0.26 + rnd.random() * 0.08)))
        y += step
        k += 1
    svg.add("\n".join(lines))
    # The glaze: a translucent sea-green layer that softens the hairlines, deepest at the foot.
    svg.path(di, fill=svg.linear(x0, 0, x0 + w, 0, [(0, "#0c5c59", 0.55), (30, "#14958d", 0.25),
                                                    (70, "#14958d", 0.2), (100, "#0c5c59", 0.55)]))
    svg.path(di, fill=svg.linear(0, y0, 0, y0 + h, [(0, "#000000", 0), (60, "#000000", 0.06), (100, "#000000", 0.45)]))
    gl = "M%s %s H%s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(x0 + 18), f(y0 + 10), f(x0 + w - 18), f(x0 + w - 8), f(y0 + 12), f(x0 + w - 10), f(y0 + h * 0.35),
        f(x0 + w * 0.45), f(y0 + h * 0.18), f(x0 + 10), f(y0 + h * 0.42))
    svg.path(gl, fill=svg.linear(0, y0, 0, y0 + h * 0.42, [(0, "#ffffff", 0.32), (100, "#ffffff", 0)]))
    svg.path(d, stroke="#d9dde3", sw=2, extra=' stroke-opacity="0.7"')


def matte_grain(svg, w, h, rt, rb, seed):
    rnd = random.Random(seed)
    dots = []
    for _ in range(900):
        x, y = 12 + rnd.random() * (w - 24), 12 + rnd.random() * (h - 24)
        y0, y1 = streak_span(x, 0, h, w, rt, rb)
        if y0 + 6 < y < y1 - 6:
            dots.append('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="%s"/>'
                        % (f(x), f(y), f(0.6 + rnd.random() * 0.8), "#ffffff" if rnd.random() < 0.5 else "#000000",
                           f(0.04 + rnd.random() * 0.05)))
    svg.add("\n".join(dots))


# ---------------------------------------------------------------- lighter parts

BODY_W, BODY_H, BODY_RT, BODY_RB = 480, 480, 6, 58
LID_W, LID_H, LID_RT, LID_RB = 480, 240, 44, 4


def case_part(skin, part):
    fin = FINISHES[skin]
    if part == "body":
        w, h, rt, rb, seed = BODY_W, BODY_H, BODY_RT, BODY_RB, 11
    else:
        w, h, rt, rb, seed = LID_W, LID_H, LID_RT, LID_RB, 23
    svg = Svg(w, h)
    outline = metal_piece(svg, fin, w, h, rt, rb, seed + len(skin),
                          top_edge_light=0.35 if part == "lid" else 0.12,
                          bottom_edge_dark=0.45 if part == "body" else 0.25)
    if skin == "black":
        matte_grain(svg, w, h, rt, rb, seed)
    if skin == "engraved":
        if part == "body":
            engraving(svg, 46, 40, w - 92, h - 110, 5)
        else:
            engraving(svg, 46, 46, w - 92, h - 86, 7)
    if skin == "enamel":
        if part == "body":
            enamel_panel(svg, 40, 34, w - 80, h - 100)
        else:
            enamel_panel(svg, 40, 40, w - 80, h - 74)
    if skin == "turquoise":
        if part == "body":
            guilloche_panel(svg, 40, 34, w - 80, h - 100, 3)
        else:
            guilloche_panel(svg, 40, 40, w - 80, h - 74, 4)
    if skin == "carbon":
        if part == "body":
            carbon_panel(svg, 38, 32, w - 76, h - 96)
        else:
            carbon_panel(svg, 38, 38, w - 76, h - 70)
    bevel(svg, fin, w, h, rt, rb)
    if part == "lid":
        # The seam's lip: a thin dark groove along the lid's bottom edge.
        svg.path("M4 %s H%s" % (f(h - 2), f(w - 4)), stroke="#000000", sw=3, extra=' stroke-opacity="0.55"')
    else:
        svg.path("M4 2 H%s" % f(w - 4), stroke=fin["light"], sw=2, extra=' stroke-opacity="0.55"')
    svg.save("lighter/%s_%s.svg" % (part, skin))


def lid_inside():
    # The open lid seen from inside: a neutral steel shell (the scene tints it per finish), the
    # walls' edges round a darker brushed cup, deepest at its crown (the top), with the rolled
    # inner rim along the mouth and the hinge's rivets showing through at its corner.
    w, h, rt, rb = LID_W, LID_H, LID_RT, LID_RB
    svg = Svg(w, h)
    steel = [(0, "#5a5e64"), (10, "#b8bdc4"), (22, "#f1f3f6"), (40, "#a4aab1"), (62, "#d3d7dc"), (80, "#f4f6f8"),
             (92, "#8e949b"), (100, "#50545a")]
    svg.path(rrect(0, 0, w, h, rt, rt, rb, rb), fill=svg.linear(0, 0, w, 0, steel))
    t = 12  # the walls' thickness, seen end on
    cup = rrect(t, t, w - 2 * t, h - t - 6, rt - t, rt - t, 2, 2)
    svg.path(cup, fill=svg.linear(0, 0, w, 0, [(0, "#3a3e44"), (16, "#7a8088"), (34, "#a2a8b0"), (55, "#8a9098"),
                                               (76, "#aab0b8"), (90, "#747a82"), (100, "#363a40")]))
    rnd = random.Random(41)
    lines = []
    x = t + 2.0
    while x < w - t - 2:
        y0, y1 = streak_span(x - t, t, h - 6, w - 2 * t, rt - t, 2)
        if y1 > y0:
            col = "#ffffff" if rnd.random() < 0.5 else "#000000"
            lines.append('<path d="M%s %s V%s" stroke="%s" stroke-width="%s" stroke-opacity="%s"/>'
                         % (f(x), f(y0), f(y1), col, f(0.6 + rnd.random()), f(0.04 + 0.07 * rnd.random())))
        x += 1.4 + rnd.random() * 2.2
    svg.add("\n".join(lines))
    # Deep at the crown, lit near the mouth; the inner side walls in shadow.
    svg.path(cup, fill=svg.linear(0, t, 0, h - 6, [(0, "#000000", 0.72), (22, "#000000", 0.42), (55, "#000000", 0.12),
                                                   (85, "#000000", 0), (100, "#ffffff", 0.2)]))
    for x0, x1, a0, a1 in ((t, t + 40, 0.6, 0), (w - t - 40, w - t, 0, 0.6)):
        svg.path("M%s %s H%s V%s H%s Z" % (f(x0), f(t + rt - t), f(x1), f(h - 6), f(x0)),
                 fill=svg.linear(x0, 0, x1, 0, [(0, "#000000", a0), (100, "#000000", a1)]))
    svg.add('<ellipse cx="%s" cy="%s" rx="190" ry="34" fill="%s"/>' % (f(w / 2), f(h - 40), svg.radial(
        w / 2, h - 40, 190, 34, [(0, "#ffffff", 0.22), (100, "#ffffff", 0)])))
    svg.path(cup, stroke="#101214", sw=2.5, extra=' stroke-opacity="0.85"')
    # The rolled inner rim at the mouth: a bright bead under a dark groove.
    svg.path("M%s %s H%s" % (f(t + 2), f(h - 11), f(w - t - 2)), stroke="#101214", sw=3, extra=' stroke-opacity="0.55"')
    svg.path("M%s %s H%s" % (f(3), f(h - 5), f(w - 3)), stroke="#ffffff", sw=4, extra=' stroke-opacity="0.8"')
    svg.path(rrect(1.5, 1.5, w - 3, h - 3, rt - 1.5, rt - 1.5, rb, rb), stroke="#1c1f24", sw=3, extra=' stroke-opacity="0.8"')
    # The hinge's rivets through the wall at the hinge corner.
    for y in (h - 64, h - 30):
        svg.add('<circle cx="%s" cy="%s" r="5.5" fill="#2a2d32"/><circle cx="%s" cy="%s" r="2.6" fill="#d3d7dc"/>'
                % (f(w - t - 16), f(y), f(w - t - 17), f(y - 1)))
    svg.save("lighter/lid_inside.svg")


def cam_spring():
    # The flat spring the cam rides on: a leaf standing in the insert beside the hinge, riveted at
    # its foot, its tip bent over onto the cam's heel. Turned about its foot (10, 58) as the cam
    # presses it.
    w, h = 28, 60
    svg = Svg(w, h)
    d = "M5 58 V14 Q5 3 15 2 L27 6 L26 10 L16 8 Q14 9 14 16 V58 Z"
    svg.path(d, fill=svg.linear(5, 0, 15, 0, [(0, "#3c4046"), (30, "#e3e7ec"), (55, "#ffffff"), (100, "#4a4e55")]),
             stroke="#16181b", sw=1.4, extra=' stroke-opacity="0.85"')
    svg.add('<circle cx="9.5" cy="49" r="3" fill="#2a2c31"/><circle cx="9" cy="48.4" r="1.2" fill="#ffffff" fill-opacity="0.7"/>')
    svg.save("lighter/cam_spring.svg")


def hinge():
    w, h = 44, 100
    svg = Svg(w, h)
    steel = [(0, "#3b3f45"), (25, "#c9ced5"), (42, "#ffffff"), (60, "#9aa0a8"), (100, "#2f3237")]
    knuckles = [(0, 22), (22, 56), (56, 78), (78, 100)]
    for a, b in knuckles:
        svg.path(rrect(4, a + 1, w - 8, b - a - 2, 7, 7, 7, 7), fill=svg.linear(4, 0, w - 4, 0, steel),
                 stroke="#1c1e22", sw=1.5, extra=' stroke-opacity="0.7"')
    # Pin head.
    svg.add('<circle cx="22" cy="50" r="4" fill="#2a2c31" fill-opacity="0.5"/>')
    svg.save("lighter/hinge.svg")


def hook():
    # The cam, drawn in its open pose: a lever standing up from the hinge pin.
    w, h = 60, 110
    svg = Svg(w, h)
    d = "M50 110 A10 10 0 0 0 60 100 L58 30 Q56 6 34 5 Q14 6 12 22 Q26 24 32 40 L40 100 A10 10 0 0 0 50 110 Z"
    svg.path(d, fill=svg.linear(12, 0, 60, 0, [(0, "#4a4e55"), (35, "#d7dbe1"), (55, "#f7f9fb"), (100, "#555960")]),
             stroke="#1e2024", sw=2, extra=' stroke-opacity="0.8"')
    svg.add('<circle cx="50" cy="100" r="5" fill="#2a2c31"/>')
    svg.add('<circle cx="49" cy="99" r="2" fill="#ffffff" fill-opacity="0.6"/>')
    svg.save("lighter/hook.svg")


CH_X, CH_Y, CH_W, CH_H = 0, 10, 300, 210  # chimney box inside the chimney sprite (420 x 220)
HOLE_R = 15


def hole_centres():
    out = []
    for row, (cy, n) in enumerate(((58, 4), (112, 4))):
        for i in range(n):
            off = 0 if row == 0 else 0
            out.append((CH_X + 42 + off + i * 72, CH_Y + cy))
    return out


def chimney():
    svg = Svg(420, 220)
    steel = [(0, "#30343a"), (10, "#8a9099"), (24, "#e6eaef"), (36, "#a8aeb6"), (55, "#6e747c"), (72, "#c6cbd2"),
             (84, "#eef1f4"), (100, "#3b3f45")]
    # Wheel bracket behind the wheel: a tab rising on the hinge side.
    br = "M286 220 V112 Q286 60 350 60 Q414 60 414 112 V220 Z"
    svg.path(br, fill=svg.linear(286, 0, 414, 0, steel))
    svg.path(br, stroke="#1b1d21", sw=2, extra=' stroke-opacity="0.7"')
    svg.add('<circle cx="350" cy="100" r="12" fill="#1b1d21" fill-opacity="0.6"/>')
    # The chimney with its holes cut through (the wick and flame show behind).
    box = rrect(CH_X, CH_Y, CH_W, CH_H, 6, 6, 0, 0)
    holes = " ".join(circle_d(x, y, HOLE_R) for x, y in hole_centres())
    d = box + " " + holes
    svg.path(d, fill=svg.linear(CH_X, 0, CH_X + CH_W, 0, steel), rule="evenodd")
    svg.path(d, fill=svg.linear(0, CH_Y, 0, CH_Y + CH_H, [(0, "#ffffff", 0.35), (8, "#ffffff", 0), (70, "#000000", 0),
                                                          (100, "#000000", 0.45)]), rule="evenodd")
    # Rolled top rim.
    svg.path(rrect(CH_X, CH_Y, CH_W, 12, 6, 6, 2, 2), fill=svg.linear(CH_X, 0, CH_X + CH_W, 0, steel))
    svg.path("M3 %s H%s" % (f(CH_Y + 12), f(CH_W - 3)), stroke="#1b1d21", sw=1.5, extra=' stroke-opacity="0.6"')
    # Punched hole rims: shadow on the upper lip, light on the lower.
    for x, y in hole_centres():
        svg.add('<path d="M%s %s A%s %s 0 0 1 %s %s" fill="none" stroke="#15171a" stroke-width="3" stroke-opacity="0.8"/>'
                % (f(x - HOLE_R), f(y), f(HOLE_R), f(HOLE_R), f(x + HOLE_R), f(y)))
        svg.add('<path d="M%s %s A%s %s 0 0 0 %s %s" fill="none" stroke="#ffffff" stroke-width="2.5" stroke-opacity="0.55"/>'
                % (f(x - HOLE_R - 1), f(y), f(HOLE_R + 1), f(HOLE_R + 1), f(x + HOLE_R + 1), f(y)))
    svg.path(box, stroke="#1b1d21", sw=2, extra=' stroke-opacity="0.75"')
    # Rivets at the foot.
    for x in (26, CH_W - 26):
        svg.add('<circle cx="%s" cy="196" r="6" fill="#5c6168"/><circle cx="%s" cy="195" r="3" fill="#e8ebef"/>' % (x, x - 1))
    svg.save("lighter/chimney.svg")


def chimney_back():
    # The far wall seen through the holes: in shadow, with its own holes offset by perspective.
    svg = Svg(300, 210)
    svg.path(rrect(0, 0, 300, 210, 6, 6, 0, 0), fill=svg.linear(0, 0, 300, 0, [(0, "#0d0e10"), (40, "#2a2d32"),
                                                                                (70, "#202226"), (100, "#0b0c0e")]))
    svg.path(rrect(0, 0, 300, 210, 6, 6, 0, 0), fill=svg.linear(0, 0, 0, 210, [(0, "#000000", 0), (100, "#000000", 0.6)]))
    for x, y in hole_centres():
        svg.add('<circle cx="%s" cy="%s" r="%s" fill="#000000" fill-opacity="0.55"/>' % (f(x + 8), f(y - CH_Y - 4), HOLE_R - 3))
    svg.save("lighter/chimney_back.svg")


def wick():
    # Braided cotton, charred at the tip; its tip (22, 8) is where the flame roots.
    w, h = 44, 96
    svg = Svg(w, h)
    d = "M10 96 V18 Q10 4 22 3 Q34 4 34 18 V96 Z"
    svg.path(d, fill=svg.linear(10, 0, 34, 0, [(0, "#6b5a44"), (40, "#d8c7a6"), (70, "#b7a382"), (100, "#5a4a36")]))
    braid = []
    for k in range(12):
        y = 14 + k * 7
        braid.append("M10 %s Q22 %s 34 %s" % (f(y + 3), f(y - 3), f(y + 3)))
    svg.add('<path d="%s" fill="none" stroke="#4a3b2a" stroke-width="1.4" stroke-opacity="0.7"/>' % " ".join(braid))
    svg.path(d, fill=svg.linear(0, 0, 0, 40, [(0, "#120b06", 1), (35, "#2a1a0e", 0.8), (100, "#2a1a0e", 0)]))
    svg.path(d, stroke="#2a2016", sw=1.2, extra=' stroke-opacity="0.7"')
    svg.save("lighter/wick.svg")


def wheel():
    # Seen face on; the teeth and the spokes of the knurl make its turning visible.
    w = h = 120
    c, r_out, r_root, teeth = 60, 58, 54, 48
    svg = Svg(w, h)
    pts = []
    for k in range(teeth):
        a0 = 2 * math.pi * k / teeth
        for da, r in ((0, r_root), (0.25, r_out), (0.55, r_out), (0.8, r_root)):
            a = a0 + da * 2 * math.pi / teeth
            pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts) + " Z"
    svg.path(d, fill=svg.radial(c, c, r_out, r_out, [(0, "#c4c9cf"), (70, "#8b9199"), (90, "#4b5057"), (100, "#25282c")]))
    svg.path(d, stroke="#17191c", sw=1.5, extra=' stroke-opacity="0.8"')
    # Knurl grooves across the rim, alternating light and dark so they read as ridges.
    grooves = []
    for k in range(teeth):
        a = 2 * math.pi * (k + 0.4) / teeth
        x0, y0 = c + 30 * math.cos(a), c + 30 * math.sin(a)
        x1, y1 = c + r_root * math.cos(a), c + r_root * math.sin(a)
        grooves.append('<path d="M%s %s L%s %s" stroke="#1d1f23" stroke-width="2.2" stroke-opacity="0.75"/>' % (f(x0), f(y0), f(x1), f(y1)))
        a2 = a + 0.06
        x0, y0 = c + 30 * math.cos(a2), c + 30 * math.sin(a2)
        x1, y1 = c + r_root * math.cos(a2), c + r_root * math.sin(a2)
        grooves.append('<path d="M%s %s L%s %s" stroke="#ffffff" stroke-width="1.2" stroke-opacity="0.5"/>' % (f(x0), f(y0), f(x1), f(y1)))
    svg.add("\n".join(grooves))
    # Hub and rivet; a notch on the hub so even a blurred wheel shows its angle.
    svg.add('<circle cx="60" cy="60" r="29" fill="none" stroke="#2a2d32" stroke-width="2" stroke-opacity="0.7"/>')
    # The hub is shaded evenly here: its light comes from wheel_shade, which does not turn.
    svg.add('<circle cx="60" cy="60" r="16" fill="%s"/>' % svg.radial(60, 60, 16, 16, [(0, "#c9ced4"), (70, "#a3a9b1"), (100, "#5d626a")]))
    svg.add('<circle cx="60" cy="60" r="16" fill="none" stroke="#1b1d21" stroke-width="1.5"/>')
    svg.add('<rect x="57.5" y="44" width="5" height="10" rx="2" fill="#1b1d21" fill-opacity="0.7"/>')
    svg.save("lighter/wheel.svg")


def annulus_sector(cx, cy, r0, r1, a0, a1, steps=24):
    # Between radii r0 and r1, from angle a0 to a1 (degrees, y down: clockwise on screen).
    outer = [(cx + r1 * math.cos(math.radians(a0 + (a1 - a0) * k / steps)),
              cy + r1 * math.sin(math.radians(a0 + (a1 - a0) * k / steps))) for k in range(steps + 1)]
    inner = [(cx + r0 * math.cos(math.radians(a1 - (a1 - a0) * k / steps)),
              cy + r0 * math.sin(math.radians(a1 - (a1 - a0) * k / steps))) for k in range(steps + 1)]
    return "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in outer + inner) + " Z"


def wheel_shade():
    # The light on the wheel, drawn over it and never turned: the room's light from the upper
    # left catches the knurl and the hub there, the rim darkens all round and most at the lower
    # right, so the wheel's highlight stays put while its teeth roll under it.
    w = h = 120
    svg = Svg(w, h)
    svg.add('<circle cx="60" cy="60" r="57" fill="%s"/>' % svg.radial(60, 60, 57, 57, [(0, "#000000", 0), (72, "#000000", 0),
                                                                                   (90, "#000000", 0.16), (100, "#000000", 0.38)]))
    svg.path(annulus_sector(60, 60, 31, 57, 190, 290), fill=svg.radial(38, 34, 34, 30, [(0, "#ffffff", 0.42), (55, "#ffffff", 0.16),
                                                                                       (100, "#ffffff", 0)]))
    svg.path(annulus_sector(60, 60, 31, 57, 10, 110), fill=svg.radial(84, 86, 36, 32, [(0, "#000000", 0.3), (100, "#000000", 0)]))
    # The hub's dome: a bright spot up and left, a shade down and right.
    svg.add('<circle cx="60" cy="60" r="15" fill="%s"/>' % svg.radial(65, 66, 15, 15, [(0, "#000000", 0), (60, "#000000", 0.05),
                                                                                   (100, "#000000", 0.32)]))
    svg.add('<ellipse cx="55" cy="54" rx="8" ry="6" fill="%s"/>' % svg.radial(55, 54, 8, 6, [(0, "#ffffff", 0.9), (45, "#ffffff", 0.45),
                                                                                         (100, "#ffffff", 0)]))
    svg.save("lighter/wheel_shade.svg")


# ---------------------------------------------------------------- flame and effects

def teardrop(cx, base, half_w, height, belly):
    """A flame outline: round at the root, widest at `belly` (0..1 up from the root), a point at the top."""
    top = base - height
    yb = base - height * belly
    return ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f(cx), f(top),
        f(cx + half_w * 0.25), f(top + height * 0.28), f(cx + half_w), f(yb - height * 0.25), f(cx + half_w), f(yb),
        f(cx + half_w), f(yb + height * 0.18), f(cx + half_w * 0.55), f(base), f(cx), f(base),
        f(cx - half_w * 0.55), f(base), f(cx - half_w), f(yb + height * 0.18), f(cx - half_w), f(yb),
        f(cx - half_w), f(yb - height * 0.25), f(cx - half_w * 0.25), f(top + height * 0.28), f(cx), f(top)))


def lerp_colour(c0, c1, t):
    a = [int(c0[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def soft_teardrop(svg, cx, base, half_w, height, belly, centre_y, layers, colours, opacity, inner=0.4):
    """A teardrop with a soft rim: nested copies shrinking toward (cx, centre_y), each faint,
    so brightness builds toward the middle. colours: (outermost, innermost)."""
    out = []
    for k in range(layers):
        t = k / max(layers - 1, 1)
        s_ = 1 - (1 - inner) * t
        b = centre_y + (base - centre_y) * s_
        out.append('<path d="%s" fill="%s" fill-opacity="%s"/>'
                   % (teardrop(cx, b, half_w * s_, height * s_, belly), lerp_colour(colours[0], colours[1], t), f(opacity)))
    svg.add("\n".join(out))


def faded_teardrop(svg, cx, base, half_w, height, belly, centre_y, layers, colours, opacity, fade, inner=0.4, turn=None):
    """soft_teardrop whose layers fade out towards the root: each is filled with a vertical
    gradient, clear at y = fade[1] and full from y = fade[0] up. turn: (degrees, x, y)."""
    out = []
    for k in range(layers):
        t = k / max(layers - 1, 1)
        s_ = 1 - (1 - inner) * t
        b = centre_y + (base - centre_y) * s_
        col = lerp_colour(colours[0], colours[1], t)
        g = svg.linear(0, fade[0], 0, fade[1], [(0, col, opacity), (100, col, 0)])
        out.append('<path d="%s" fill="%s"/>' % (teardrop(cx, b, half_w * s_, height * s_, belly), g))
    if turn:
        svg.add('<g transform="rotate(%s %s %s)">%s</g>' % (f(turn[0]), f(turn[1]), f(turn[2]), "".join(out)))
    else:
        svg.add("\n".join(out))


def flame_outer():
    # 220 x 420, root at (110, 400): halo and orange body, clear at the root where the blue
    # layer shows, the top torn into uneven tongues; for additive blending.
    w, h = 220, 420
    svg = Svg(w, h)
    cx, base = 110, 400
    faded_teardrop(svg, cx, base + 14, 104, 404, 0.25, 300, 5, ("#6a1800", "#c04010"), 0.08, (290, 380), inner=0.8)
    faded_teardrop(svg, cx + 2, base + 2, 82, 340, 0.27, 300, 12, ("#c03a08", "#ffc860"), 0.17, (280, 362), inner=0.3)
    # Tongues off the shoulders, each leaning its own way and ending at its own height.
    for dx, top, half, deg in ((-16, 22, 30, -5), (20, 64, 26, 7)):
        tb = 250
        faded_teardrop(svg, cx + dx, tb, half, tb - top, 0.32, tb - 50, 6, ("#b83006", "#ffa838"), 0.12,
                       (tb - 70, tb + 20), inner=0.35, turn=(deg, cx + dx, tb))
    svg.save("fx/flame_outer.svg")


def flame_core():
    # 120 x 270, root at (60, 260): the hot yellow-white heart, starting a little above the
    # root so the blue shows under it, its point off centre; laid over the body additively.
    w, h = 120, 270
    svg = Svg(w, h)
    cx, base = 60, 244
    faded_teardrop(svg, cx, base, 48, 236, 0.3, 180, 12, ("#b06010", "#fff6d8"), 0.26, (172, 228), inner=0.25)
    faded_teardrop(svg, cx + 4, base - 16, 20, 120, 0.32, 190, 6, ("#a08040", "#ffffff"), 0.26, (196, 232), inner=0.4,
                   turn=(4, cx, base))
    svg.save("fx/flame_core.svg")


def flame_lick():
    # 90 x 420, root at (45, 400): one loose tongue, clear below its middle, that the flicker
    # flings about over the body so the tip is torn differently from moment to moment.
    w, h = 90, 420
    svg = Svg(w, h)
    faded_teardrop(svg, 45, 330, 30, 320, 0.3, 200, 7, ("#a82800", "#ffb048"), 0.12, (150, 270), inner=0.3)
    svg.save("fx/flame_lick.svg")


def flame_root():
    # 140 x 180, root at (70, 160): the blue, translucent cup at the foot of the flame, bright
    # at its rim and clear at its top where the yellow takes over; additive. It reaches well
    # up, as the chimney's rim hides the lowest 30 units.
    w, h = 140, 180
    svg = Svg(w, h)
    cx, base = 70, 172
    for k in range(7):
        t = k / 6
        s_ = 1 - 0.45 * t
        col = lerp_colour("#0a20e0", "#2a64ff", t)
        g = svg.linear(0, base - 150 * s_, 0, base - 20, [(0, col, 0), (45, col, 0.16), (100, col, 0.36)])
        svg.add('<path d="%s" fill="%s"/>' % (teardrop(cx, base - 6 * t, 56 * s_, 166 * s_, 0.34), g))
    svg.save("fx/flame_root.svg")


def smoke():
    # 128 x 128: a soft, uneven grey puff, lighter in its middle; drawn tinted and alpha-blended.
    s = 128
    svg = Svg(s, s)
    rnd = random.Random(11)
    for _ in range(6):
        x, y = rnd.uniform(44, 84), rnd.uniform(44, 84)
        r = rnd.uniform(30, 44)
        svg.add('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x), f(y), f(r), svg.radial(x, y, r, r, [
            (0, "#ffffff", 0.34), (45, "#f0f0f0", 0.2), (100, "#e0e0e0", 0)])))
    svg.save("fx/smoke.svg")


def glow():
    svg = Svg(512, 512)
    svg.add('<circle cx="256" cy="256" r="256" fill="%s"/>' % svg.radial(256, 256, 256, 256, [
        (0, "#ffb060", 0.55), (20, "#ff9440", 0.32), (45, "#e86a20", 0.14), (75, "#a04010", 0.04), (100, "#602000", 0)]))
    svg.save("fx/glow.svg")


def spark():
    svg = Svg(32, 32)
    svg.add('<circle cx="16" cy="16" r="16" fill="%s"/>' % svg.radial(16, 16, 16, 16, [
        (0, "#ffffff", 1), (18, "#fff6c8", 1), (35, "#ffc040", 0.85), (60, "#ff7a10", 0.35), (100, "#ff5000", 0)]))
    svg.save("fx/spark.svg")


def streak():
    # A flying spark stretched along its flight: a faint tail widening to a hot round head at the
    # right, a thin white core down its middle; the particle's colour tints it as it cools.
    w, h, c, hx = 64, 16, 8, 56
    svg = Svg(w, h)

    def tapered(tail, r):
        return "M%s %s L%s %s A%s %s 0 0 1 %s %s Z" % (f(tail), f(c), f(hx), f(c - r), f(r), f(r), f(hx), f(c + r))

    svg.path(tapered(0, 6.5), fill=svg.linear(0, 0, w, 0, [(0, "#ff7a20", 0), (55, "#ffa040", 0.25), (88, "#ffc060", 0.5),
                                                          (100, "#ffc060", 0.35)]))
    svg.path(tapered(6, 3.2), fill=svg.linear(0, 0, w, 0, [(0, "#ffe0a0", 0), (60, "#fff0c8", 0.6), (90, "#ffffff", 1)]))
    svg.path(tapered(14, 1.3), fill=svg.linear(0, 0, w, 0, [(0, "#ffffff", 0), (50, "#ffffff", 0.8), (100, "#ffffff", 1)]))
    svg.add('<circle cx="%s" cy="%s" r="7" fill="%s"/>' % (hx, c, svg.radial(hx, c, 7, 7, [
        (0, "#ffffff", 1), (30, "#fffbe8", 0.9), (65, "#ffc860", 0.35), (100, "#ff9030", 0)])))
    svg.save("fx/streak.svg")


def hint_touch():
    # 140 x 140 ghost of a fingertip for the first-run hint: a soft light pad with a faint rim.
    svg = Svg(140, 140)
    svg.add('<circle cx="70" cy="70" r="70" fill="%s"/>' % svg.radial(70, 70, 70, 70, [
        (0, "#fff4e0", 0.62), (38, "#fff0d8", 0.42), (62, "#ffe8c8", 0.16), (100, "#ffe0c0", 0)]))
    # A faint dark edge keeps it readable on bright chrome.
    svg.add('<circle cx="70" cy="70" r="46" fill="none" stroke="#000000" stroke-opacity="0.16" stroke-width="5"/>')
    svg.add('<circle cx="70" cy="70" r="42" fill="none" stroke="#fff4e0" stroke-opacity="0.5" stroke-width="3"/>')
    svg.save("fx/hint_touch.svg")


def hint_trail():
    # 60 x 260 streak the ghost leaves behind it as it slides up: brightest under the fingertip
    # (the top, drawn under it), tapering away to nothing.
    svg = Svg(60, 260)
    svg.path("M30 0 C52 0 46 40 40 90 L32 260 L28 260 L20 90 C14 40 8 0 30 0 Z",
             fill=svg.linear(0, 0, 0, 260, [(0, "#fff4e0", 0.42), (45, "#fff0d8", 0.16), (100, "#ffe8c8", 0)]))
    svg.save("fx/hint_trail.svg")


def flash():
    # A burst at the wheel: a hot disc and uneven rays.
    s, c = 192, 96
    svg = Svg(s, s)
    rnd = random.Random(3)
    ray = svg.radial(c, c, 96, 96, [(0, "#fff8e0", 0.9), (30, "#ffc860", 0.5), (100, "#ff7010", 0)])
    for k in range(8):
        a = k * 45 + rnd.uniform(-12, 12)
        ln = rnd.uniform(70, 94)
        svg.add('<path d="M%s %s L%s %s L%s %s L%s %s Z" fill="%s" transform="rotate(%s %s %s)"/>'
                % (f(c), f(c - 6), f(c + ln), f(c), f(c), f(c + 6), f(c - 8), f(c), ray, f(a), c, c))
    svg.add('<circle cx="96" cy="96" r="60" fill="%s"/>' % svg.radial(c, c, 60, 60, [
        (0, "#ffffff", 1), (25, "#fff2c0", 0.8), (55, "#ffa030", 0.3), (100, "#ff6000", 0)]))
    svg.save("fx/flash.svg")


# ---------------------------------------------------------------- scene

def background():
    w, h = 1080, 1920
    svg = Svg(w, h)
    horizon = 1400
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (w, h, svg.linear(0, 0, 0, horizon, [
        (0, "#0b0706"), (60, "#1a110c"), (100, "#23170f")])))
    # A warm, faintly lit wall behind the lighter.
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (w, horizon, svg.radial(540, 900, 620, 760, [
        (0, "#3a2416", 0.55), (60, "#2a180e", 0.25), (100, "#120a06", 0)])))
    # The surface it stands on: a dark wooden top running toward the viewer.
    svg.add('<rect y="%d" width="%d" height="%d" fill="%s"/>' % (horizon, w, h - horizon, svg.linear(0, horizon, 0, h, [
        (0, "#2f1e13"), (12, "#24160d"), (100, "#0e0805")])))
    rnd = random.Random(9)
    grain = []
    for k in range(26):
        y = horizon + 8 + (k ** 1.6) * 2.2
        if y > h: break
        grain.append('<path d="M0 %s Q%s %s 1080 %s" fill="none" stroke="%s" stroke-width="%s" stroke-opacity="%s"/>'
                     % (f(y), f(rnd.uniform(300, 800)), f(y + rnd.uniform(-6, 6)), f(y + rnd.uniform(-4, 4)),
                        "#5a3a22" if k % 2 else "#000000", f(1 + k * 0.12), f(0.18)))
    svg.add("\n".join(grain))
    svg.add('<rect y="%d" width="%d" height="3" fill="#6a4a30" fill-opacity="0.35"/>' % (horizon, w))
    # Vignette.
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (w, h, svg.radial(540, 980, 760, 1180, [
        (0, "#000000", 0), (55, "#000000", 0.1), (85, "#000000", 0.55), (100, "#000000", 0.8)])))
    svg.save("scene/background.svg")


def shadow():
    svg = Svg(600, 90)
    svg.add('<ellipse cx="300" cy="45" rx="300" ry="45" fill="%s"/>' % svg.radial(300, 45, 300, 45, [
        (0, "#000000", 0.75), (50, "#000000", 0.45), (100, "#000000", 0)]))
    svg.save("scene/shadow.svg")


# ---------------------------------------------------------------- interface

ACCENT = "#ff9d2e"


def ui_panel():
    # 192 x 192, corner radius 36: nine-slice with 48-unit insets on every side.
    svg = Svg(192, 192)
    d = rrect(2, 2, 188, 188, 36, 36, 36, 36)
    svg.path(d, fill=svg.linear(0, 0, 0, 192, [(0, "#2a221d"), (100, "#17120f")]), opacity=0.94)
    svg.path(rrect(3, 3, 186, 186, 35, 35, 35, 35), stroke=svg.linear(0, 0, 0, 192, [(0, "#ffffff", 0.16), (100, "#ffffff", 0.04)]), sw=2)
    svg.save("ui/panel.svg")


def ui_button():
    # The accent ring is the button's outer edge: one antialiased edge against whatever lies
    # behind. A dark rim left outside the ring, under a pixel wide at phone sizes, covered its
    # pixels unevenly and read as a jagged outline.
    svg = Svg(160, 160)
    svg.add('<circle cx="80" cy="80" r="74" fill="%s"/>' % svg.radial(80, 60, 100, 100, [(0, "#3a2f27"), (100, "#1a1410")]))
    svg.path(circle_d(80, 80, 78) + " " + circle_d(80, 80, 72.5), fill=ACCENT, rule="evenodd")
    svg.add('<path d="M30 62 Q80 18 130 62 Q80 44 30 62 Z" fill="#ffffff" fill-opacity="0.12"/>')
    svg.save("ui/button_round.svg")


def ui_accent():
    svg = Svg(64, 64)
    svg.add('<rect width="64" height="64" rx="12" fill="%s"/>' % ACCENT)
    svg.save("ui/accent.svg")


def ui_accent_button():
    # 192 x 192 accent face with the panel's corner radius (36), for nine-slicing with the same
    # 40-unit border: accent buttons, fills and toasts stand rounded beside the dark buttons.
    svg = Svg(192, 192)
    svg.path(rrect(2, 2, 188, 188, 36, 36, 36, 36), fill=svg.linear(0, 0, 0, 192, [(0, "#ffb45a"), (55, ACCENT), (100, "#e98320")]))
    svg.path(rrect(3, 3, 186, 186, 35, 35, 35, 35), stroke=svg.linear(0, 0, 0, 192, [(0, "#ffffff", 0.45), (40, "#ffffff", 0.08), (100, "#7a3f0c", 0.35)]), sw=2)
    svg.save("ui/button_accent.svg")


def ui_lock():
    # 120 x 120 padlock in the accent's metal: a steel shackle over a warm body with a keyhole.
    svg = Svg(120, 120)
    shackle = svg.linear(30, 0, 90, 0, [(0, "#6f7680"), (35, "#eef2f6"), (65, "#c9ced5"), (100, "#5d636c")])
    svg.path("M36 58 V38 A24 24 0 0 1 84 38 V58", stroke=shackle, sw=11, extra=' stroke-linecap="round"')
    svg.path(rrect(18, 52, 84, 62, 14, 14, 16, 16), fill="#7a3f0c")
    svg.path(rrect(20, 54, 80, 58, 12, 12, 14, 14), fill=svg.linear(0, 54, 0, 112, [(0, "#ffc46e"), (45, "#ff9d2e"), (100, "#c4620e")]))
    svg.path(rrect(24, 57, 72, 10, 5, 5, 5, 5), fill="#ffffff", opacity=0.28)
    svg.path(circle_d(60, 79, 9) + " M56 84 H64 L66 100 H54 Z", fill="#3a1e08")
    svg.save("ui/lock.svg")


def ui_coin():
    # 120 x 120 gold coin: rim, raised face and a small flame struck into it.
    svg = Svg(120, 120)
    svg.path(circle_d(60, 60, 57), fill="#8a4a0c")
    svg.path(circle_d(60, 60, 54), fill=svg.radial(48, 40, 80, 80, [(0, "#ffe2a0"), (55, "#ffae3c"), (100, "#d06a10")]))
    svg.path(circle_d(60, 60, 41), stroke="#a85a10", sw=3, opacity=0.7)
    svg.path(circle_d(60, 60, 39), fill=svg.radial(52, 46, 60, 60, [(0, "#ffd68a"), (100, "#f08c22")]))
    svg.path(teardrop(60, 84, 16, 46, 0.3), fill="#a3520c", opacity=0.85)
    svg.path("M30 44 Q60 12 90 44 Q60 28 30 44 Z", fill="#ffffff", opacity=0.22)
    svg.save("ui/coin.svg")


def ui_video():
    # 120 x 120 advert badge: a rounded screen with a play mark.
    svg = Svg(120, 120)
    svg.path(rrect(6, 18, 108, 84, 20, 20, 20, 20), fill="#7a3f0c")
    svg.path(rrect(8, 20, 104, 80, 18, 18, 18, 18), fill=svg.linear(0, 20, 0, 100, [(0, "#ffc46e"), (50, "#ff9d2e"), (100, "#c4620e")]))
    svg.path("M48 40 L82 60 L48 80 Z", fill="#2a170a", extra=' stroke="#2a170a" stroke-width="6" stroke-linejoin="round"')
    svg.path(rrect(14, 24, 92, 12, 6, 6, 6, 6), fill="#ffffff", opacity=0.22)
    svg.save("ui/video.svg")


def ui_plain():
    # A white rounded swatch, for faces that take their colour from a tint.
    svg = Svg(64, 64)
    svg.add('<rect width="64" height="64" rx="12" fill="#ffffff"/>')
    svg.save("ui/plain.svg")


def ui_star():
    # 120 x 120 rounded five-point star in light greys, so its tint (grey or the accent) is its colour.
    svg = Svg(120, 120)
    pts = []
    for k in range(10):
        r = 54 if k % 2 == 0 else 23
        a = math.radians(-90 + 36 * k)
        pts.append((60 + r * math.cos(a), 64 + r * math.sin(a)))
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts) + " Z"
    svg.path(d, fill="#8c8c8c", extra=' stroke="#8c8c8c" stroke-width="10" stroke-linejoin="round"')
    svg.path(d, fill=svg.linear(0, 10, 0, 112, [(0, "#ffffff"), (60, "#f0f0f0"), (100, "#c8c8c8")]),
             extra=' stroke="%s" stroke-width="5" stroke-linejoin="round"' % "#f4f4f4")
    inner = []
    for k in range(10):
        r = 30 if k % 2 == 0 else 13
        a = math.radians(-90 + 36 * k)
        inner.append((60 + r * math.cos(a), 58 + r * math.sin(a)))
    svg.path("M" + " L".join("%s %s" % (f(x), f(y)) for x, y in inner) + " Z", fill="#ffffff", opacity=0.45,
             extra=' stroke="#ffffff" stroke-opacity="0.45" stroke-width="4" stroke-linejoin="round"')
    svg.save("ui/star.svg")


def icon():
    s = 512
    svg = Svg(s, s)
    svg.add('<rect width="512" height="512" rx="112" fill="%s"/>' % svg.linear(0, 0, 0, 512, [(0, "#2a1a10"), (100, "#0c0706")]))
    svg.add('<circle cx="220" cy="200" r="220" fill="%s"/>' % svg.radial(220, 200, 220, 220, [(0, "#ff9a40", 0.45), (100, "#ff6a10", 0)]))
    # A small open lighter: body, chimney, flame.
    fin = FINISHES["chrome"]
    svg.add('<path d="%s" fill="%s"/>' % (rrect(150, 270, 212, 190, 3, 3, 26, 26), svg.linear(150, 0, 362, 0, fin["sheen"])))
    svg.add('<path d="%s" fill="%s"/>' % (rrect(150, 270, 212, 190, 3, 3, 26, 26), svg.linear(0, 270, 0, 460, [(0, "#000000", 0), (100, "#000000", 0.4)])))
    svg.add('<path d="%s" fill="%s"/>' % (rrect(164, 186, 130, 84, 3, 3, 0, 0), svg.linear(164, 0, 294, 0, [(0, "#555a61"), (30, "#eef1f4"), (100, "#5a5f66")])))
    for x in (186, 216, 246, 276):
        for y in (210, 240):
            svg.add('<circle cx="%d" cy="%d" r="7" fill="#1a1c20"/>' % (x, y))
    svg.add('<path d="%s" fill="%s"/>' % (teardrop(229, 200, 48, 170, 0.26), svg.radial(229, 150, 52, 130, [(0, "#fff6d0"), (40, "#ffb040"), (100, "#ff6a10", 0.2)])))
    svg.add('<path d="%s" fill="%s"/>' % (teardrop(229, 196, 20, 90, 0.3), svg.radial(229, 170, 22, 60, [(0, "#ffffff"), (100, "#fff0b0", 0.4)])))
    svg.add('<path d="M362 270 L452 150 L372 110 L340 200 Z" fill="%s"/>' % svg.linear(340, 0, 452, 0, fin["sheen"]))
    svg.save("ui/icon.svg")


def ui_bar():
    # 720 x 36 loading bar, drawn filled from the left: a warm gradient pill with a soft top light.
    svg = Svg(720, 36)
    fill = svg.linear(0, 0, 720, 0, [(0, "#d2641a"), (100, ACCENT)])
    svg.path(rrect(0, 0, 720, 36, 18, 18, 18, 18), fill=fill)
    svg.path(rrect(10, 4, 700, 12, 6, 6, 6, 6), fill="#ffffff", opacity=0.25)
    svg.save("ui/bar.svg")
    # The groove it fills: the panel's dark brown, a shade lighter along the bottom edge.
    svg = Svg(720, 36)
    svg.path(rrect(0, 0, 720, 36, 18, 18, 18, 18), fill="#3a2f27")
    svg.path(rrect(2, 2, 716, 30, 15, 15, 15, 15), fill="#1a1410")
    svg.save("ui/bar_track.svg")


def ui_select_ring():
    # 192 x 192 white rounded outline, nine-sliced like the panel; its tint is its colour.
    svg = Svg(192, 192)
    svg.path(rrect(4, 4, 184, 184, 40, 40, 40, 40), stroke="#ffffff", sw=8)
    svg.save("ui/select_ring.svg")


def ui_torch():
    # 120 x 120 torch pointing up, in light greys so a tint is its colour: a flared head with a
    # lens, a ribbed grip and a switch, three short rays above.
    svg = Svg(120, 120)
    metal = svg.linear(38, 0, 82, 0, [(0, "#8c8c8c"), (40, "#f4f4f4"), (100, "#9a9a9a")])
    svg.path("M34 34 H86 L76 58 H44 Z", fill=metal)
    svg.path(rrect(36, 30, 48, 8, 4, 4, 4, 4), fill="#ffffff")
    svg.path(rrect(46, 58, 28, 52, 5, 5, 8, 8), fill=metal)
    for y in (72, 80, 88, 96):
        svg.path(rrect(46, y, 28, 3, 1, 1, 1, 1), fill="#707070", opacity=0.5)
    svg.path(rrect(55, 62, 10, 7, 3, 3, 3, 3), fill="#5a5a5a")
    for x1, y1, x2, y2 in ((60, 22, 60, 6), (44, 24, 34, 11), (76, 24, 86, 11)):
        svg.add('<path d="M%d %d L%d %d" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>' % (x1, y1, x2, y2))
    svg.save("ui/torch.svg")


def ui_fuel():
    # 120 x 120 drop of lighter fuel in light greys, so a tint is its colour: a full drop with a
    # rim, a level line across its belly and a glint.
    svg = Svg(120, 120)
    svg.path(teardrop(60, 112, 40, 104, 0.33), fill="#8c8c8c")
    svg.path(teardrop(60, 106, 34, 94, 0.33), fill=svg.linear(0, 12, 0, 106, [(0, "#ffffff"), (60, "#eeeeee"), (100, "#c4c4c4")]))
    svg.path(rrect(32, 70, 56, 6, 3, 3, 3, 3), fill="#8c8c8c", opacity=0.6)
    svg.path("M46 62 Q46 44 58 30 Q52 48 54 62 Z", fill="#ffffff", opacity=0.8)
    svg.save("ui/fuel.svg")


def main():
    for skin in FINISHES:
        case_part(skin, "body")
        case_part(skin, "lid")
    lid_inside(); cam_spring()
    hinge(); hook(); chimney(); chimney_back(); wick(); wheel(); wheel_shade()
    flame_outer(); flame_core(); flame_lick(); flame_root(); smoke(); glow(); spark(); streak(); flash()
    hint_touch(); hint_trail()
    background(); shadow()
    ui_panel(); ui_button(); ui_accent(); ui_accent_button(); ui_lock(); ui_coin(); ui_video(); ui_bar(); ui_plain(); ui_star(); ui_select_ring(); ui_torch(); ui_fuel(); icon()


if __name__ == "__main__":
    main()
