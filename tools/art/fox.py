"""The fennec fox that runs through the game: card royals, card back, mascot."""
import math

from kit import rgba, vgrad, rgrad, shade, WHITE

FUR = (0.94, 0.77, 0.52)
FUR_DARK = (0.80, 0.56, 0.30)
CREAM_FUR = (1.0, 0.95, 0.86)
EAR_INNER = (0.98, 0.70, 0.64)
LINE = (0.45, 0.26, 0.11)
EYE = (0.20, 0.11, 0.06)
BLUSH = (1.0, 0.55, 0.55)


def _ear(ctx, s, side, droop):
    """One big fennec ear; droop in 0..1 tips it outward and down."""
    ctx.save()
    ctx.scale(side, 1)
    ctx.translate(-0.5 * s, -0.45 * s)
    ctx.rotate(-0.35 - droop * 1.1)
    ctx.new_path()
    ctx.move_to(0.42 * s, 0.1 * s)
    ctx.curve_to(0.36 * s, -0.6 * s, 0.05 * s, -1.25 * s, -0.05 * s, -1.45 * s)
    ctx.curve_to(-0.32 * s, -1.2 * s, -0.5 * s, -0.55 * s, -0.42 * s, 0.12 * s)
    ctx.close_path()
    ctx.set_source(vgrad(-1.45 * s, 0.1 * s, [(0, FUR_DARK), (0.5, FUR), (1, FUR)]))
    ctx.fill_preserve()
    ctx.set_line_width(max(0.6, s * 0.06))
    rgba(ctx, LINE)
    ctx.stroke()
    ctx.new_path()
    ctx.move_to(0.27 * s, 0.02 * s)
    ctx.curve_to(0.22 * s, -0.55 * s, 0.02 * s, -1.0 * s, -0.06 * s, -1.18 * s)
    ctx.curve_to(-0.24 * s, -0.95 * s, -0.34 * s, -0.5 * s, -0.28 * s, 0.04 * s)
    ctx.close_path()
    ctx.set_source(vgrad(-1.2 * s, 0, [(0, shade(EAR_INNER, 0.92)), (1, CREAM_FUR)]))
    ctx.fill()
    ctx.restore()


def head(ctx, cx, cy, s, eyes="open", mouth="smile", lashes=False, droop=0.0, brows=None,
         blush=True, ears=True):
    """Fennec head centred on (cx, cy); s is half the face width."""
    ctx.save()
    ctx.translate(cx, cy)
    if ears:
        _ear(ctx, s, -1, droop)
        _ear(ctx, s, 1, droop)
    # face: wide cheeks, pointed muzzle
    ctx.new_path()
    ctx.move_to(0, -0.78 * s)
    ctx.curve_to(0.62 * s, -0.80 * s, 1.02 * s, -0.42 * s, 1.0 * s, 0.02 * s)
    ctx.curve_to(0.98 * s, 0.36 * s, 0.6 * s, 0.62 * s, 0.22 * s, 0.78 * s)
    ctx.curve_to(0.1 * s, 0.84 * s, -0.1 * s, 0.84 * s, -0.22 * s, 0.78 * s)
    ctx.curve_to(-0.6 * s, 0.62 * s, -0.98 * s, 0.36 * s, -1.0 * s, 0.02 * s)
    ctx.curve_to(-1.02 * s, -0.42 * s, -0.62 * s, -0.80 * s, 0, -0.78 * s)
    ctx.close_path()
    ctx.set_source(rgrad(0, -0.2 * s, 0.1 * s, 1.1 * s, [(0, shade(FUR, 1.05)), (1, FUR_DARK)]))
    ctx.fill_preserve()
    ctx.set_line_width(max(0.6, s * 0.06))
    rgba(ctx, LINE)
    ctx.stroke()
    # pale muzzle and cheeks
    ctx.new_path()
    ctx.move_to(-0.92 * s, 0.12 * s)
    ctx.curve_to(-0.6 * s, -0.05 * s, -0.25 * s, 0.02 * s, 0, 0.16 * s)
    ctx.curve_to(0.25 * s, 0.02 * s, 0.6 * s, -0.05 * s, 0.92 * s, 0.12 * s)
    ctx.curve_to(0.8 * s, 0.42 * s, 0.5 * s, 0.62 * s, 0.2 * s, 0.76 * s)
    ctx.curve_to(0.08 * s, 0.81 * s, -0.08 * s, 0.81 * s, -0.2 * s, 0.76 * s)
    ctx.curve_to(-0.5 * s, 0.62 * s, -0.8 * s, 0.42 * s, -0.92 * s, 0.12 * s)
    ctx.close_path()
    rgba(ctx, CREAM_FUR)
    ctx.fill()
    # forehead stripe
    ctx.new_path()
    ctx.move_to(-0.12 * s, -0.76 * s)
    ctx.curve_to(-0.05 * s, -0.5 * s, 0.05 * s, -0.5 * s, 0.12 * s, -0.76 * s)
    rgba(ctx, FUR_DARK, 0.6)
    ctx.fill()
    if blush:
        for sx in (-1, 1):
            ctx.save()
            ctx.translate(sx * 0.62 * s, 0.28 * s)
            ctx.scale(1, 0.6)
            ctx.arc(0, 0, 0.17 * s, 0, 2 * math.pi)
            ctx.restore()
            rgba(ctx, BLUSH, 0.45)
            ctx.fill()
    _eyes(ctx, s, eyes, lashes)
    if brows:
        for sx in (-1, 1):
            ctx.new_path()
            if brows == "sad":
                ctx.move_to(sx * 0.52 * s, -0.26 * s)
                ctx.line_to(sx * 0.22 * s, -0.36 * s)
            else:
                ctx.move_to(sx * 0.52 * s, -0.36 * s)
                ctx.curve_to(sx * 0.42 * s, -0.42 * s, sx * 0.3 * s, -0.42 * s, sx * 0.22 * s, -0.36 * s)
            ctx.set_line_width(s * 0.07)
            rgba(ctx, LINE)
            ctx.stroke()
    # nose
    ctx.new_path()
    ctx.move_to(-0.13 * s, 0.36 * s)
    ctx.curve_to(-0.13 * s, 0.3 * s, 0.13 * s, 0.3 * s, 0.13 * s, 0.36 * s)
    ctx.curve_to(0.12 * s, 0.44 * s, 0.04 * s, 0.49 * s, 0, 0.49 * s)
    ctx.curve_to(-0.04 * s, 0.49 * s, -0.12 * s, 0.44 * s, -0.13 * s, 0.36 * s)
    ctx.close_path()
    rgba(ctx, EYE)
    ctx.fill()
    # mouth
    ctx.new_path()
    ctx.set_line_width(max(0.5, s * 0.055))
    rgba(ctx, LINE)
    if mouth == "smile":
        ctx.move_to(-0.22 * s, 0.55 * s)
        ctx.curve_to(-0.15 * s, 0.64 * s, -0.04 * s, 0.63 * s, 0, 0.52 * s)
        ctx.curve_to(0.04 * s, 0.63 * s, 0.15 * s, 0.64 * s, 0.22 * s, 0.55 * s)
        ctx.stroke()
    elif mouth == "open":
        ctx.move_to(0, 0.5 * s)
        ctx.line_to(0, 0.54 * s)
        ctx.stroke()
        ctx.new_path()
        ctx.move_to(-0.2 * s, 0.56 * s)
        ctx.curve_to(-0.16 * s, 0.78 * s, 0.16 * s, 0.78 * s, 0.2 * s, 0.56 * s)
        ctx.close_path()
        rgba(ctx, (0.65, 0.2, 0.2))
        ctx.fill_preserve()
        rgba(ctx, LINE)
        ctx.stroke()
        ctx.new_path()
        ctx.arc(0, 0.7 * s, 0.08 * s, 0, 2 * math.pi)
        rgba(ctx, (1.0, 0.6, 0.6))
        ctx.fill()
    elif mouth == "sad":
        ctx.move_to(-0.16 * s, 0.66 * s)
        ctx.curve_to(-0.08 * s, 0.56 * s, 0.08 * s, 0.56 * s, 0.16 * s, 0.66 * s)
        ctx.stroke()
    elif mouth == "calm":
        ctx.move_to(0, 0.5 * s)
        ctx.line_to(0, 0.56 * s)
        ctx.move_to(-0.14 * s, 0.6 * s)
        ctx.curve_to(-0.06 * s, 0.64 * s, 0.06 * s, 0.64 * s, 0.14 * s, 0.6 * s)
        ctx.stroke()
    ctx.restore()


def _eyes(ctx, s, eyes, lashes):
    for sx in (-1, 1):
        ex, ey = sx * 0.38 * s, -0.06 * s
        ctx.new_path()
        if eyes == "open" or eyes == "sad":
            ctx.save()
            ctx.translate(ex, ey)
            ctx.scale(1, 1.3)
            ctx.arc(0, 0, 0.14 * s, 0, 2 * math.pi)
            ctx.restore()
            rgba(ctx, EYE)
            ctx.fill()
            ctx.arc(ex + 0.045 * s, ey - 0.07 * s, 0.055 * s, 0, 2 * math.pi)
            rgba(ctx, WHITE)
            ctx.fill()
            ctx.arc(ex - 0.04 * s, ey + 0.07 * s, 0.025 * s, 0, 2 * math.pi)
            rgba(ctx, WHITE, 0.8)
            ctx.fill()
            if lashes:
                ctx.new_path()
                ctx.move_to(ex + sx * 0.1 * s, ey - 0.14 * s)
                ctx.line_to(ex + sx * 0.22 * s, ey - 0.24 * s)
                ctx.move_to(ex + sx * 0.14 * s, ey - 0.06 * s)
                ctx.line_to(ex + sx * 0.26 * s, ey - 0.12 * s)
                ctx.set_line_width(s * 0.05)
                rgba(ctx, EYE)
                ctx.stroke()
        elif eyes == "half":
            ctx.save()
            ctx.translate(ex, ey + 0.04 * s)
            ctx.scale(1, 0.6)
            ctx.arc(0, 0, 0.14 * s, 0, math.pi)
            ctx.restore()
            ctx.close_path()
            rgba(ctx, EYE)
            ctx.fill()
            ctx.new_path()
            ctx.move_to(ex - 0.16 * s, ey + 0.03 * s)
            ctx.line_to(ex + 0.16 * s, ey + 0.03 * s)
            ctx.set_line_width(s * 0.06)
            rgba(ctx, EYE)
            ctx.stroke()
        elif eyes == "happy":
            ctx.move_to(ex - 0.14 * s, ey + 0.04 * s)
            ctx.curve_to(ex - 0.08 * s, ey - 0.12 * s, ex + 0.08 * s, ey - 0.12 * s, ex + 0.14 * s, ey + 0.04 * s)
            ctx.set_line_width(s * 0.075)
            rgba(ctx, EYE)
            ctx.stroke()
        elif eyes == "closed":
            ctx.move_to(ex - 0.14 * s, ey - 0.01 * s)
            ctx.curve_to(ex - 0.08 * s, ey + 0.1 * s, ex + 0.08 * s, ey + 0.1 * s, ex + 0.14 * s, ey - 0.01 * s)
            ctx.set_line_width(s * 0.07)
            rgba(ctx, EYE)
            ctx.stroke()


def tail(ctx, x, y, length, angle, width):
    """Bushy fennec tail from (x, y), with the dark tip fennecs have."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    L, W = length, width
    ctx.new_path()
    ctx.move_to(0, -W * 0.2)
    ctx.curve_to(L * 0.3, -W * 0.9, L * 0.8, -W * 1.0, L, -W * 0.1)
    ctx.curve_to(L * 1.02, W * 0.3, L * 0.7, W * 0.55, L * 0.45, W * 0.5)
    ctx.curve_to(L * 0.25, W * 0.45, L * 0.1, W * 0.3, 0, W * 0.2)
    ctx.close_path()
    ctx.set_source(vgrad(-W, W, [(0, FUR), (1, FUR_DARK)]))
    ctx.fill_preserve()
    ctx.set_line_width(max(0.6, W * 0.08))
    rgba(ctx, LINE)
    ctx.stroke_preserve()
    ctx.save()
    ctx.clip()
    ctx.arc(L * 1.02, -W * 0.2, W * 0.62, 0, 2 * math.pi)
    rgba(ctx, (0.33, 0.2, 0.12))
    ctx.fill()
    ctx.restore()
    ctx.restore()
