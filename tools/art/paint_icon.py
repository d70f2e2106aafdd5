"""The application icon: a felt tile with two fanned cards and the fennec in front.

Drawn on a 256-unit square and scaled to each pixel size, so every size shows the same
picture; the shapes are bold enough to read at 64 px.
"""
import math

import cairo

import fox
import kit
from kit import rgba, rrect, vgrad, rgrad, shade, WHITE, GOLD, GOLD_DARK

UNITS = 256
CARD_W, CARD_H = 96, 134


def _card(ctx, cx, cy, angle, suit_name, pip_dx):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    x, y = -CARD_W / 2, -CARD_H / 2
    kit.soft_shadow(ctx, x, y, CARD_W, CARD_H, 12, spread=5, alpha=0.45, dy=4)
    rrect(ctx, x, y, CARD_W, CARD_H, 12)
    ctx.set_source(vgrad(y, y + CARD_H, [(0, (1.0, 1.0, 0.99)), (1, (0.95, 0.92, 0.85))]))
    ctx.fill_preserve()
    ctx.set_line_width(2.5)
    rgba(ctx, (0.55, 0.52, 0.45))
    ctx.stroke()
    kit.suit(ctx, suit_name, pip_dx, y + 42, 50)
    ctx.restore()


def paint(ctx):
    # the tile: gold rim round a green felt square with rounded corners
    kit.soft_shadow(ctx, 12, 12, 232, 232, 50, spread=6, alpha=0.4, dy=4)
    rrect(ctx, 12, 10, 232, 232, 50)
    ctx.set_source(vgrad(10, 242, [(0, shade(GOLD, 1.08)), (1, GOLD_DARK)]))
    ctx.fill()
    rrect(ctx, 22, 20, 212, 212, 42)
    ctx.set_source(rgrad(128, 96, 8, 170, [(0, kit.FELT_LIGHT), (0.7, shade(kit.FELT_LIGHT, 0.75)),
                                          (1, kit.FELT_DARK)]))
    ctx.fill()
    # the pips lean outward, clear of the ears
    _card(ctx, 94, 102, -0.34, "spade", -12)
    _card(ctx, 162, 102, 0.34, "heart", 12)
    fox.head(ctx, 128, 176, 50, mouth="smile")


def icon(size):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    ctx = cairo.Context(surface)
    ctx.scale(size / UNITS, size / UNITS)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    paint(ctx)
    return surface
