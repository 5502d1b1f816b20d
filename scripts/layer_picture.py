#!/usr/bin/env python3
"""Draws the layer picture of README.md ("Where things go") from the build's layers.

The build writes build/layers/layers.txt, one line per pelmora_layer() call:
NAME|FOLDER|LINKED FOLDERS|HEADER FOLDERS|KIND, lists separated by ',', KIND "library" or
"headers". Each layer is drawn on a line of its own with the folders it links, the highest first.

  layer_picture.py LAYERS            prints the picture
  layer_picture.py LAYERS --check F  fails, showing both, when the picture in F differs
"""
import difflib
import sys

BEGIN = "<!-- the layer picture: scripts/layer_picture.py draws it from the build -->"


def read_layers(path):
    layers = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, folder, links, headers, kind = line.split("|")
            layers[folder] = {
                "links": [x for x in links.split(",") if x],
                "headers": [x for x in headers.split(",") if x],
                "kind": kind,
            }
    return layers


def heights(layers):
    memo = {}

    def height(folder):
        if folder not in memo:
            memo[folder] = 1 + max((height(x) for x in layers[folder]["links"]), default=-1)
        return memo[folder]

    for folder in layers:
        height(folder)
    return memo


def picture(layers):
    height = heights(layers)
    order = sorted(layers, key=lambda f: (-height[f], f))
    width = max(len(f) + 1 for f in order) + 2
    lines = ["layer".ljust(width) + "links"]
    for folder in order:
        layer = layers[folder]
        words = [x + "/" for x in layer["links"]]
        if layer["headers"]:
            words.append("(and the headers of " + ", ".join(x + "/" for x in layer["headers"]) + ")")
        if layer["kind"] == "headers":
            words.append("(headers only)")
        lines.append(((folder + "/").ljust(width) + " ".join(words)).rstrip())
    return lines


def picture_in(readme):
    """The lines of the code block after BEGIN, or None when there is none."""
    with open(readme, encoding="utf-8") as f:
        text = f.read().split("\n")
    if BEGIN not in text:
        return None
    at = text.index(BEGIN) + 1
    if at >= len(text) or text[at] != "```":
        return None
    end = text.index("```", at + 1) if "```" in text[at + 1 :] else len(text)
    return text[at + 1 : end]


def main(argv):
    if len(argv) == 2:
        print("\n".join(picture(read_layers(argv[1]))))
        return 0
    if len(argv) == 4 and argv[2] == "--check":
        want = picture(read_layers(argv[1]))
        have = picture_in(argv[3])
        if have is None:
            print(f"{argv[3]}: no layer picture (a code block after the line {BEGIN})")
            return 1
        if have != want:
            print(f"{argv[3]}: the layer picture differs from the build's layers; it should read:")
            print("\n".join(want))
            print("\n".join(difflib.unified_diff(have, want, "README", "build", lineterm="")))
            return 1
        return 0
    print(__doc__.strip())
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
