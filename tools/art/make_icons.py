#!/usr/bin/python3
"""Draws the application icon at every size of tools/asset_names.txt into OUT/Icons/<px>.png.

Usage: make_icons.py ASSET_LIST OUT_DIR
"""
import os
import sys

import kit
import paint_icon


def read_sizes(path):
    sizes = []
    with open(path, encoding="utf-8") as f:
        for raw in f:
            parts = raw.split()
            if len(parts) == 2 and parts[0] == "icon":
                sizes.append(int(parts[1]))
    return sizes


def main():
    asset_list, out = sys.argv[1], sys.argv[2]
    sizes = read_sizes(asset_list)
    if not sizes:
        sys.exit("no icon sizes in " + asset_list)
    os.makedirs(os.path.join(out, "Icons"), exist_ok=True)
    for size in sizes:
        kit.write_rgba_png(paint_icon.icon(size), os.path.join(out, "Icons", "%d.png" % size))


if __name__ == "__main__":
    main()
