"""Fenna, the fennec girl who cheers a win and consoles after a loss."""
import math

import cards
import fox
import kit
from kit import rgba, vgrad, rgrad, shade, WHITE, GOLD, GOLD_DARK
from registry import sprite

DRESS = (0.16, 0.58, 0.40)
DRESS_DARK = (0.07, 0.36, 0.22)
SCARF = (0.95, 0.70, 0.18)
LINE = fox.LINE


def _limb(ctx, x0, y0, x1, y1, w, color=fox.FUR):
    ctx.new_path()
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    ctx.set_line_width(w + 2.4)
    rgba(ctx, LINE)
    ctx.stroke()
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    ctx.set_line_width(w)
    rgba(ctx, color)
    ctx.stroke()
    ctx.arc(x1, y1, w * 0.62, 0, 2 * math.pi)
    rgba(ctx, fox.CREAM_FUR)
    ctx.fill_preserve()
    ctx.set_line_width(1.2)
    rgba(ctx, LINE)
    ctx.stroke()


def _dress(ctx, cx, top, bottom, half_top, half_bottom):
    ctx.new_path()
    ctx.move_to(cx - half_top, top)
    ctx.curve_to(cx - half_top - 4, top + 20, cx - half_bottom, bottom - 20, cx - half_bottom, bottom)
    ctx.curve_to(cx - half_bottom * 0.5, bottom + 6, cx + half_bottom * 0.5, bottom + 6, cx + half_bottom, bottom)
    ctx.curve_to(cx + half_bottom, bottom - 20, cx + half_top + 4, top + 20, cx + half_top, top)
    ctx.close_path()
    ctx.set_source(vgrad(top, bottom, [(0, shade(DRESS, 1.25)), (1, DRESS_DARK)]))
    ctx.fill_preserve()
    ctx.set_line_width(1.8)
    rgba(ctx, shade(DRESS_DARK, 0.7))
    ctx.stroke()
    # hem trim with little suit marks
    for i, nm in enumerate(("spade", "heart", "club", "diamond", "heart")):
        x = cx - half_bottom * 0.7 + i * half_bottom * 0.35
        kit.suit(ctx, nm, x, bottom - 9, 9, color=(1.0, 0.92, 0.6), gloss=False)


def _scarf(ctx, cx, y):
    ctx.new_path()
    ctx.move_to(cx - 22, y - 4)
    ctx.curve_to(cx - 10, y + 6, cx + 10, y + 6, cx + 22, y - 4)
    ctx.line_to(cx + 20, y + 6)
    ctx.curve_to(cx + 8, y + 14, cx - 8, y + 14, cx - 20, y + 6)
    ctx.close_path()
    ctx.set_source(vgrad(y - 4, y + 14, [(0, (1.0, 0.85, 0.35)), (1, SCARF)]))
    ctx.fill_preserve()
    ctx.set_line_width(1.4)
    rgba(ctx, GOLD_DARK)
    ctx.stroke()
    ctx.new_path()
    ctx.move_to(cx + 10, y + 8)
    ctx.line_to(cx + 18, y + 30)
    ctx.line_to(cx + 8, y + 28)
    ctx.close_path()
    rgba(ctx, SCARF)
    ctx.fill_preserve()
    rgba(ctx, GOLD_DARK)
    ctx.stroke()


def _feet(ctx, cx, y):
    for sx in (-1, 1):
        ctx.save()
        ctx.translate(cx + sx * 14, y)
        ctx.scale(1.4, 0.8)
        ctx.arc(0, 0, 8, 0, 2 * math.pi)
        ctx.restore()
        rgba(ctx, (0.55, 0.3, 0.12))
        ctx.fill_preserve()
        ctx.set_line_width(1.4)
        rgba(ctx, LINE)
        ctx.stroke()


def girl(ctx, w, h, pose):
    cx = w / 2
    kit.soft_ellipse_shadow(ctx, cx, h - 12, 62, 10, 0.35)
    if pose == "lose":
        fox.tail(ctx, cx + 26, h - 48, 62, 0.15, 20)
        _legs_sitting(ctx, cx, h)
        _dress(ctx, cx, 128, h - 34, 24, 52)
        # arms hugging a card
        _limb(ctx, cx - 22, 140, cx - 8, 176, 11)
        ctx.save()
        ctx.translate(cx + 2, 150)
        ctx.rotate(0.12)
        cards.whole_card(ctx, -15, -4, 0.42, face_up=False, back_kind="fennec")
        ctx.restore()
        _limb(ctx, cx + 22, 140, cx + 10, 178, 11)
        _scarf(ctx, cx, 128)
        fox.head(ctx, cx, 92, 40, eyes="sad", mouth="sad", brows="sad", droop=0.55)
        # a little sweat drop
        ctx.new_path()
        ctx.move_to(cx + 46, 62)
        ctx.curve_to(cx + 52, 72, cx + 54, 78, cx + 48, 80)
        ctx.curve_to(cx + 42, 80, cx + 41, 72, cx + 46, 62)
        ctx.close_path()
        ctx.set_source(vgrad(62, 80, [(0, (0.85, 0.95, 1.0)), (1, (0.45, 0.75, 1.0))]))
        ctx.fill_preserve()
        ctx.set_line_width(1)
        rgba(ctx, (0.2, 0.4, 0.7))
        ctx.stroke()
        return
    frame = {"win1": 0, "win2": 1, "win3": 2}[pose]
    fox.tail(ctx, cx + 22, h - 70, 70, -0.5 - frame * 0.08, 22)
    _feet(ctx, cx, h - 16)
    ctx.new_path()
    for sx in (-1, 1):
        _limb(ctx, cx + sx * 10, h - 60, cx + sx * 14, h - 22, 10)
    _dress(ctx, cx, 150, h - 52, 24, 50)
    # left arm waves, right arm holds up a winning hand of cards
    wave = (-0.2, 0.0, 0.2)[frame]
    ex = cx - 44 + wave * 20
    _limb(ctx, cx - 20, 162, ex, 118, 11)
    for i, (nm, n) in enumerate((("spade", 1), ("heart", 13), ("diamond", 12))):
        ctx.save()
        ctx.translate(cx + 50, 104)
        ctx.rotate(-0.35 + i * 0.3)
        cards.whole_card(ctx, -14, -44, 0.4, nm, n)
        ctx.restore()
    _limb(ctx, cx + 20, 162, cx + 48, 112, 11)
    _scarf(ctx, cx, 150)
    eyes = ("open", "half", "happy")[frame]
    fox.head(ctx, cx - 4, 108, 42, eyes=eyes, mouth="open", droop=0.0)
    # twinkles move from frame to frame
    spots = ((22, 40, 9), (178, 30, 7), (30, 150, 6), (176, 170, 8), (100, 16, 6))
    for i, (x, y, r) in enumerate(spots):
        k = ((i + frame) % 3) / 2.0
        kit.sparkle(ctx, x, y, r * (0.6 + 0.6 * k), (1.0, 0.95, 0.55), 0.5 + 0.5 * k)


def _legs_sitting(ctx, cx, h):
    for sx in (-1, 1):
        ctx.save()
        ctx.translate(cx + sx * 22, h - 26)
        ctx.scale(1.5, 0.8)
        ctx.arc(0, 0, 11, 0, 2 * math.pi)
        ctx.restore()
        rgba(ctx, (0.55, 0.3, 0.12))
        ctx.fill_preserve()
        ctx.set_line_width(1.4)
        rgba(ctx, LINE)
        ctx.stroke()


sprite("GameOver/girl_win_01")(lambda ctx, w, h: girl(ctx, w, h, "win1"))
sprite("GameOver/girl_win_02")(lambda ctx, w, h: girl(ctx, w, h, "win2"))
sprite("GameOver/girl_win_03")(lambda ctx, w, h: girl(ctx, w, h, "win3"))
sprite("GameOver/girl_losegame")(lambda ctx, w, h: girl(ctx, w, h, "lose"))
