"""Drawing primitives shared by every painter.

All painters work in design units: the surface is twice the design size and the
context is pre-scaled by 2, so a painter never thinks about pixels.
"""
import math
import subprocess

import cairo

SCALE = 2
FONT = "Liberation Sans"

# One palette for the whole game: green felt, warm gold and cream.
FELT_LIGHT = (0.16, 0.48, 0.27)
FELT_DARK = (0.05, 0.25, 0.13)
GOLD = (0.96, 0.76, 0.30)
GOLD_DARK = (0.62, 0.39, 0.10)
CREAM = (1.0, 0.97, 0.88)
CREAM_DARK = (0.97, 0.88, 0.68)
BROWN = (0.36, 0.22, 0.09)
BROWN_DARK = (0.24, 0.13, 0.04)
WHITE = (1, 1, 1)
INK = (0.11, 0.11, 0.12)
RED = (0.83, 0.11, 0.16)
COUNTER_GOLD = (0.9296875, 0.796875, 0.33203125)

BUTTON_STYLES = {
    # top, bottom, border, text outline
    "gold": ((1.0, 0.84, 0.40), (0.95, 0.60, 0.14), (0.55, 0.31, 0.06), (0.45, 0.24, 0.03)),
    "green": ((0.50, 0.85, 0.42), (0.16, 0.58, 0.24), (0.07, 0.33, 0.12), (0.05, 0.28, 0.10)),
    "red": ((1.0, 0.55, 0.42), (0.84, 0.24, 0.18), (0.50, 0.10, 0.06), (0.45, 0.08, 0.04)),
    "blue": ((0.48, 0.78, 1.0), (0.16, 0.46, 0.84), (0.07, 0.24, 0.50), (0.05, 0.20, 0.45)),
    "cream": ((1.0, 0.98, 0.92), (0.95, 0.86, 0.66), (0.60, 0.42, 0.16), None),
    "purple": ((0.78, 0.60, 1.0), (0.47, 0.28, 0.80), (0.25, 0.12, 0.48), (0.22, 0.10, 0.42)),
}


def new_canvas(w, h):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w * SCALE), int(h * SCALE))
    ctx = cairo.Context(surface)
    ctx.scale(SCALE, SCALE)
    opts = cairo.FontOptions()
    opts.set_antialias(cairo.ANTIALIAS_GRAY)
    opts.set_hint_style(cairo.HINT_STYLE_NONE)
    opts.set_hint_metrics(cairo.HINT_METRICS_OFF)
    ctx.set_font_options(opts)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surface, ctx


def write_rgba_png(surface, path):
    surface.write_to_png(path)
    with open(path, "rb") as f:
        color_type = f.read(26)[25]
    if color_type != 6:
        # cairo drops the alpha channel of fully opaque images; the engine
        # expects RGBA everywhere
        subprocess.run(["convert", path, "-define", "png:color-type=6",
                        "-define", "png:exclude-chunks=date,time,tIME", "-strip", path],
                       check=True)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, k):
    return tuple(max(0.0, min(1.0, v * k)) for v in c)


def rgba(ctx, c, a=1.0):
    ctx.set_source_rgba(c[0], c[1], c[2], a)


def rrect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def vgrad(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for off, c, *a in stops:
        g.add_color_stop_rgba(off, c[0], c[1], c[2], a[0] if a else 1.0)
    return g


def rgrad(cx, cy, r0, r1, stops):
    g = cairo.RadialGradient(cx, cy, r0, cx, cy, r1)
    for off, c, *a in stops:
        g.add_color_stop_rgba(off, c[0], c[1], c[2], a[0] if a else 1.0)
    return g


def soft_shadow(ctx, x, y, w, h, r, spread=6, alpha=0.35, dy=3):
    """A blur-free soft shadow: nested translucent rounded rectangles."""
    steps = 8
    for i in range(steps):
        t = 1 - i / steps
        grow = spread * t
        ctx.set_source_rgba(0, 0, 0, alpha / steps * 1.6 * (1 - t * 0.6))
        rrect(ctx, x - grow, y - grow + dy, w + 2 * grow, h + 2 * grow, r + grow)
        ctx.fill()


def soft_ellipse_shadow(ctx, cx, cy, rx, ry, alpha=0.3):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(1, ry / rx)
    ctx.set_source(rgrad(0, 0, 0, rx, [(0, (0, 0, 0), alpha), (1, (0, 0, 0), 0)]))
    ctx.arc(0, 0, rx, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


# ---------------------------------------------------------------- text

def set_font(ctx, size, bold=True, italic=False):
    ctx.select_font_face(
        FONT,
        cairo.FONT_SLANT_ITALIC if italic else cairo.FONT_SLANT_NORMAL,
        cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL,
    )
    ctx.set_font_size(size)


def text_width(ctx, s, size, bold=True):
    set_font(ctx, size, bold)
    return ctx.text_extents(s).x_advance


def fit_size(ctx, s, size, max_w, bold=True):
    """Largest size not above `size` at which `s` fits in `max_w`."""
    w = text_width(ctx, s, size, bold)
    return size if w <= max_w else size * max_w / w


def text(ctx, s, x, y, size, color=INK, bold=True, align="center", outline=None,
         outline_w=None, shadow=None, middle=True, italic=False, alpha=1.0):
    """Draws one line. y is the vertical middle of capitals (or the baseline)."""
    set_font(ctx, size, bold, italic)
    w = ctx.text_extents(s).x_advance
    if align == "center":
        x -= w / 2
    elif align == "right":
        x -= w
    base = y + size * 0.35 if middle else y
    if shadow:
        ctx.move_to(x + shadow[0], base + shadow[1])
        ctx.text_path(s)
        if outline:
            ctx.set_line_width(outline_w or size * 0.16)
            ctx.set_source_rgba(0, 0, 0, shadow[2])
            ctx.stroke_preserve()
        ctx.set_source_rgba(0, 0, 0, shadow[2])
        ctx.fill()
    ctx.move_to(x, base)
    ctx.text_path(s)
    if outline:
        ctx.set_line_width(outline_w or size * 0.16)
        rgba(ctx, outline, alpha)
        ctx.stroke_preserve()
    rgba(ctx, color, alpha)
    ctx.fill()
    return w


def wrap(ctx, s, size, max_w, bold=False):
    set_font(ctx, size, bold)
    lines = []
    for para in s.split("\n"):
        words = para.split(" ")
        line = ""
        for word in words:
            trial = word if not line else line + " " + word
            if ctx.text_extents(trial).x_advance <= max_w or not line:
                line = trial
            else:
                lines.append(line)
                line = word
        lines.append(line)
    return lines


def paragraph(ctx, s, x, y, max_w, size, color=INK, bold=False, line_h=None,
              align="left"):
    """Wrapped text whose first line's capitals are centred on y; returns the y
    just below the last line."""
    line_h = line_h or size * 1.32
    for line in wrap(ctx, s, size, max_w, bold):
        if align == "center":
            text(ctx, line, x + max_w / 2, y, size, color, bold, "center")
        else:
            text(ctx, line, x, y, size, color, bold, "left")
        y += line_h
    return y


# ---------------------------------------------------------------- shapes

def suit_path(ctx, suit, cx, cy, size):
    """Outline of a suit mark `size` units tall centred on (cx, cy)."""
    ctx.save()
    ctx.translate(cx, cy)
    k = size / 100.0
    ctx.scale(k, k)
    ctx.new_path()
    if suit == "heart":
        ctx.move_to(0, 46)
        ctx.curve_to(-18, 30, -50, 8, -50, -16)
        ctx.curve_to(-50, -38, -35, -48, -24, -48)
        ctx.curve_to(-11, -48, -3, -40, 0, -28)
        ctx.curve_to(3, -40, 11, -48, 24, -48)
        ctx.curve_to(35, -48, 50, -38, 50, -16)
        ctx.curve_to(50, 8, 18, 30, 0, 46)
        ctx.close_path()
    elif suit == "spade":
        ctx.move_to(0, -50)
        ctx.curve_to(-14, -30, -50, -12, -50, 10)
        ctx.curve_to(-50, 28, -37, 36, -25, 36)
        ctx.curve_to(-14, 36, -6, 30, -3, 24)
        ctx.curve_to(-4, 36, -10, 44, -18, 50)
        ctx.line_to(18, 50)
        ctx.curve_to(10, 44, 4, 36, 3, 24)
        ctx.curve_to(6, 30, 14, 36, 25, 36)
        ctx.curve_to(37, 36, 50, 28, 50, 10)
        ctx.curve_to(50, -12, 14, -30, 0, -50)
        ctx.close_path()
    elif suit == "club":
        for (px, py) in ((0, -24), (-25, 10), (25, 10)):
            ctx.new_sub_path()
            ctx.arc(px, py, 23, 0, 2 * math.pi)
        ctx.new_sub_path()
        ctx.move_to(-12, -8)
        ctx.line_to(12, -8)
        ctx.line_to(12, 14)
        ctx.line_to(-12, 14)
        ctx.close_path()
        ctx.new_sub_path()
        ctx.move_to(-4, 10)
        ctx.curve_to(-4, 30, -10, 42, -19, 50)
        ctx.line_to(19, 50)
        ctx.curve_to(10, 42, 4, 30, 4, 10)
        ctx.close_path()
    elif suit == "diamond":
        ctx.move_to(0, -50)
        ctx.curve_to(10, -32, 24, -14, 38, 0)
        ctx.curve_to(24, 14, 10, 32, 0, 50)
        ctx.curve_to(-10, 32, -24, 14, -38, 0)
        ctx.curve_to(-24, -14, -10, -32, 0, -50)
        ctx.close_path()
    ctx.restore()


SUIT_COLOR = {"spade": INK, "club": INK, "heart": RED, "diamond": RED}


def suit(ctx, name, cx, cy, size, color=None, gloss=True, outline=None, light=1.35,
         gloss_alpha=0.35):
    """A suit mark shaded from `light` times its colour at the top to the colour below."""
    c = color or SUIT_COLOR[name]
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    suit_path(ctx, name, cx, cy, size)
    if outline:
        ctx.set_line_width(outline[1])
        rgba(ctx, outline[0])
        ctx.stroke_preserve()
    ctx.set_source(vgrad(cy - size / 2, cy + size / 2,
                         [(0, shade(c, light) if c != INK else (0.30, 0.30, 0.33)), (1, c)]))
    ctx.fill()
    if gloss:
        ctx.save()
        suit_path(ctx, name, cx, cy, size)
        ctx.clip()
        ctx.set_source(vgrad(cy - size / 2, cy, [(0, WHITE, gloss_alpha), (1, WHITE, 0.0)]))
        ctx.rectangle(cx - size, cy - size / 2, size * 2, size * 0.45)
        ctx.fill()
        ctx.restore()


def star_path(ctx, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    ctx.new_sub_path()
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        if i == 0:
            ctx.move_to(cx + r * math.cos(a), cy + r * math.sin(a))
        else:
            ctx.line_to(cx + r * math.cos(a), cy + r * math.sin(a))
    ctx.close_path()


def star(ctx, cx, cy, r, fill=GOLD, edge=GOLD_DARK, lw=None):
    star_path(ctx, cx, cy, r, r * 0.48)
    ctx.set_source(vgrad(cy - r, cy + r, [(0, (1.0, 0.93, 0.55)), (1, fill)]))
    ctx.fill_preserve()
    ctx.set_line_width(lw or r * 0.12)
    rgba(ctx, edge)
    ctx.stroke()


def sparkle(ctx, cx, cy, r, color=WHITE, alpha=1.0):
    """Four-pointed twinkle."""
    ctx.new_path()
    ctx.move_to(cx, cy - r)
    ctx.curve_to(cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy)
    ctx.curve_to(cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r)
    ctx.curve_to(cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy)
    ctx.curve_to(cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r)
    ctx.close_path()
    rgba(ctx, color, alpha)
    ctx.fill()


# ---------------------------------------------------------------- widgets

def button_body(ctx, x, y, w, h, style="gold", pressed=False, radius=None, lip=4):
    """Rounded 3D button filling (x, y, w, h); returns the face rectangle."""
    top, bottom, border, _ = BUTTON_STYLES[style]
    r = h / 2 if radius is None else radius
    if not pressed:
        soft_shadow(ctx, x + 1, y + 2, w - 2, h - 4, r, spread=2.5, alpha=0.35, dy=1.5)
    face_y = y + (lip - 1 if pressed else 0)
    face_h = h - lip
    # base lip gives the button its thickness
    rrect(ctx, x, y + lip, w, h - lip - (1 if pressed else 0), r)
    rgba(ctx, shade(border, 0.9))
    ctx.fill()
    k = 0.86 if pressed else 1.0
    rrect(ctx, x, face_y, w, face_h, r)
    ctx.set_source(vgrad(face_y, face_y + face_h, [(0, shade(top, k)), (1, shade(bottom, k))]))
    ctx.fill_preserve()
    ctx.set_line_width(1.6)
    rgba(ctx, border)
    ctx.stroke()
    # gloss on the upper half
    ctx.save()
    rrect(ctx, x + 2.5, face_y + 2, w - 5, face_h * 0.48, max(1, r - 2.5))
    ctx.set_source(vgrad(face_y, face_y + face_h * 0.5,
                         [(0, WHITE, 0.55 if not pressed else 0.3), (1, WHITE, 0.06)]))
    ctx.fill()
    ctx.restore()
    return x, face_y, w, face_h


def button(w, h, caption, style="gold", pressed=False, size=None, icon=None, radius=None,
           caption_color=WHITE, margin=3):
    surface, ctx = new_canvas(w, h)
    fx, fy, fw, fh = button_body(ctx, margin, margin, w - 2 * margin, h - 2 * margin, style,
                                 pressed, radius)
    outline = BUTTON_STYLES[style][3]
    size = size or fh * 0.5
    cx = fx + fw / 2
    icon_w = 0
    if icon:
        icon_w = fh * 0.75
    avail = fw - fh * 0.6 - icon_w
    size = fit_size(ctx, caption, size, avail)
    tw = text_width(ctx, caption, size)
    total = tw + (icon_w + 4 if icon else 0)
    x0 = cx - total / 2
    if icon:
        icon(ctx, x0 + icon_w / 2, fy + fh / 2, icon_w)
    color = caption_color if outline else BROWN
    text(ctx, caption, x0 + (icon_w + 4 if icon else 0), fy + fh / 2, size, color,
         align="left", outline=outline, outline_w=size * 0.18,
         shadow=(0, 1.2, 0.25) if outline else None)
    return surface


def round_button(d, style, pressed, glyph, margin=3):
    """Circular 3D button; glyph(ctx, cx, cy, r) draws the icon."""
    surface, ctx = new_canvas(d, d)
    top, bottom, border, _ = BUTTON_STYLES[style]
    r = (d - 2 * margin) / 2
    cx = d / 2
    lip = 3.5
    cy = margin + r - lip / 2 + (lip - 1 if pressed else 0)
    if not pressed:
        soft_ellipse_shadow(ctx, cx, d / 2 + 3, r + 2, r + 1, 0.35)
    ctx.arc(cx, margin + r + lip / 2, r - lip / 2, 0, 2 * math.pi)
    rgba(ctx, shade(border, 0.9))
    ctx.fill()
    k = 0.86 if pressed else 1.0
    rr = r - lip / 2
    ctx.arc(cx, cy, rr, 0, 2 * math.pi)
    ctx.set_source(vgrad(cy - rr, cy + rr, [(0, shade(top, k)), (1, shade(bottom, k))]))
    ctx.fill_preserve()
    ctx.set_line_width(1.6)
    rgba(ctx, border)
    ctx.stroke()
    ctx.save()
    ctx.translate(cx, cy - rr * 0.42)
    ctx.scale(1, 0.55)
    ctx.arc(0, 0, rr * 0.78, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source(vgrad(cy - rr, cy, [(0, WHITE, 0.5 if not pressed else 0.28), (1, WHITE, 0.05)]))
    ctx.fill()
    glyph(ctx, cx, cy, rr)
    return surface


def panel(ctx, x, y, w, h, r=18, body=(CREAM, CREAM_DARK), border=GOLD, border_dark=GOLD_DARK,
          shadow=True):
    """Cream dialog panel with a gold frame."""
    if shadow:
        soft_shadow(ctx, x, y, w, h, r, spread=7, alpha=0.45, dy=3)
    rrect(ctx, x, y, w, h, r)
    ctx.set_source(vgrad(y, y + h, [(0, shade(border, 1.08)), (1, shade(border, 0.82))]))
    ctx.fill_preserve()
    ctx.set_line_width(2)
    rgba(ctx, border_dark)
    ctx.stroke()
    inset = 6
    rrect(ctx, x + inset, y + inset, w - 2 * inset, h - 2 * inset, r - inset + 2)
    ctx.set_source(vgrad(y, y + h, [(0, body[0]), (1, body[1])]))
    ctx.fill_preserve()
    ctx.set_line_width(1.2)
    rgba(ctx, shade(border_dark, 1.1), 0.8)
    ctx.stroke()
    rrect(ctx, x + inset + 4, y + inset + 4, w - 2 * inset - 8, h - 2 * inset - 8, r - inset - 2)
    ctx.set_line_width(0.8)
    rgba(ctx, GOLD_DARK, 0.35)
    ctx.set_dash([3, 3])
    ctx.stroke()
    ctx.set_dash([])


def ribbon(ctx, cx, cy, w, h, caption, size=None, color=(0.80, 0.20, 0.17)):
    """Title banner with folded tails."""
    tail = h * 0.7
    # tails
    for sgn in (-1, 1):
        ctx.new_path()
        x_in = cx + sgn * (w / 2 - tail * 0.3)
        x_out = cx + sgn * (w / 2 + tail * 0.55)
        ctx.move_to(x_in, cy - h / 2 + h * 0.25)
        ctx.line_to(x_out, cy - h / 2 + h * 0.25)
        ctx.line_to(x_out - sgn * tail * 0.35, cy + h * 0.12 + h * 0.1)
        ctx.line_to(x_out, cy + h / 2 + h * 0.2)
        ctx.line_to(x_in, cy + h / 2 + h * 0.2)
        ctx.close_path()
        rgba(ctx, shade(color, 0.72))
        ctx.fill_preserve()
        ctx.set_line_width(1.2)
        rgba(ctx, shade(color, 0.45))
        ctx.stroke()
    rrect(ctx, cx - w / 2, cy - h / 2, w, h, 6)
    ctx.set_source(vgrad(cy - h / 2, cy + h / 2, [(0, shade(color, 1.25)), (1, shade(color, 0.9))]))
    ctx.fill_preserve()
    ctx.set_line_width(1.6)
    rgba(ctx, shade(color, 0.5))
    ctx.stroke()
    rrect(ctx, cx - w / 2 + 3, cy - h / 2 + 3, w - 6, h - 6, 4)
    ctx.set_line_width(0.8)
    ctx.set_dash([2.5, 2.5])
    rgba(ctx, (1, 0.9, 0.7), 0.7)
    ctx.stroke()
    ctx.set_dash([])
    size = fit_size(ctx, caption, size or h * 0.52, w - h * 0.6)
    text(ctx, caption, cx, cy, size, WHITE, outline=shade(color, 0.42), outline_w=size * 0.16,
         shadow=(0, 1.2, 0.3))


def gold_title(ctx, s, cx, cy, size, color=(1.0, 0.86, 0.36), outline=BROWN_DARK):
    set_font(ctx, size)
    w = ctx.text_extents(s).x_advance
    x = cx - w / 2
    base = cy + size * 0.35
    # thick dark outline, then gradient fill
    ctx.move_to(x, base + size * 0.06)
    ctx.text_path(s)
    ctx.set_line_width(size * 0.2)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.stroke()
    ctx.move_to(x, base)
    ctx.text_path(s)
    ctx.set_line_width(size * 0.2)
    rgba(ctx, outline)
    ctx.stroke_preserve()
    ctx.set_source(vgrad(base - size * 0.75, base, [(0, (1.0, 0.97, 0.78)), (0.5, color),
                                                    (1, shade(color, 0.78))]))
    ctx.fill()
