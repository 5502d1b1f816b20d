#!/usr/bin/env python3
"""Builds the program's icon from the one drawing below: an open book with lines of pointed
text and a ribbon, on a rounded blue tile. It writes the scalable pelmora.svg for the desktop,
pelmora-N.png at each desktop size, and pelmora.ico (icon resource 101, which also becomes the
window's icon). The drawing is in units of a 1 x 1 square; every size is rendered from it with
4 x 4 samples a pixel. The outputs are committed; run this after changing the drawing.

    make_icons.py [OUTPUT_FOLDER]
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images"))
import imagefile  # noqa: E402

PNG_SIZES = [16, 24, 32, 48, 64, 128, 256]
ICO_SIZES = [16, 24, 32, 48, 64, 256]

TILE = (0x1F, 0x3F, 0x7A)
PAGE = (0xFB, 0xF6, 0xE6)
INK = (0x22, 0x22, 0x33)
RIBBON = (0xD9, 0x3A, 0x2B)


def rounded_rect(x0, y0, x1, y1, r, steps=12):
    points = []
    corners = [(x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90),
               (x0 + r, y0 + r, 180)]
    for cx, cy, start in corners:
        for i in range(steps + 1):
            a = math.radians(start + 90 * i / steps)
            points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def word(left, right, y_at, thickness):
    """A word of a line that follows a page's slant: y_at(x) is the line's top at x."""
    return [(left, y_at(left)), (right, y_at(right)), (right, y_at(right) + thickness),
            (left, y_at(left) + thickness)]


def drawing():
    """(kind, geometry, colour) in painting order; kind is 'rect' (x0, y0, x1, y1, radius),
    'polygon' (points) or 'circle' (cx, cy, r)."""
    shapes = [("rect", (0.04, 0.04, 0.96, 0.96, 0.18), TILE)]
    # Two pages meeting at the spine, their outer corners raised.
    shapes.append(("polygon", [(0.13, 0.24), (0.30, 0.22), (0.48, 0.28), (0.48, 0.80),
                               (0.30, 0.74), (0.13, 0.76)], PAGE))
    shapes.append(("polygon", [(0.52, 0.28), (0.70, 0.22), (0.87, 0.24), (0.87, 0.76),
                               (0.70, 0.74), (0.52, 0.80)], PAGE))
    # Lines of words with vowel points under them, right-aligned as Hebrew is. The pages sink
    # toward the spine, and the lines with them.
    slant = 0.11
    words = [((0.18, 0.27), (0.31, 0.44)), ((0.18, 0.34), (0.38, 0.44)),
             ((0.22, 0.29), (0.33, 0.44)), ((0.18, 0.36), (0.40, 0.44))]
    for i, line in enumerate(words):
        base = 0.33 + 0.11 * i
        left_page = lambda x, base=base: base + slant * (x - 0.18)  # noqa: E731
        right_page = lambda x, base=base: base + slant * (0.82 - x)  # noqa: E731
        for a, b in line:
            shapes.append(("polygon", word(a, b, left_page, 0.03), INK))
            shapes.append(("polygon", word(1 - b, 1 - a, right_page, 0.03), INK))
        for x in (0.23, 0.35, 0.41):
            shapes.append(("circle", (x, left_page(x) + 0.058, 0.012), INK))
            shapes.append(("circle", (1 - x, right_page(1 - x) + 0.058, 0.012), INK))
    # A ribbon hanging from the right page.
    shapes.append(("polygon", [(0.74, 0.23), (0.80, 0.235), (0.80, 0.90), (0.77, 0.86),
                               (0.74, 0.90)], RIBBON))
    return shapes


def outline(kind, geometry):
    if kind == "rect":
        return rounded_rect(*geometry)
    if kind == "circle":
        cx, cy, r = geometry
        return [(cx + r * math.cos(2 * math.pi * i / 24), cy + r * math.sin(2 * math.pi * i / 24))
                for i in range(24)]
    return geometry


def render(size, samples=4):
    """RGBA rows: each shape's coverage from its polygon, painted over the ones before."""
    n = size * samples
    color = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    for kind, geometry, rgb in drawing():
        polygon = [(x * n, y * n) for x, y in outline(kind, geometry)]
        cover = [[0] * size for _ in range(size)]
        ys = [p[1] for p in polygon]
        for sy in range(max(0, int(min(ys))), min(n, int(max(ys)) + 1)):
            yc = sy + 0.5
            xs = []
            for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
                if (y0 <= yc) != (y1 <= yc):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            row = cover[sy // samples]
            for a, b in zip(xs[::2], xs[1::2]):
                for sx in range(max(0, math.ceil(a - 0.5)), min(n, math.floor(b - 0.5) + 1)):
                    row[sx // samples] += 1
        full = samples * samples
        for y in range(size):
            for x in range(size):
                c = cover[y][x]
                if not c:
                    continue
                a = c / full
                r, g, b, da = color[y][x]
                out = a + da * (1 - a)
                mix = [(s / 255 * a + d * da * (1 - a)) / out for s, d in zip(rgb, (r, g, b))]
                color[y][x] = (mix[0], mix[1], mix[2], out)
    return [[(round(r * 255), round(g * 255), round(b * 255), round(a * 255))
             for (r, g, b, a) in row] for row in color]


def svg():
    # Drawn on a 256-unit grid: some renderers handle a viewBox of one unit poorly.
    k = 256

    def hexcolor(rgb):
        return "#%02x%02x%02x" % rgb

    def n(v):
        return "%g" % round(v * k, 3)

    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
             'viewBox="0 0 256 256">']
    for kind, geometry, rgb in drawing():
        fill = hexcolor(rgb)
        if kind == "rect":
            x0, y0, x1, y1, r = geometry
            lines.append('  <rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>' %
                         (n(x0), n(y0), n(x1 - x0), n(y1 - y0), n(r), fill))
        elif kind == "circle":
            lines.append('  <circle cx="%s" cy="%s" r="%s" fill="%s"/>' %
                         (n(geometry[0]), n(geometry[1]), n(geometry[2]), fill))
        else:
            points = " ".join("%s,%s" % (n(x), n(y)) for x, y in geometry)
            lines.append('  <polygon points="%s" fill="%s"/>' % (points, fill))
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    images = {size: render(size) for size in sorted(set(PNG_SIZES + ICO_SIZES))}
    for size in PNG_SIZES:
        with open(os.path.join(folder, "pelmora-%d.png" % size), "wb") as f:
            f.write(imagefile.png_bytes(images[size]))
    with open(os.path.join(folder, "pelmora.ico"), "wb") as f:
        f.write(imagefile.ico_bytes([images[size] for size in ICO_SIZES]))
    with open(os.path.join(folder, "pelmora.svg"), "w") as f:
        f.write(svg())


if __name__ == "__main__":
    main()
