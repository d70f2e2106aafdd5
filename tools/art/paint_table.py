"""The game page: felt, counters' icons, round buttons, the deal prompt."""
import math

import kit
import widgets
from kit import rgba, vgrad, rgrad, shade, WHITE, GOLD, GOLD_DARK, COUNTER_GOLD
from registry import sprite, surface_sprite


def felt(ctx, w, h, light=kit.FELT_LIGHT, dark=kit.FELT_DARK, pattern=0.045):
    ctx.set_source(rgrad(w / 2, h * 0.42, 10, w * 0.62, [(0, light), (0.65, shade(light, 0.78)),
                                                        (1, dark)]))
    ctx.paint()
    # a faint woven lattice so the cloth does not look like plastic
    ctx.set_line_width(0.5)
    rgba(ctx, WHITE, pattern)
    step = 8
    k = -h
    while k < w + h:
        ctx.move_to(k, 0)
        ctx.line_to(k + h, h)
        ctx.move_to(k + h, 0)
        ctx.line_to(k, h)
        k += step
    ctx.stroke()
    # vignette
    ctx.set_source(rgrad(w / 2, h / 2, h * 0.45, w * 0.6, [(0, (0, 0, 0), 0), (1, (0, 0, 0), 0.35)]))
    ctx.paint()


@sprite("GameScreen/bg_green")
def bg_green(ctx, w, h):
    felt(ctx, w, h)
    # a thin gold rail along the top where the counters sit
    ctx.set_source(vgrad(0, 40, [(0, (0, 0, 0), 0.35), (1, (0, 0, 0), 0)]))
    ctx.rectangle(0, 0, w, 40)
    ctx.fill()


def _icon_disc(ctx, w, h):
    cx, cy = w / 2, h / 2
    return cx, cy, min(w, h) / 2 - 1


def _gold_fill(ctx, y0, y1):
    ctx.set_source(vgrad(y0, y1, [(0, (1.0, 0.93, 0.6)), (1, COUNTER_GOLD)]))


EDGE = (0.30, 0.20, 0.05)


@sprite("GameScreen/step")
def icon_step(ctx, w, h):
    """Moves: two paw prints."""
    for (px, py, k) in ((9, 16.5, 0.9), (17.5, 8.5, 0.9)):
        ctx.new_path()
        ctx.save()
        ctx.translate(px, py)
        ctx.scale(k, k)
        ctx.new_sub_path()
        ctx.save()
        ctx.scale(1.1, 0.9)
        ctx.arc(0, 2.6, 3.6, 0, 2 * math.pi)
        ctx.restore()
        for (tx, ty) in ((-4.2, -2.2), (-1.4, -4.8), (1.8, -4.8), (4.5, -2.2)):
            ctx.new_sub_path()
            ctx.arc(tx, ty, 1.65, 0, 2 * math.pi)
        ctx.restore()
        _gold_fill(ctx, 0, h)
        ctx.fill_preserve()
        ctx.set_line_width(0.9)
        rgba(ctx, EDGE)
        ctx.stroke()


@sprite("GameScreen/score")
def icon_score(ctx, w, h):
    kit.star_path(ctx, w / 2, h / 2 + 1, 11.8, 5.4)
    _gold_fill(ctx, 1, h)
    ctx.fill_preserve()
    ctx.set_line_width(1.1)
    rgba(ctx, EDGE)
    ctx.stroke()


@sprite("GameScreen/time")
def icon_time(ctx, w, h):
    cx, cy = w / 2, h / 2
    ctx.arc(cx, cy, 11, 0, 2 * math.pi)
    _gold_fill(ctx, 1, h)
    ctx.fill_preserve()
    ctx.set_line_width(1.1)
    rgba(ctx, EDGE)
    ctx.stroke()
    ctx.arc(cx, cy, 8, 0, 2 * math.pi)
    rgba(ctx, (1.0, 0.98, 0.88))
    ctx.fill()
    ctx.move_to(cx, cy)
    ctx.line_to(cx, cy - 6)
    ctx.move_to(cx, cy)
    ctx.line_to(cx + 4.2, cy + 1.8)
    ctx.set_line_width(1.6)
    rgba(ctx, EDGE)
    ctx.stroke()


@sprite("GameScreen/highscore")
def icon_highscore(ctx, w, h):
    """Best score: a trophy cup."""
    cx = w / 2
    ctx.new_path()
    ctx.move_to(cx - 7.5, 3)
    ctx.line_to(cx + 7.5, 3)
    ctx.curve_to(cx + 7.5, 12, cx + 4, 15, cx, 15.5)
    ctx.curve_to(cx - 4, 15, cx - 7.5, 12, cx - 7.5, 3)
    ctx.close_path()
    for sx in (-1, 1):
        ctx.new_sub_path()
        ctx.arc(cx + sx * 8, 7.5, 3.2, 0, 2 * math.pi)
    ctx.new_sub_path()
    ctx.rectangle(cx - 1.8, 15, 3.6, 4.5)
    ctx.new_sub_path()
    kit.rrect(ctx, cx - 6.5, 19.5, 13, 4, 1.2)
    _gold_fill(ctx, 2, 24)
    ctx.set_fill_rule(0)
    ctx.fill_preserve()
    ctx.set_line_width(1.0)
    rgba(ctx, EDGE)
    ctx.stroke()
    for sx in (-1, 1):
        ctx.arc(cx + sx * 8, 7.5, 1.5, 0, 2 * math.pi)
        rgba(ctx, (0.12, 0.38, 0.2))
        ctx.fill()
    kit.star_path(ctx, cx, 8.5, 3.4, 1.5)
    rgba(ctx, (1, 1, 0.9))
    ctx.fill()


def _round(name, style, glyph):
    for pressed, suffix in ((False, ""), (True, "_on")):
        surface_sprite(name + suffix)(
            lambda w, h, p=pressed: kit.round_button(w, style, p, glyph))


_round("GameScreen/btn_operateCancel", "gold", widgets.glyph_undo)
_round("GameScreen/btn_hint", "gold", widgets.glyph_hint)
_round("GameScreen/btn_pause", "gold", widgets.glyph_pause)

# "Finish": shown once the stock is empty and every card is face up.
for pressed, suffix in ((False, ""), (True, "_on")):
    surface_sprite("GameScreen/btn_finish" + suffix)(
        lambda w, h, p=pressed: kit.button(w, h, "Finish", "green", p))


@sprite("GameScreen/bg_prompt")
def bg_prompt(ctx, w, h):
    widgets.dialog(ctx, w, h, "Can't Deal Now",
                   "A new row cannot be dealt while a column is empty and another column "
                   "still holds cards above its movable run. Fill the empty column first.",
                   body_top=68, body_bottom=170, body_size=18)
