#!/usr/bin/env python3
"""Writes strip.bmp, the command bar tests' tool images: three 16 x 16 images at four bits per
pixel on the button face, each a filled square of its own colour (red, green, blue) inside a
black frame, so a test can tell which image a button shows by its middle pixel."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "resources", "images"))
import imagefile  # noqa: E402

PALETTE16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
             (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
             (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
FACE, FRAME = 7, 0
COLOURS = [9, 10, 12]  # red, green, blue


def image(colour):
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            inside = 2 <= x <= 13 and 2 <= y <= 13
            edge = x in (2, 13) or y in (2, 13)
            row.append(FACE if not inside else FRAME if edge else colour)
        rows.append(row)
    return rows


def main():
    images = [image(c) for c in COLOURS]
    rows = [sum((img[y] for img in images), []) for y in range(16)]
    with open(os.path.join(HERE, "strip.bmp"), "wb") as f:
        f.write(imagefile.bmp_bytes(rows, 4, PALETTE16))


if __name__ == "__main__":
    main()
