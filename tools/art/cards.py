"""Card faces and backs.

A face is stacked from three full-card sprites drawn at the card's origin:
the front background, the rank glyph (never tinted) and the suit or picture.
The rank and the small suit mark sit in the top CORNER units: in a long column
only a strip that thin of each card shows (13.5 units of the card at 21:9).
The rank has an opaque light rim: the rank sprite is never tinted, so on a
greyed card it still stands on light ground.
"""
import math

import cairo

import fox
from kit import (rgba, rrect, vgrad, rgrad, shade, mix, set_font, suit, suit_path, star_path,
                 text, WHITE, INK, RED, GOLD, GOLD_DARK, CREAM)

W, H = 80, 114
RADIUS = 6
RANK_TEXT = {1: "A", 11: "J", 12: "Q", 13: "K"}
CORNER = 12                 # rank and corner suit mark lie above this line
RANK_LEFT = 3.5             # left edge of the rank glyph
RANK_TOP = 2.3              # top of the rank's capitals
RANK_CAP = 7.9              # height of the rank's capitals
RANK_RIM = 1.4              # light rim round the rank, outside the glyph
SMALL_SUIT = (71, 6.6, 9)   # centre and height of the corner suit mark
CORNER_RED = (0.70, 0.04, 0.08)  # the red of the corner suit mark
BIG_SUIT = (40, 68, 48)
PICTURE = (7, 27, 66, 81)   # frame of the J/Q/K illustration

LARGE = 1.4                 # large print: the corner's rank and suit mark this much taller


class Corner:
    """Where the rank and the corner suit mark lie, `k` times the usual size: the rank keeps
    its top left place and the mark its top right one."""
    def __init__(self, k):
        self.k = k
        if k == 1:
            self.bottom, self.cap, self.squeeze, self.suit = CORNER, RANK_CAP, 12.5, SMALL_SUIT
            return
        self.bottom = CORNER * k
        self.cap = RANK_CAP * k
        self.squeeze = 12.5 * k
        size = SMALL_SUIT[2] * k
        right = SMALL_SUIT[0] + SMALL_SUIT[2] / 2
        top = SMALL_SUIT[1] - SMALL_SUIT[2] / 2
        self.suit = (right - size / 2, top + size / 2, size)


NORMAL_CORNER = Corner(1)
LARGE_CORNER = Corner(LARGE)


# How a deck is drawn: the suits' colours (None: the usual black and red), how much lighter
# a mark's top is than its colour, the strength of a pip's gloss, and its corner.
class Style:
    def __init__(self, colors=None, light=1.35, gloss=0.35, corner=NORMAL_CORNER):
        self.colors = colors
        self.light = light
        self.gloss = gloss
        self.corner = corner

    def color(self, name):
        return self.colors[name] if self.colors else None

    def large(self):
        return Style(self.colors, self.light, self.gloss, LARGE_CORNER)


CLASSIC = Style()
# Four colours: clubs green, diamonds blue, hearts a deeper red, spades black. Every colour
# keeps 4.5 : 1 against a white card and 3 : 1 on a greyed one (tests/assets/CardFaceTest),
# so the marks are shaded flatter and glossed less than the usual ones.
GREEN = (0.0, 0.42, 0.16)
BLUE = (0.06, 0.28, 0.84)
DEEP_RED = CORNER_RED
FOUR_COLOUR = Style({"spade": INK, "heart": DEEP_RED, "club": GREEN, "diamond": BLUE},
                    light=1.1, gloss=0.2)
RANK_COLORS = {"Black": INK, "Red": RED, "Green": GREEN, "Blue": BLUE, "DeepRed": DEEP_RED}

ROBE = {
    "spade": ((0.20, 0.30, 0.62), (0.86, 0.90, 0.97)),
    "heart": ((0.74, 0.13, 0.22), (0.99, 0.88, 0.88)),
    "club": ((0.13, 0.50, 0.28), (0.87, 0.95, 0.85)),
    "diamond": ((0.45, 0.24, 0.66), (0.99, 0.92, 0.80)),
}


def front(ctx):
    rrect(ctx, 0.5, 0.5, W - 1, H - 1, RADIUS)
    ctx.set_source(vgrad(0, H, [(0, (1.0, 1.0, 0.99)), (1, (0.96, 0.94, 0.88))]))
    ctx.fill_preserve()
    ctx.set_line_width(1.0)
    rgba(ctx, (0.55, 0.52, 0.45))
    ctx.stroke()
    rrect(ctx, 1.6, 1.6, W - 3.2, H - 3.2, RADIUS - 1)
    ctx.set_line_width(0.6)
    rgba(ctx, WHITE, 0.9)
    ctx.stroke()


def rank(ctx, color_name, n, corner=NORMAL_CORNER):
    color = RANK_COLORS[color_name]
    label = RANK_TEXT.get(n, str(n))
    set_font(ctx, 100)
    cap = -ctx.text_extents("K").y_bearing
    size = 100 * corner.cap / cap
    set_font(ctx, size)
    ext = ctx.text_extents(label)
    # "10" is drawn narrower so it stays a corner mark
    squeeze = min(1.0, corner.squeeze / ext.width)
    ctx.save()
    # the Q's tail is cut short at the corner's edge; the stub still tells it from an O
    ctx.rectangle(0, 0, W, corner.bottom - 0.2)
    ctx.clip()
    ctx.save()
    ctx.translate(RANK_LEFT, RANK_TOP + corner.cap)
    ctx.scale(squeeze, 1)
    ctx.move_to(-ext.x_bearing, 0)
    ctx.text_path(label)
    ctx.restore()
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(2 * RANK_RIM)
    rgba(ctx, (1.0, 1.0, 0.99))
    ctx.stroke_preserve()
    rgba(ctx, color)
    ctx.fill()
    ctx.restore()


def corner_suit(ctx, name, style=CLASSIC):
    x, y, size = style.corner.suit
    if style.colors is None and name in ("heart", "diamond"):
        # A deep flat red: the mark is greyed with the card, and a lighter red would fall
        # under 3 : 1 against the greyed face (the rank keeps its colour on a light rim).
        suit_path(ctx, name, x, y, size)
        rgba(ctx, CORNER_RED)
        ctx.fill()
    else:
        suit(ctx, name, x, y, size, gloss=False, color=style.color(name), light=style.light)


def pip(ctx, name, style=CLASSIC):
    corner_suit(ctx, name, style)
    x, y, s = BIG_SUIT
    suit(ctx, name, x, y, s, color=style.color(name), light=style.light, gloss_alpha=style.gloss)


def _crown(ctx, cx, cy, w, h, jewel):
    ctx.new_path()
    ctx.move_to(cx - w / 2, cy + h / 2)
    ctx.line_to(cx - w / 2 - w * 0.05, cy - h * 0.35)
    ctx.line_to(cx - w * 0.25, cy + h * 0.05)
    ctx.line_to(cx, cy - h / 2)
    ctx.line_to(cx + w * 0.25, cy + h * 0.05)
    ctx.line_to(cx + w / 2 + w * 0.05, cy - h * 0.35)
    ctx.line_to(cx + w / 2, cy + h / 2)
    ctx.close_path()
    ctx.set_source(vgrad(cy - h / 2, cy + h / 2, [(0, (1.0, 0.93, 0.5)), (1, (0.9, 0.62, 0.12))]))
    ctx.fill_preserve()
    ctx.set_line_width(0.7)
    rgba(ctx, GOLD_DARK)
    ctx.stroke()
    for px in (-w / 2 - w * 0.05, 0, w / 2 + w * 0.05):
        py = cy - h * 0.35 if px else cy - h / 2
        ctx.arc(cx + px, py, w * 0.06, 0, 2 * math.pi)
        rgba(ctx, (1.0, 0.95, 0.7))
        ctx.fill()
    ctx.rectangle(cx - w / 2, cy + h * 0.22, w, h * 0.28)
    rgba(ctx, (0.85, 0.55, 0.1))
    ctx.fill()
    ctx.arc(cx, cy + h * 0.36, w * 0.08, 0, 2 * math.pi)
    rgba(ctx, jewel)
    ctx.fill()


def _tiara(ctx, cx, cy, w, jewel):
    ctx.new_path()
    ctx.move_to(cx - w / 2, cy + 2)
    ctx.curve_to(cx - w / 4, cy - 1, cx - w * 0.12, cy - 5, cx, cy - 7)
    ctx.curve_to(cx + w * 0.12, cy - 5, cx + w / 4, cy - 1, cx + w / 2, cy + 2)
    ctx.curve_to(cx + w / 4, cy + 0.5, cx - w / 4, cy + 0.5, cx - w / 2, cy + 2)
    ctx.close_path()
    ctx.set_source(vgrad(cy - 7, cy + 2, [(0, (1.0, 0.95, 0.6)), (1, (0.88, 0.6, 0.14))]))
    ctx.fill_preserve()
    ctx.set_line_width(0.6)
    rgba(ctx, GOLD_DARK)
    ctx.stroke()
    ctx.arc(cx, cy - 3, 1.6, 0, 2 * math.pi)
    rgba(ctx, jewel)
    ctx.fill()
    for sx in (-1, 1):
        ctx.arc(cx + sx * w * 0.28, cy - 0.4, 0.9, 0, 2 * math.pi)
        rgba(ctx, WHITE)
        ctx.fill()


def _cap(ctx, cx, cy, color):
    """Jack's slanted beret with a feather."""
    ctx.new_path()
    ctx.move_to(cx - 12, cy + 3)
    ctx.curve_to(cx - 13, cy - 6, cx + 6, cy - 9, cx + 14, cy - 2)
    ctx.curve_to(cx + 15, cy + 1, cx + 12, cy + 4, cx + 10, cy + 4)
    ctx.curve_to(cx + 2, cy + 2, cx - 6, cy + 2, cx - 12, cy + 3)
    ctx.close_path()
    ctx.set_source(vgrad(cy - 8, cy + 4, [(0, shade(color, 1.35)), (1, color)]))
    ctx.fill_preserve()
    ctx.set_line_width(0.7)
    rgba(ctx, shade(color, 0.5))
    ctx.stroke()
    # feather
    ctx.new_path()
    ctx.move_to(cx + 6, cy - 5)
    ctx.curve_to(cx + 14, cy - 14, cx + 22, cy - 16, cx + 26, cy - 20)
    ctx.curve_to(cx + 24, cy - 12, cx + 16, cy - 6, cx + 7, cy - 3)
    ctx.close_path()
    ctx.set_source(vgrad(cy - 20, cy - 3, [(0, (1.0, 0.98, 0.9)), (1, (0.95, 0.82, 0.5))]))
    ctx.fill_preserve()
    ctx.set_line_width(0.5)
    rgba(ctx, GOLD_DARK)
    ctx.stroke()
    ctx.arc(cx + 6, cy - 3.5, 1.8, 0, 2 * math.pi)
    rgba(ctx, GOLD)
    ctx.fill()


def royal(ctx, name, n, x, y, w, h, style=CLASSIC):
    """A fennec royal (J, Q or K) filling the frame (x, y, w, h)."""
    robe, tint = ROBE[name]
    jewel = RED if name in ("heart", "diamond") else (0.2, 0.45, 0.9)
    ctx.save()
    rrect(ctx, x, y, w, h, 4)
    ctx.clip_preserve()
    ctx.set_source(rgrad(x + w / 2, y + h * 0.4, 4, h * 0.8,
                         [(0, mix(tint, WHITE, 0.6)), (1, tint)]))
    ctx.fill()
    # radiating rays behind the figure
    ctx.save()
    ctx.translate(x + w / 2, y + h * 0.42)
    for i in range(16):
        ctx.rotate(math.pi / 8)
        ctx.move_to(0, 0)
        ctx.line_to(h, -h * 0.12)
        ctx.line_to(h, h * 0.12)
        ctx.close_path()
    ctx.restore()
    rgba(ctx, WHITE, 0.35)
    ctx.fill()
    cx = x + w / 2
    # robe and shoulders
    sh_y = y + h * 0.70
    ctx.new_path()
    ctx.move_to(x - 2, y + h + 2)
    ctx.curve_to(x + 2, sh_y, cx - 16, sh_y - 6, cx, sh_y - 6)
    ctx.curve_to(cx + 16, sh_y - 6, x + w - 2, sh_y, x + w + 2, y + h + 2)
    ctx.close_path()
    ctx.set_source(vgrad(sh_y - 6, y + h, [(0, shade(robe, 1.3)), (1, shade(robe, 0.85))]))
    ctx.fill_preserve()
    ctx.set_line_width(0.8)
    rgba(ctx, shade(robe, 0.5))
    ctx.stroke()
    if n == 13:
        # fluffy ermine stole with black tail tips
        for i in range(9):
            px = cx - 22 + i * 5.5
            py = sh_y + 1.5 - (4 - abs(i - 4)) * 0.9
            ctx.arc(px, py, 3.6, 0, 2 * math.pi)
            rgba(ctx, WHITE)
            ctx.fill()
        for i in (1, 3, 5, 7):
            px = cx - 22 + i * 5.5
            py = sh_y + 1.5 - (4 - abs(i - 4)) * 0.9
            ctx.new_path()
            ctx.move_to(px, py - 1.2)
            ctx.line_to(px - 0.9, py + 1.4)
            ctx.line_to(px + 0.9, py + 1.4)
            ctx.close_path()
            rgba(ctx, INK)
            ctx.fill()
    elif n == 12:
        # lace collar and pearls
        for i in range(7):
            ctx.arc(cx - 15 + i * 5, sh_y + 1 + abs(i - 3) * -0.6, 3.2, 0, 2 * math.pi)
            rgba(ctx, WHITE)
            ctx.fill()
        for i in range(9):
            ctx.arc(cx - 12 + i * 3, sh_y + 5 - abs(i - 4) * -0.4, 1.1, 0, 2 * math.pi)
            rgba(ctx, (1.0, 0.96, 0.85))
            ctx.fill()
    else:
        # jacket buttons and collar
        ctx.new_path()
        ctx.move_to(cx - 10, sh_y - 3)
        ctx.line_to(cx, sh_y + 6)
        ctx.line_to(cx + 10, sh_y - 3)
        ctx.set_line_width(2.2)
        rgba(ctx, GOLD)
        ctx.stroke()
    # emblem on the chest
    ey = y + h - 8
    ctx.arc(cx, ey, 7.5, 0, 2 * math.pi)
    ctx.set_source(vgrad(ey - 7, ey + 7, [(0, (1.0, 0.93, 0.55)), (1, (0.86, 0.58, 0.12))]))
    ctx.fill_preserve()
    ctx.set_line_width(0.7)
    rgba(ctx, GOLD_DARK)
    ctx.stroke()
    suit(ctx, name, cx, ey, 9, gloss=False, color=style.color(name), light=style.light)
    # head
    hy = y + h * 0.46
    s = 14
    droop = 0.0
    if n == 13:
        fox.head(ctx, cx, hy, s, eyes="open", mouth="calm", brows="calm")
        # royal whiskers
        for sx in (-1, 1):
            ctx.new_path()
            ctx.move_to(cx + sx * 4, hy + 6.5)
            ctx.curve_to(cx + sx * 9, hy + 9, cx + sx * 12, hy + 7, cx + sx * 15, hy + 10)
            ctx.set_line_width(0.8)
            rgba(ctx, fox.LINE)
            ctx.stroke()
        _crown(ctx, cx, hy - s * 0.98, 19, 11, jewel)
    elif n == 12:
        fox.head(ctx, cx, hy, s, eyes="open", mouth="smile", lashes=True)
        _tiara(ctx, cx, hy - s * 0.72, 15, jewel)
        # flower by the ear
        fx, fy = cx + s * 0.95, hy - s * 0.35
        for i in range(5):
            a = i * 2 * math.pi / 5
            ctx.arc(fx + 2.2 * math.cos(a), fy + 2.2 * math.sin(a), 1.8, 0, 2 * math.pi)
            rgba(ctx, shade(robe, 1.4) if name != "heart" else (1.0, 0.75, 0.8))
            ctx.fill()
        ctx.arc(fx, fy, 1.3, 0, 2 * math.pi)
        rgba(ctx, GOLD)
        ctx.fill()
    else:
        fox.head(ctx, cx, hy, s, eyes="open", mouth="open", droop=droop)
        _cap(ctx, cx - 2, hy - s * 0.78, robe)
    ctx.restore()
    # frame
    rrect(ctx, x, y, w, h, 4)
    ctx.set_line_width(1.4)
    rgba(ctx, shade(robe, 0.8))
    ctx.stroke()
    rrect(ctx, x + 1.6, y + 1.6, w - 3.2, h - 3.2, 3)
    ctx.set_line_width(0.6)
    rgba(ctx, GOLD, 0.9)
    ctx.stroke()


def picture(ctx, name, n, style=CLASSIC):
    corner_suit(ctx, name, style)
    royal(ctx, name, n, *PICTURE, style=style)


def _lattice(ctx, x, y, w, h, step, color, alpha, lw=0.6):
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    ctx.set_line_width(lw)
    rgba(ctx, color, alpha)
    k = -h
    while k < w + h:
        ctx.move_to(x + k, y)
        ctx.line_to(x + k + h, y + h)
        ctx.move_to(x + k + h, y)
        ctx.line_to(x + k, y + h)
        k += step
    ctx.stroke()
    ctx.restore()


def back(ctx, kind):
    """kind "gold" (bg_cardback) or "fennec" (bg_cardback_fennick)."""
    rrect(ctx, 0.5, 0.5, W - 1, H - 1, RADIUS)
    rgba(ctx, (0.99, 0.97, 0.92))
    ctx.fill_preserve()
    ctx.set_line_width(1.0)
    rgba(ctx, (0.5, 0.45, 0.38))
    ctx.stroke()
    ix, iy, iw, ih = 4.5, 4.5, W - 9, H - 9
    if kind == "gold":
        base, dark, light = (0.98, 0.70, 0.18), (0.78, 0.42, 0.05), (1.0, 0.90, 0.55)
    else:
        base, dark, light = (0.82, 0.16, 0.18), (0.52, 0.06, 0.09), (1.0, 0.55, 0.45)
    rrect(ctx, ix, iy, iw, ih, 4)
    ctx.set_source(rgrad(W / 2, H / 2, 4, H * 0.62, [(0, light), (0.55, base), (1, dark)]))
    ctx.fill()
    if kind == "gold":
        _lattice(ctx, ix, iy, iw, ih, 7, WHITE, 0.35)
        # sun-like medallion of suits
        cx, cy = W / 2, H / 2
        ctx.arc(cx, cy, 21, 0, 2 * math.pi)
        ctx.set_source(rgrad(cx, cy, 2, 21, [(0, (1.0, 0.98, 0.85)), (1, (0.99, 0.82, 0.4))]))
        ctx.fill_preserve()
        ctx.set_line_width(1.4)
        rgba(ctx, dark)
        ctx.stroke()
        star_path(ctx, cx, cy, 17, 9, points=8, rot=-math.pi / 2)
        rgba(ctx, (0.93, 0.55, 0.1), 0.55)
        ctx.fill()
        for i, name in enumerate(("spade", "heart", "club", "diamond")):
            a = -math.pi / 2 + i * math.pi / 2
            suit(ctx, name, cx + 9.5 * math.cos(a), cy + 9.5 * math.sin(a), 8, gloss=False,
                 color=(0.55, 0.25, 0.03) if name in ("spade", "club") else (0.85, 0.2, 0.1))
        for (px, py) in ((14, 16), (W - 14, 16), (14, H - 16), (W - 14, H - 16)):
            suit(ctx, "diamond", px, py, 9, color=(1.0, 0.93, 0.7), gloss=False)
    else:
        # little diamonds, then the fennec medallion
        ctx.save()
        rrect(ctx, ix, iy, iw, ih, 4)
        ctx.clip()
        for row in range(16):
            for col in range(8):
                px = ix + col * 10 + (5 if row % 2 else 0)
                py = iy + row * 7.4
                suit(ctx, "diamond", px, py, 4.4, color=(1.0, 0.45, 0.4), gloss=False)
        ctx.restore()
        cx, cy = W / 2, H / 2 + 2
        ctx.arc(cx, cy, 24, 0, 2 * math.pi)
        ctx.set_source(rgrad(cx, cy, 2, 24, [(0, (1.0, 0.97, 0.88)), (1, (0.98, 0.85, 0.62))]))
        ctx.fill_preserve()
        ctx.set_line_width(1.8)
        rgba(ctx, GOLD_DARK)
        ctx.stroke()
        ctx.arc(cx, cy, 21, 0, 2 * math.pi)
        ctx.set_line_width(0.7)
        rgba(ctx, GOLD, 0.9)
        ctx.stroke()
        ctx.save()
        ctx.arc(cx, cy, 23, 0, 2 * math.pi)
        ctx.clip()
        fox.head(ctx, cx, cy + 5, 11.5, eyes="open", mouth="smile")
        ctx.restore()
    # frame lines
    rrect(ctx, ix, iy, iw, ih, 4)
    ctx.set_line_width(1.2)
    rgba(ctx, dark)
    ctx.stroke()
    rrect(ctx, ix + 2.5, iy + 2.5, iw - 5, ih - 5, 3)
    ctx.set_line_width(0.7)
    rgba(ctx, (1.0, 0.95, 0.8), 0.9)
    ctx.stroke()


def _well(ctx, w, h):
    """A soft darker well with a dashed rim just inside a card's outline."""
    rrect(ctx, 1, 1, w - 2, h - 2, 5)
    rgba(ctx, (0, 0.08, 0.02), 0.22)
    ctx.fill_preserve()
    ctx.set_line_width(1.6)
    ctx.set_dash([5, 3.5])
    rgba(ctx, (0.85, 0.95, 0.7), 0.55)
    ctx.stroke()
    ctx.set_dash([])


def slot(ctx, w, h):
    """Empty place for a card, the size of a resting card, so a card laid there hides it:
    the well with a faint spade."""
    _well(ctx, w, h)
    suit_path(ctx, "spade", w / 2, h / 2, 26)
    rgba(ctx, (0.85, 0.95, 0.7), 0.18)
    ctx.fill()


def stock_slot(ctx, w, h):
    """The stock's empty place: the rim of a card's place round a small stack of card
    outlines, so a used-up stock never looks like the foundation's place (a spade)."""
    _well(ctx, w, h)
    cw, ch = 24, 33
    for i in range(3):
        x = w / 2 - cw / 2 - 5 + 5 * i
        y = h / 2 - ch / 2 + 5 - 5 * i
        rrect(ctx, x, y, cw, ch, 3)
        rgba(ctx, (0.08, 0.27, 0.13))
        ctx.fill_preserve()
        ctx.set_line_width(1.6)
        rgba(ctx, (0.85, 0.95, 0.7), 0.45)
        ctx.stroke()


def whole_card(ctx, x, y, k, name=None, n=None, face_up=True, grey=False, back_kind="gold"):
    """A complete card at (x, y) scaled k, stacked as the game stacks it."""
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(k, k)
    if not face_up:
        ctx.push_group()
        back(ctx, back_kind)
        if grey:
            _grey(ctx)
        ctx.pop_group_to_source()
        ctx.paint()
    else:
        ctx.push_group()
        front(ctx)
        if n >= 11:
            picture(ctx, name, n)
        else:
            pip(ctx, name)
        if grey:
            _grey(ctx)
        ctx.pop_group_to_source()
        ctx.paint()
        rank(ctx, "Black" if name in ("spade", "club") else "Red", n)
    ctx.restore()


def _grey(ctx):
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_ATOP)
    ctx.set_source_rgba(0, 0, 0, 0.5)
    ctx.paint()
    ctx.restore()
