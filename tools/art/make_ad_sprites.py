#!/usr/bin/env python3
# Writes the ad stand-ins' house-advert sprites into assets/sprites/ads/ (run from anywhere;
# deterministic). The adverts also reuse the lighter's own sprites. Only features the app's
# SVG rasteriser honours: userSpaceOnUse gradients, plain stop-color attributes, no filters,
# clip paths, patterns or <use>.

import math
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites", "ads")


def write(name, w, h, body, defs=""):
    with open(os.path.join(OUT, name), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h))
        if defs:
            f.write("<defs>\n" + defs + "</defs>\n")
        f.write(body)
        f.write("</svg>\n")


def stops(lst):
    return "".join('<stop offset="%s%%" stop-color="%s" stop-opacity="%s"/>' % s for s in lst)


def lin(id, x1, y1, x2, y2, st):
    return '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>\n' % (
        id, x1, y1, x2, y2, stops(st))


def rad(id, cx, cy, rx, ry, st):
    return ('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1" fx="0" fy="0" '
            'gradientTransform="translate(%s %s) scale(%s %s)">%s</radialGradient>\n') % (id, cx, cy, rx, ry, stops(st))


# Full-screen backdrops, drawn at half the canvas (540 x 960) and stretched: a spotlight with
# soft rays and floating motes behind the showcase, darker towards the edges and the floor.
def backdrop(name, base, spot, ray, dust, seed):
    rnd = random.Random(seed)
    w, h = 540, 960
    defs = lin("base", 0, 0, 0, h, [(0, base[0], 1), (50, base[1], 1), (100, base[2], 1)])
    defs += rad("spot", 270, 480, 330, 380, [(0, spot[0], 0.62), (40, spot[1], 0.28), (100, spot[1], 0)])
    defs += rad("vig", 270, 480, 420, 620, [(60, "#000000", 0), (100, "#000000", 0.55)])
    defs += lin("floor", 0, 640, 0, 960, [(0, "#000000", 0), (100, "#000000", 0.45)])
    body = '<rect x="0" y="0" width="%d" height="%d" fill="url(#base)"/>\n' % (w, h)
    cx, cy, n, r = 270, 480, 18, 900
    for i in range(n):
        a0 = (i / n) * 2 * math.pi
        a1 = a0 + math.pi / n * 0.55
        p = "M%d %d L%.1f %.1f L%.1f %.1f Z" % (cx, cy, cx + r * math.cos(a0), cy + r * math.sin(a0),
                                                 cx + r * math.cos(a1), cy + r * math.sin(a1))
        body += '<path d="%s" fill="%s" opacity="0.045"/>\n' % (p, ray)
    body += '<rect x="0" y="0" width="%d" height="%d" fill="url(#spot)"/>\n' % (w, h)
    for _ in range(26):
        x, y = rnd.uniform(10, 530), rnd.uniform(20, 940)
        size = rnd.choice([1.5, 2, 2.5, 3, 4, 6])
        op = rnd.uniform(0.05, 0.18) if size < 4 else rnd.uniform(0.03, 0.07)
        body += '<circle cx="%.1f" cy="%.1f" r="%s" fill="%s" opacity="%.2f"/>\n' % (x, y, size, dust, op)
    body += '<rect x="0" y="640" width="%d" height="320" fill="url(#floor)"/>\n' % w
    body += '<rect x="0" y="0" width="%d" height="%d" fill="url(#vig)"/>\n' % (w, h)
    write(name, w, h, body, defs)


def main():
    os.makedirs(OUT, exist_ok=True)
    backdrop("backdrop_warm.svg", ("#1d0f08", "#2c150a", "#090403"), ("#ffa348", "#c4501b"), "#ffd9a0", "#ffe2b8", 7)
    backdrop("backdrop_cool.svg", ("#06101f", "#0b2340", "#02050b"), ("#58c4ff", "#1f5fb8"), "#bfe6ff", "#d8f0ff", 11)

    # A white pill shaded top to bottom, so a tinted one keeps its depth (nine-slice 48 a side).
    defs = lin("g", 0, 0, 0, 96, [(0, "#ffffff", 1), (100, "#d9d9d9", 1)])
    defs += lin("hi", 0, 0, 0, 48, [(0, "#ffffff", 0.55), (100, "#ffffff", 0)])
    write("pill.svg", 96, 96,
          '<rect x="0" y="0" width="96" height="96" rx="48" ry="48" fill="url(#g)"/>\n'
          '<rect x="14" y="6" width="68" height="40" rx="20" ry="20" fill="url(#hi)"/>\n', defs)
    # A flat white pill for tags and bars (nine-slice 48).
    write("pill_flat.svg", 96, 96, '<rect x="0" y="0" width="96" height="96" rx="48" ry="48" fill="#ffffff"/>\n')

    # The close control: a translucent dark disc with a faint rim, a cross, and a ring that is
    # filled round as its wait runs.
    write("disc.svg", 120, 120,
          '<circle cx="60" cy="60" r="57" fill="#000000" opacity="0.55"/>\n'
          '<circle cx="60" cy="60" r="56" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.35"/>\n')
    write("cross.svg", 120, 120,
          '<path d="M42 42 L78 78 M78 42 L42 78" fill="none" stroke="#ffffff" stroke-width="9" '
          'stroke-linecap="round"/>\n')
    write("ring.svg", 120, 120, '<circle cx="60" cy="60" r="50" fill="none" stroke="#ffffff" stroke-width="8"/>\n')

    # A gold coin with a rim and a flame struck on it: the rewarded advert's prize.
    defs = rad("face", 66, 58, 84, 84, [(0, "#fff1b0", 1), (45, "#ffc53d", 1), (100, "#d9890f", 1)])
    defs += lin("rim", 0, 0, 160, 160, [(0, "#ffe48a", 1), (50, "#c47a0a", 1), (100, "#8a4f05", 1)])
    defs += lin("flame", 0, 44, 0, 118, [(0, "#ffffff", 0.9), (100, "#ffe7a0", 0.9)])
    write("coin.svg", 160, 160,
          '<circle cx="80" cy="80" r="76" fill="url(#rim)"/>\n'
          '<circle cx="80" cy="80" r="64" fill="url(#face)"/>\n'
          '<circle cx="80" cy="80" r="56" fill="none" stroke="#b8720c" stroke-width="3" opacity="0.6"/>\n'
          '<path d="M80 42 C92 62 106 74 104 94 C102 110 92 118 80 118 C68 118 58 110 56 94 C55 80 64 72 70 62 '
          'C72 74 76 78 80 80 C82 70 80 56 80 42 Z" fill="#a8640a" opacity="0.55"/>\n'
          '<path d="M81 46 C92 64 103 76 101 94 C99 108 91 114 81 114 C70 114 61 108 59 95 C58 83 65 76 70 68 '
          'C72 78 76 82 81 84 C83 74 82 60 81 46 Z" fill="url(#flame)" opacity="0.35"/>\n'
          '<path d="M36 52 A52 52 0 0 1 84 28" fill="none" stroke="#ffffff" stroke-width="6" '
          'stroke-linecap="round" opacity="0.5"/>\n', defs)

    # The secondary banner's icon: a torch throwing its beam, on a blue tile.
    defs = lin("tile", 0, 0, 0, 128, [(0, "#3fa8ff", 1), (100, "#1257c9", 1)])
    defs += lin("beam", 70, 0, 128, 0, [(0, "#fffbe0", 0.95), (100, "#fffbe0", 0)])
    defs += lin("body", 0, 50, 0, 90, [(0, "#f4f7fb", 1), (100, "#a9b6c6", 1)])
    write("torch.svg", 128, 128,
          '<rect x="2" y="2" width="124" height="124" rx="30" ry="30" fill="url(#tile)"/>\n'
          '<rect x="4" y="4" width="120" height="58" rx="28" ry="28" fill="#ffffff" opacity="0.12"/>\n'
          '<path d="M74 52 L124 26 L124 102 L74 76 Z" fill="url(#beam)"/>\n'
          '<rect x="22" y="56" width="40" height="16" rx="6" ry="6" fill="url(#body)"/>\n'
          '<path d="M60 50 L78 46 L78 82 L60 78 Z" fill="url(#body)"/>\n'
          '<rect x="30" y="60" width="8" height="8" rx="2" ry="2" fill="#1f6fe0"/>\n'
          '<circle cx="78" cy="64" r="7" fill="#fffbe0"/>\n', defs)

    # The primary network's smart banner: a warm dark strip across the canvas, amber along its top.
    w, h = 1080, 160
    defs = lin("bg", 0, 0, 0, h, [(0, "#2e1a10", 1), (100, "#140a06", 1)])
    defs += lin("sheen", 0, 0, w, 0, [(0, "#ff9d2e", 0.0), (55, "#ff9d2e", 0.10), (100, "#ff9d2e", 0.0)])
    defs += lin("edge", 0, 0, w, 0, [(0, "#ff9d2e", 0.2), (50, "#ffc36b", 1), (100, "#ff9d2e", 0.2)])
    body = '<rect x="0" y="0" width="%d" height="%d" fill="url(#bg)"/>\n' % (w, h)
    body += '<path d="M380 0 L640 0 L520 %d L260 %d Z" fill="url(#sheen)"/>\n' % (h, h)
    body += '<path d="M700 0 L760 0 L640 %d L580 %d Z" fill="url(#sheen)"/>\n' % (h, h)
    body += '<rect x="0" y="0" width="%d" height="4" fill="url(#edge)"/>\n' % w
    body += '<rect x="0" y="4" width="%d" height="2" fill="#000000" opacity="0.4"/>\n' % w
    write("banner_primary.svg", w, h, body, defs)

    # The secondary network's banner: a light card with a blue rim, narrower than the canvas.
    w, h = 960, 160
    defs = lin("bg", 0, 0, 0, h, [(0, "#ffffff", 1), (100, "#dcebfb", 1)])
    defs += lin("band", 0, 0, w, 0, [(0, "#1e7cf2", 0.16), (40, "#1e7cf2", 0.0), (100, "#1e7cf2", 0.08)])
    body = '<rect x="1" y="1" width="%d" height="%d" rx="30" ry="30" fill="url(#bg)"/>\n' % (w - 2, h - 2)
    body += '<rect x="1" y="1" width="%d" height="%d" rx="30" ry="30" fill="url(#band)"/>\n' % (w - 2, h - 2)
    body += ('<rect x="2" y="2" width="%d" height="%d" rx="29" ry="29" fill="none" stroke="#5aa6ff" '
             'stroke-width="3"/>\n' % (w - 4, h - 4))
    write("banner_secondary.svg", w, h, body, defs)


if __name__ == "__main__":
    main()
