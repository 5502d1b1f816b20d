#!/usr/bin/env python3
"""Builds the program's bitmaps from the pictures below: the outline markers, the tool button
strip, the Search dialog's keyboard and the About logo. Every picture is text: one character a
pixel. Run it after changing a picture; the .bmp files it writes beside it are committed, and
a test rebuilds them to check they still match.

    make_images.py [OUTPUT_FOLDER]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import imagefile  # noqa: E402

BLACK_WHITE = [(0, 0, 0), (255, 255, 255)]  # index 0 black, 1 white


def one_bit(picture):
    """Rows of '#' (black) and anything else (white) as palette indices."""
    return [[0 if c == "#" else 1 for c in line] for line in picture]


# The outline markers, 9 x 9: a closed group, an open group and a page.
MARKER_CLOSED = ["#########",
                 "#.......#",
                 "#...#...#",
                 "#...#...#",
                 "#.#####.#",
                 "#...#...#",
                 "#...#...#",
                 "#.......#",
                 "#########"]

MARKER_OPEN = ["#########",
               "#.......#",
               "#.......#",
               "#.......#",
               "#.#####.#",
               "#.......#",
               "#.......#",
               "#.......#",
               "#########"]

MARKER_PAGE = [".#####...",
               ".#...##..",
               ".#.#.###.",
               ".#.....#.",
               ".#.###.#.",
               ".#.....#.",
               ".#.###.#.",
               ".#.....#.",
               ".#######."]

# The tool buttons, 16 x 16 each at four bits per pixel. '.' is the grey of the button face
# the images stand on; the other letters name colours of the standard sixteen-colour palette.
PALETTE16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
             (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
             (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
COLOR = {"#": 0, "m": 1, "g": 2, "o": 3, "n": 4, "p": 5, "t": 6, "s": 7, "d": 8, "r": 9,
         "G": 10, "y": 11, "b": 12, "M": 13, "c": 14, "w": 15, ".": 7}

TOOL_PREVIOUS = ["................",
                 "................",
                 "......#.........",
                 ".....##.........",
                 "....#b#.........",
                 "...#bb#########.",
                 "..#bbbbbbbbbbb#.",
                 ".#bbbbbbbbbbbb#.",
                 ".#nnnnnnnnnnnn#.",
                 "..#nnnnnnnnnnn#.",
                 "...#nn#########.",
                 "....#n#.........",
                 ".....##.........",
                 "......#.........",
                 "................",
                 "................"]

TOOL_CHOOSE = ["................",
               ".##############.",
               ".#wwwwwwwwwwww#.",
               ".#w#wnnnnnnnnw#.",
               ".#wwwwwwwwwwww#.",
               ".#www#wbbbbbbw#.",
               ".#wwwwwwwwwwww#.",
               ".#www#wbbbbbbw#.",
               ".#wwwwwwwwwwww#.",
               ".#w#wnnnnnnnnw#.",
               ".#wwwwwwwwwwww#.",
               ".#www#wbbbbbbw#.",
               ".#wwwwwwwwwwww#.",
               ".#w#wnnnnnnnnw#.",
               ".#wwwwwwwwwwww#.",
               ".##############."]

TOOL_NEXT = [line[::-1] for line in TOOL_PREVIOUS]

TOOL_FONT = ["................",
             "................",
             "....##..........",
             "....##..........",
             "...####.........",
             "...#..#.........",
             "..##..##........",
             "..##..##........",
             "..######........",
             ".##....##..nnn..",
             ".##....##....nn.",
             "###....###.nnnn.",
             "..........nn.nn.",
             "..........nn.nn.",
             "...........nn.nn",
             "................"]

TOOL_SEARCH = ["................",
               "....#####.......",
               "...#ccccc#......",
               "..#ccwwwccc#....",
               "..#cwwwwwcc#....",
               "..#cwwwwwwc#....",
               "..#cwwwwwwc#....",
               "..#ccwwwwcc#....",
               "...#ccwwcc#.....",
               "....######......",
               ".........##.....",
               "..........#dd...",
               "...........#dd..",
               "............#dd.",
               ".............##.",
               "................"]

TOOL_SEARCH_AGAIN = ["................",
                     "...####.........",
                     "..#cccc#........",
                     ".#ccwwcc#.......",
                     ".#cwwwwc#.......",
                     ".#cwwwwc#.......",
                     ".#ccwwcc#.......",
                     "..#cccc#........",
                     "...#####........",
                     ".......##.......",
                     "........#dd.....",
                     "....g....#dd#...",
                     "....gg....###...",
                     "ggggggg.........",
                     "....gg..........",
                     "....g..........."]

# The About logo, 29 x 33: an open book under a lamp, one bit per pixel.
LOGO = [".............................",
        "..............#..............",
        ".............###.............",
        ".............###.............",
        "............##.##............",
        "............#...#............",
        "............#...#............",
        ".............#.#.............",
        "..............#..............",
        ".........#...###...#.........",
        "..........#.......#..........",
        "...........#.....#...........",
        ".............................",
        ".......#.............#.......",
        ".............................",
        "##########.........##########",
        "#.........###...###.........#",
        "#.#####......#.#......#####.#",
        "#............#.#............#",
        "#.######.....#.#.....######.#",
        "#............#.#............#",
        "#.#######....#.#....#######.#",
        "#............#.#............#",
        "#.#####......#.#......#####.#",
        "#............#.#............#",
        "#.######.....#.#.....######.#",
        "#............#.#............#",
        "#.#######....#.#....#######.#",
        "#............#.#............#",
        "##########...#.#...##########",
        "..........###.#.###..........",
        ".............###.............",
        "............................."]

# The Hebrew letters of the keyboard, by ReaderCode (97 is the first letter). Each picture's
# rows start at the top of the letter body; 'a' marks a letter that rises three rows above the
# body (lamed) and longer pictures run below it.
LETTERS = {
    97: ["##.....##",
         ".##....##",
         "..##...#.",
         "..###.#..",
         "...####..",
         "..#.####.",
         ".#....###",
         ".#.....##",
         "##......#",
         "##......#"],
    98: ["#######..",
         "########.",
         "......##.",
         "......##.",
         "......##.",
         "......##.",
         "......##.",
         "......##.",
         "#########",
         "#########"],
    99: ["####....",
         "#####...",
         "...##...",
         "...##...",
         "...##...",
         "...##...",
         "..####..",
         ".##.##..",
         "##..##..",
         "#...##.."],
    100: ["#########",
          "#########",
          ".....##..",
          ".....##..",
          ".....##..",
          ".....##..",
          ".....##..",
          ".....##..",
          ".....##..",
          ".....##.."],
    101: ["#########",
          "#########",
          ".......##",
          ".......##",
          "##.....##",
          "##.....##",
          "##.....##",
          "##.....##",
          "##.....##",
          "##.....##"],
    102: ["####",
          "####",
          "..##",
          "..##",
          "..##",
          "..##",
          "..##",
          "..##",
          "..##",
          "..##"],
    103: ["######",
          "######",
          "..##..",
          "..##..",
          "..##..",
          "..##..",
          "..##..",
          "..##..",
          "..##..",
          "..##.."],
    104: ["#########",
          "#########",
          "##.....##",
          "##.....##",
          "##.....##",
          "##.....##",
          "##.....##",
          "##.....##",
          "##.....##",
          "##.....##"],
    105: ["##...###.",
          "##..##.##",
          "##..#..##",
          "##.....##",
          "##.....##",
          "##.....##",
          "##.....##",
          "##.....##",
          "#########",
          ".#######."],
    106: ["####",
          "####",
          "..##",
          "..#."],
    107: ["#######",
          "########",
          "......##",
          "......##",
          "......##",
          "......##",
          "......##",
          "......##",
          "......##",
          "......##",
          "......##",
          "......##",
          "......##",
          "......##"],
    108: ["#######.",
          "########",
          "......##",
          "......##",
          "......##",
          "......##",
          "......##",
          "......##",
          "########",
          "#######."],
    109: ["a",
          "##.......",
          "##.......",
          "##.......",
          "#########",
          "#########",
          ".......##",
          "......##.",
          ".....##..",
          "....##...",
          "...##....",
          "..##.....",
          ".##......"],
    110: ["#########",
          "#########",
          "##.....##",
          "##.....##",
          "##.....##",
          "##.....##",
          "##.....##",
          "##.....##",
          "#########",
          "#########"],
    111: ["##.#####.",
          "##.######",
          ".##....##",
          ".##....##",
          "##.....##",
          "##.....##",
          "##.....##",
          "##.....##",
          "##..#####",
          "##..#####"],
    112: ["####",
          "####",
          "..##",
          "..##",
          "..##",
          "..##",
          "..##",
          "..##",
          "..##",
          "..##",
          "..##",
          "..##",
          "..##",
          "..##"],
    113: ["####.",
          "####.",
          "..##.",
          "..##.",
          "..##.",
          "..##.",
          "..##.",
          "..##.",
          "#####",
          "#####"],
    114: ["########.",
          "#########",
          "##.....##",
          "##.....##",
          "##.....##",
          "##.....##",
          "##.....##",
          "##....##.",
          ".######..",
          "..####..."],
    115: ["##....##.",
          "##....##.",
          ".##...##.",
          ".##..##..",
          "..##.##..",
          "..####...",
          "...###...",
          "..###....",
          "###......",
          "##......."],
    116: ["#########",
          "#########",
          "##.....##",
          "####...##",
          ".......##",
          ".......##",
          ".......##",
          ".......##",
          ".......##",
          ".......##",
          ".......##",
          ".......##",
          ".......##",
          ".......##"],
    117: ["########.",
          "#########",
          ".......##",
          "####...##",
          "####...##",
          ".......##",
          ".......##",
          ".......##",
          "#########",
          "#########"],
    118: ["##.....##",
          ".##....##",
          "..##...##",
          "...##.##.",
          "....###..",
          "....##...",
          "....##...",
          "....##...",
          "....##...",
          "....##...",
          "....##...",
          "....##...",
          "....##...",
          "....##..."],
    119: ["##....##.",
          "##....##.",
          ".##...##.",
          "..##.##..",
          "...###...",
          "....##...",
          ".....##..",
          "......##.",
          "#########",
          "#########"],
    120: ["#########",
          "#########",
          ".......##",
          ".......##",
          "##.....##",
          "##.....##",
          "##....##.",
          "##...##..",
          "##..##...",
          "##.......",
          "##.......",
          "##.......",
          "##.......",
          "##......."],
    121: ["########.",
          "#########",
          ".......##",
          ".......##",
          ".......##",
          ".......##",
          ".......##",
          ".......##",
          ".......##",
          ".......##"],
    122: ["##..##..##",
          "##..##..##",
          "##..##..##",
          "##..##..##",
          "##..##..##",
          "##..##..##",
          "##..##..##",
          "##..##.##.",
          "#########.",
          "########.."],
    123: ["########.",
          "#########",
          ".##....##",
          ".##....##",
          ".##....##",
          ".##....##",
          ".##....##",
          ".##....##",
          "###....##",
          "##.....##"],
}

# The keyboard's layout: key positions 1 to 27, three rows of nine running right to left, each
# key KEY_W x KEY_H pixels, and under them a strip with the space bar over key columns 2 to 6.
KEYBOARD_LETTERS = "abcdefghijlkmonqprsutwvxyz{"
KEY_W, KEY_H, STRIP_H = 17, 25, 20
KEYBOARD_W, KEYBOARD_H = 154, 3 * KEY_H + STRIP_H
BODY_TOP = 7  # the row of a key where a letter's body starts


def keyboard():
    px = [[1] * KEYBOARD_W for _ in range(KEYBOARD_H)]

    def hline(y, x0, x1):
        for x in range(x0, x1 + 1):
            px[y][x] = 0

    def vline(x, y0, y1):
        for y in range(y0, y1 + 1):
            px[y][x] = 0

    # The key grid: a line at the left edge of every key and one closing the right.
    for row in range(4):
        hline(row * KEY_H, 0, 9 * KEY_W)
    for col in range(10):
        vline(col * KEY_W, 0, 3 * KEY_H)
    hline(KEYBOARD_H - 1, 0, 9 * KEY_W)
    vline(0, 3 * KEY_H, KEYBOARD_H - 1)
    vline(9 * KEY_W, 3 * KEY_H, KEYBOARD_H - 1)
    # The space bar, a framed bar across key columns 2 to 6 of the strip.
    x0, x1 = 2 * KEY_W + 2, 7 * KEY_W - 2
    y0, y1 = 3 * KEY_H + 5, KEYBOARD_H - 6
    hline(y0, x0 + 1, x1 - 1)
    hline(y1, x0 + 1, x1 - 1)
    vline(x0, y0 + 1, y1 - 1)
    vline(x1, y0 + 1, y1 - 1)

    for position in range(1, 28):
        row = (position - 1) // 9
        col = 8 - (position - 1) % 9  # position 1 is the rightmost key
        picture = LETTERS[ord(KEYBOARD_LETTERS[position - 1])]
        rise = 0
        if picture[0] == "a":
            picture = picture[1:]
            rise = 3
        width = max(len(line) for line in picture)
        left = col * KEY_W + 1 + (KEY_W - 1 - width + 1) // 2
        top = row * KEY_H + BODY_TOP - rise
        for dy, line in enumerate(picture):
            for dx, c in enumerate(line):
                if c == "#":
                    px[top + dy][left + dx] = 0
    return px


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def tool_strip():
    images = [TOOL_PREVIOUS, TOOL_CHOOSE, TOOL_NEXT, TOOL_FONT, TOOL_SEARCH, TOOL_SEARCH_AGAIN]
    rows = []
    for y in range(16):
        row = []
        for image in images:
            assert len(image) == 16 and all(len(line) == 16 for line in image)
            row += [COLOR[c] for c in image[y]]
        rows.append(row)
    return rows


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write(folder, "marker_closed.bmp", imagefile.bmp_bytes(one_bit(MARKER_CLOSED), 1, BLACK_WHITE))
    write(folder, "marker_open.bmp", imagefile.bmp_bytes(one_bit(MARKER_OPEN), 1, BLACK_WHITE))
    write(folder, "marker_page.bmp", imagefile.bmp_bytes(one_bit(MARKER_PAGE), 1, BLACK_WHITE))
    write(folder, "toolbar.bmp", imagefile.bmp_bytes(tool_strip(), 4, PALETTE16))
    write(folder, "keyboard.bmp", imagefile.bmp_bytes(keyboard(), 1, BLACK_WHITE))
    assert len(LOGO) == 33 and all(len(line) == 29 for line in LOGO)
    write(folder, "logo.bmp", imagefile.bmp_bytes(one_bit(LOGO), 1, BLACK_WHITE))


if __name__ == "__main__":
    main()
