"""Glyphs and dialog layouts used by several screens."""
import math

import kit
from kit import rgba, vgrad, rgrad, shade, text, paragraph, WHITE, BROWN, BROWN_DARK, GOLD, GOLD_DARK

GLYPH = WHITE
GLYPH_EDGE = (0.40, 0.22, 0.04)


def _stroke_glyph(ctx, lw, edge=GLYPH_EDGE, color=GLYPH):
    """Strokes the current path as a white glyph with a dark rim."""
    path = ctx.copy_path()
    ctx.set_line_width(lw + 2.4)
    rgba(ctx, edge)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_line_width(lw)
    rgba(ctx, color)
    ctx.stroke()


def _fill_glyph(ctx, edge=GLYPH_EDGE, color=GLYPH, rim=2.4):
    ctx.set_line_width(rim)
    rgba(ctx, edge)
    ctx.stroke_preserve()
    rgba(ctx, color)
    ctx.fill()


def glyph_undo(ctx, cx, cy, r):
    ctx.new_path()
    ctx.arc_negative(cx + r * 0.05, cy + r * 0.1, r * 0.42, math.pi * 0.25, -math.pi * 0.95)
    _stroke_glyph(ctx, r * 0.17)
    ax, ay = cx - r * 0.4, cy - r * 0.0
    ctx.new_path()
    ctx.move_to(ax - r * 0.28, ay - r * 0.12)
    ctx.line_to(ax + r * 0.22, ay - r * 0.2)
    ctx.line_to(ax - r * 0.02, ay + r * 0.3)
    ctx.close_path()
    _fill_glyph(ctx)


def glyph_hint(ctx, cx, cy, r):
    ctx.new_path()
    ctx.arc(cx, cy - r * 0.16, r * 0.36, math.pi * 0.78, math.pi * 2.22)
    ctx.line_to(cx + r * 0.16, cy + r * 0.34)
    ctx.line_to(cx - r * 0.16, cy + r * 0.34)
    ctx.close_path()
    _fill_glyph(ctx, color=(1.0, 0.97, 0.7))
    ctx.new_path()
    ctx.move_to(cx - r * 0.15, cy + r * 0.44)
    ctx.line_to(cx + r * 0.15, cy + r * 0.44)
    ctx.move_to(cx - r * 0.1, cy + r * 0.56)
    ctx.line_to(cx + r * 0.1, cy + r * 0.56)
    _stroke_glyph(ctx, r * 0.09)
    ctx.new_path()
    ctx.arc(cx - r * 0.1, cy - r * 0.26, r * 0.08, 0, 2 * math.pi)
    rgba(ctx, WHITE)
    ctx.fill()


def glyph_pause(ctx, cx, cy, r):
    for sx in (-1, 1):
        ctx.new_path()
        kit.rrect(ctx, cx + sx * r * 0.2 - r * 0.1, cy - r * 0.36, r * 0.2, r * 0.72, r * 0.06)
        _fill_glyph(ctx)


def glyph_back(ctx, cx, cy, r):
    ctx.new_path()
    ctx.move_to(cx + r * 0.4, cy)
    ctx.line_to(cx - r * 0.25, cy)
    _stroke_glyph(ctx, r * 0.2)
    ctx.new_path()
    ctx.move_to(cx - r * 0.5, cy)
    ctx.line_to(cx - r * 0.1, cy - r * 0.38)
    ctx.line_to(cx - r * 0.1, cy + r * 0.38)
    ctx.close_path()
    _fill_glyph(ctx)


def glyph_question(ctx, cx, cy, r):
    text(ctx, "?", cx, cy + r * 0.02, r * 1.15, WHITE, outline=GLYPH_EDGE, outline_w=2.6)


def glyph_gear(ctx, cx, cy, r):
    ctx.new_path()
    teeth = 8
    for i in range(teeth * 2):
        a = i * math.pi / teeth
        rr = r * 0.5 if i % 2 == 0 else r * 0.38
        a0, a1 = a - math.pi / teeth / 2, a + math.pi / teeth / 2
        ctx.line_to(cx + rr * math.cos(a0), cy + rr * math.sin(a0))
        ctx.line_to(cx + rr * math.cos(a1), cy + rr * math.sin(a1))
    ctx.close_path()
    ctx.new_sub_path()
    ctx.arc_negative(cx, cy, r * 0.16, 2 * math.pi, 0)
    ctx.set_fill_rule(0)
    _fill_glyph(ctx)


def glyph_mail(ctx, cx, cy, r):
    ctx.new_path()
    kit.rrect(ctx, cx - r * 0.48, cy - r * 0.32, r * 0.96, r * 0.64, r * 0.08)
    _fill_glyph(ctx)
    ctx.new_path()
    ctx.move_to(cx - r * 0.44, cy - r * 0.26)
    ctx.line_to(cx, cy + r * 0.06)
    ctx.line_to(cx + r * 0.44, cy - r * 0.26)
    ctx.set_line_width(r * 0.07)
    rgba(ctx, GLYPH_EDGE)
    ctx.stroke()


def glyph_note(ctx, cx, cy, r, off=False):
    ctx.new_path()
    ctx.move_to(cx - r * 0.12, cy + r * 0.28)
    ctx.line_to(cx - r * 0.12, cy - r * 0.4)
    ctx.line_to(cx + r * 0.34, cy - r * 0.5)
    ctx.line_to(cx + r * 0.34, cy + r * 0.18)
    _stroke_glyph(ctx, r * 0.1)
    for (px, py) in ((cx - r * 0.26, cy + r * 0.3), (cx + r * 0.2, cy + r * 0.2)):
        ctx.new_path()
        ctx.save()
        ctx.translate(px, py)
        ctx.scale(1.25, 1)
        ctx.arc(0, 0, r * 0.14, 0, 2 * math.pi)
        ctx.restore()
        _fill_glyph(ctx, rim=2.2)
    ctx.new_path()
    ctx.move_to(cx - r * 0.12, cy - r * 0.22)
    ctx.line_to(cx + r * 0.34, cy - r * 0.32)
    _stroke_glyph(ctx, r * 0.1)
    if off:
        _slash(ctx, cx, cy, r)


def glyph_speaker(ctx, cx, cy, r, off=False):
    ctx.new_path()
    ctx.move_to(cx - r * 0.45, cy - r * 0.15)
    ctx.line_to(cx - r * 0.25, cy - r * 0.15)
    ctx.line_to(cx + r * 0.02, cy - r * 0.4)
    ctx.line_to(cx + r * 0.02, cy + r * 0.4)
    ctx.line_to(cx - r * 0.25, cy + r * 0.15)
    ctx.line_to(cx - r * 0.45, cy + r * 0.15)
    ctx.close_path()
    _fill_glyph(ctx)
    if not off:
        for k in (0.22, 0.4):
            ctx.new_path()
            ctx.arc(cx + r * 0.06, cy, r * k, -math.pi * 0.3, math.pi * 0.3)
            _stroke_glyph(ctx, r * 0.08)
    else:
        _slash(ctx, cx, cy, r)


def _slash(ctx, cx, cy, r):
    ctx.new_path()
    ctx.move_to(cx - r * 0.5, cy - r * 0.5)
    ctx.line_to(cx + r * 0.5, cy + r * 0.5)
    _stroke_glyph(ctx, r * 0.13, edge=(0.45, 0.05, 0.03), color=(1.0, 0.35, 0.3))


def glyph_grid(ctx, cx, cy, r):
    for i in range(2):
        for j in range(2):
            ctx.new_path()
            kit.rrect(ctx, cx - r * 0.42 + i * r * 0.46, cy - r * 0.5 + j * r * 0.46, r * 0.38, r * 0.38,
                      r * 0.08)
            _fill_glyph(ctx, rim=2.0)


def glyph_globe(ctx, cx, cy, r):
    rr = r * 0.42
    ctx.new_path()
    ctx.arc(cx, cy - r * 0.08, rr, 0, 2 * math.pi)
    _fill_glyph(ctx, color=(0.75, 0.92, 1.0))
    ctx.new_path()
    ctx.save()
    ctx.translate(cx, cy - r * 0.08)
    ctx.scale(0.45, 1)
    ctx.arc(0, 0, rr, 0, 2 * math.pi)
    ctx.restore()
    ctx.move_to(cx - rr, cy - r * 0.08)
    ctx.line_to(cx + rr, cy - r * 0.08)
    ctx.set_line_width(r * 0.06)
    rgba(ctx, GLYPH_EDGE)
    ctx.stroke()


def small_caption(ctx, cx, cy, s, size):
    text(ctx, s, cx, cy, size, WHITE, outline=GLYPH_EDGE, outline_w=size * 0.3)


# ---------------------------------------------------------------- dialogs

MARGIN = 8


def dialog(ctx, w, h, title, body=None, body_top=None, body_bottom=None, body_size=18,
           text_left=None, text_right=None, title_y=None):
    """Cream panel with a red title ribbon and a centred message.

    The message is centred between body_top and body_bottom, inside the columns
    text_left..text_right, so buttons placed below body_bottom never cover it."""
    kit.panel(ctx, MARGIN, MARGIN, w - 2 * MARGIN, h - 2 * MARGIN, r=20)
    tl = text_left if text_left is not None else MARGIN + 34
    tr = text_right if text_right is not None else w - MARGIN - 34
    rw = min(tr - tl + 20, 300)
    kit.ribbon(ctx, (tl + tr) / 2, title_y or MARGIN + 34, rw, 36, title)
    if body:
        lines = kit.wrap(ctx, body, body_size, tr - tl)
        line_h = body_size * 1.3
        total = line_h * (len(lines) - 1)
        y = (body_top + body_bottom) / 2 - total / 2
        for line in lines:
            text(ctx, line, (tl + tr) / 2, y, body_size, BROWN_DARK, bold=False)
            y += line_h
