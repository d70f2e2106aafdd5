#!/usr/bin/python3
"""Draws every sprite of tools/asset_names.txt into OUT/Textures/<Folder>/<name>.png.

Usage: make_textures.py ASSET_LIST OUT_DIR [NAME_FILTER]
"""
import os
import sys

import kit
import registry
import paint_cards  # noqa: F401  (painters register themselves)
import paint_table  # noqa: F401
import paint_menus  # noqa: F401
import paint_popups  # noqa: F401
import paint_help  # noqa: F401
import paint_mascot  # noqa: F401


def read_sprites(path):
    sprites = []
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            kind, rest = line.split(" ", 1)
            if kind != "sprite":
                continue
            size, name = rest.split(" ", 1)
            w, h = (int(v) for v in size.split("x"))
            sprites.append((name, w, h))
    return sprites


def main():
    asset_list, out = sys.argv[1], sys.argv[2]
    only = sys.argv[3] if len(sys.argv) > 3 else None
    sprites = read_sprites(asset_list)
    listed = {name for name, _, _ in sprites}
    unlisted = sorted(set(registry.PAINTERS) - listed)
    missing = sorted(listed - set(registry.PAINTERS))
    if unlisted or missing:
        sys.exit("painters without a listed sprite: %s\nlisted sprites without a painter: %s"
                 % (unlisted, missing))
    for name, w, h in sprites:
        if only and only not in name:
            continue
        surface = registry.PAINTERS[name](w, h)
        if surface.get_width() != 2 * w or surface.get_height() != 2 * h:
            sys.exit("%s drew %dx%d px, expected %dx%d"
                     % (name, surface.get_width(), surface.get_height(), 2 * w, 2 * h))
        path = os.path.join(out, "Textures", name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        kit.write_rgba_png(surface, path)


if __name__ == "__main__":
    main()
