#!/usr/bin/env python3
"""Writes the tiny images the test resource script names: run it from anywhere after changing
a picture here."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "resources", "images"))
import imagefile  # noqa: E402

# 12 x 5, one bit per pixel; '#' black, '.' white.
CHECKER = ["#.#.#.#.#.#.",
           ".#.#.#.#.#.#",
           "############",
           "............",
           "#..........#"]

# 8 x 3 at four bits per pixel, indices into the sixteen-colour palette.
STRIPES = ["01234567", "89abcdef", "ffffffff"]

PALETTE16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
             (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
             (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def icon(size):
    # A red square with a transparent one-pixel border.
    return [[(255, 0, 0, 255) if 0 < x < size - 1 and 0 < y < size - 1 else (0, 0, 0, 0)
             for x in range(size)] for y in range(size)]


def main():
    rows = [[0 if c == "#" else 1 for c in line] for line in CHECKER]
    with open(os.path.join(HERE, "checker.bmp"), "wb") as f:
        f.write(imagefile.bmp_bytes(rows, 1, [(0, 0, 0), (255, 255, 255)]))
    rows = [[int(c, 16) for c in line] for line in STRIPES]
    with open(os.path.join(HERE, "stripes.bmp"), "wb") as f:
        f.write(imagefile.bmp_bytes(rows, 4, PALETTE16))
    with open(os.path.join(HERE, "square.ico"), "wb") as f:
        f.write(imagefile.ico_bytes([icon(16), icon(32)]))


if __name__ == "__main__":
    main()
