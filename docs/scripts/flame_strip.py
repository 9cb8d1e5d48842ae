#!/usr/bin/env python3
# Tiles 30 consecutive screenshots of the lit flame (540x960) into one strip and measures, frame
# by frame, the flame's height and width above the chimney's rim and its brightness.
#   docs/scripts/flame_strip.py FRAME_DIR OUT.png [N]  (FRAME_DIR/strip_00.png .. strip_29.png)
# With N, frames strip_00 .. strip_<N-1> (60 a second) are measured too, and each measure's
# strongest frequency (its spectrum's peak between 1 and 20 Hz) is printed.
# Needs ImageMagick's convert and montage.
import statistics
import subprocess
import sys

CROP = (60, 120, 200, 280)  # x, y, w, h in pixels: the flame and its near glow at 540x960
RIM = 390                   # the chimney's rim, in pixels from the top
LIT = 128                   # a pixel of the flame is at least this bright (0..255 luminance)


def pixels(path):
    x, y, w, h = CROP
    raw = subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    return [[raw[(r * w + c) * 3:(r * w + c) * 3 + 3] for c in range(w)] for r in range(h)]


def measure(path):
    rows = pixels(path)
    top, widest, total, lit = None, 0, 0.0, 0
    for r, row in enumerate(rows):
        if CROP[1] + r >= RIM:
            break
        xs = []
        for c, (red, green, blue) in enumerate(row):
            lum = 0.299 * red + 0.587 * green + 0.114 * blue
            total += lum
            if lum >= LIT:
                xs.append(c)
                lit += 1
        if xs:
            top = r if top is None else top
            widest = max(widest, xs[-1] - xs[0] + 1)
    height = RIM - (CROP[1] + top) if top is not None else 0
    return height, widest, total / (CROP[2] * (RIM - CROP[1])), lum_lit(rows)


def lum_lit(rows):
    # The flame's own light: the luminance summed over its pixels, in thousands.
    out = 0.0
    for r, row in enumerate(rows):
        if CROP[1] + r >= RIM:
            break
        for red, green, blue in row:
            lum = 0.299 * red + 0.587 * green + 0.114 * blue
            if lum >= LIT:
                out += lum
    return out / 1000


def strongest(v, rate=60.0):
    import cmath
    mean = statistics.mean(v)
    n = len(v)
    best, at = 0, 0
    for k in range(1, n // 2):
        hz = k * rate / n
        if hz < 1 or hz > 20:
            continue
        p = abs(sum((x - mean) * cmath.exp(-2j * cmath.pi * k * i / n) for i, x in enumerate(v)))
        if p > best:
            best, at = p, hz
    return at


def main():
    folder, out = sys.argv[1], sys.argv[2]
    frames = ["%s/strip_%02d.png" % (folder, i) for i in range(30)]
    x, y, w, h = CROP
    subprocess.run(["montage"] + frames + ["-crop", "%dx%d+%d+%d" % (w, h, x, y), "-tile", "10x3", "-geometry",
                                           "+2+2", "-background", "#202020", out], check=True)
    m = [measure(f) for f in frames]
    names = (("height px", 0), ("width px", 1), ("region lum", 2), ("flame lum", 3))
    for name, k in names:
        v = [row[k] for row in m]
        mean = statistics.mean(v)
        turns = sum(1 for i in range(1, len(v) - 1) if v[i] > v[i - 1] and v[i] >= v[i + 1])
        print("%-10s min %7.1f max %7.1f mean %7.1f  range %5.1f %%  sd %4.1f %%  peaks %d in 0.5 s" % (
            name, min(v), max(v), mean, 100 * (max(v) - min(v)) / mean, 100 * statistics.pstdev(v) / mean, turns))
    if len(sys.argv) > 3:
        longer = [measure("%s/strip_%02d.png" % (folder, i)) for i in range(int(sys.argv[3]))]
        for name, k in names:
            print("%-10s strongest at %.1f Hz over %d frames" % (name, strongest([row[k] for row in longer]), len(longer)))


if __name__ == "__main__":
    main()
