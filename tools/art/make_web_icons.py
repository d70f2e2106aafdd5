#!/usr/bin/python3
"""Draws the browser version's icons into OUT_DIR: icon-192.png and icon-512.png (the
application icon) and icon-maskable-512.png (the same picture inside the safe circle of a
full-bleed felt square, for launchers that cut icons to their own shape).

Usage: make_web_icons.py OUT_DIR
"""
import os
import sys

import cairo

import kit
import paint_icon

FELT = (0.05, 0.23, 0.12)


def maskable(size):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    ctx = cairo.Context(surface)
    kit.rgba(ctx, FELT)
    ctx.paint()
    # The launcher may keep only the circle of 80 % of the side: the tile fits inside it.
    inner = size * 0.56
    ctx.translate((size - inner) / 2, (size - inner) / 2)
    ctx.scale(inner / paint_icon.UNITS, inner / paint_icon.UNITS)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    paint_icon.paint(ctx)
    return surface


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for size in (192, 512):
        kit.write_rgba_png(paint_icon.icon(size), os.path.join(out, "icon-%d.png" % size))
    kit.write_rgba_png(maskable(512), os.path.join(out, "icon-maskable-512.png"))


if __name__ == "__main__":
    main()
