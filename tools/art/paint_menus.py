"""Home page: background, the logo, the statistics board, its buttons and the
two confirmation pictures."""
import math

import cards
import fox
import kit
import widgets
from kit import rgba, vgrad, rgrad, shade, text, WHITE, GOLD, GOLD_DARK, BROWN_DARK
from paint_popups import pair, rate_badge
from paint_table import felt
from registry import sprite, surface_sprite

# The board's value labels sit at these points relative to the board's centre
# (x right, y up); each caption ends just left of its label's text.
BOARD_W, BOARD_H = 680, 160
CAPTIONS = [
    ("Games Won:", -107, -9),
    ("Games Played:", 183, -9),
    ("Winning Streak:", -77, -35),
    ("Best Time:", 138, -35),
    ("High Score:", -116, -61),
]
# The board is 16 taller than the 144 it is placed for (its centre 72 below the top
# edge): 8 more hide above the screen, 8 more below keep the last row off the rim.
TOP_HIDDEN = 8
TAB_Y = 43 + TOP_HIDDEN
STATS_TOP = 58 + TOP_HIDDEN   # sprite y where the dark statistics area starts


def logo(ctx, cx, cy, k=1.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(k, k)
    # fanned cards behind the words
    fan = [("spade", 13), ("heart", 12), ("club", 11), ("diamond", 1)]
    for i, (nm, n) in enumerate(fan):
        ctx.save()
        ctx.translate(182, 30)
        ctx.rotate(-0.5 + i * 0.3)
        cards.whole_card(ctx, -19, -72, 0.48, nm, n)
        ctx.restore()
    fox.head(ctx, -196, 6, 30, mouth="open")
    kit.gold_title(ctx, "Fennick", 0, -14, 64)
    kit.gold_title(ctx, "SOLITAIRE", 0, 38, 30, color=(1.0, 0.96, 0.85), outline=(0.05, 0.25, 0.12))
    ctx.restore()


@sprite("MenuScreen/bg_homepage")
def bg_homepage(ctx, w, h):
    felt(ctx, w, h, light=(0.18, 0.52, 0.30))
    # soft spotlight behind the logo
    ctx.set_source(rgrad(w / 2, 215, 10, 260, [(0, (1, 0.95, 0.7), 0.22), (1, (1, 0.95, 0.7), 0)]))
    ctx.paint()
    for (x, y, nm, r) in ((34, 470, "heart", 0.3), (770, 472, "spade", -0.3),
                          (20, 160, "club", 0.2), (786, 170, "diamond", -0.2)):
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(r)
        kit.suit_path(ctx, nm, 0, 0, 90)
        rgba(ctx, WHITE, 0.05)
        ctx.fill()
        ctx.restore()


# The logo is a sprite of its own: the home page fits it between the statistics board
# and the New Game button, which stand closer together on wide screens.
@sprite("MenuScreen/logo")
def logo_sprite(ctx, w, h):
    logo(ctx, w / 2 - 4, h / 2 + 12, 1.0)


@sprite("MenuScreen/titlebg")
def titlebg(ctx, w, h):
    r = 18
    # board hangs from the top edge: square top, rounded bottom
    def outline(inset):
        x0, y0, x1, y1 = inset, -1, w - inset, h - inset
        rr = r - inset * 0.5
        ctx.new_path()
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y0)
        ctx.line_to(x1, y1 - rr)
        ctx.arc(x1 - rr, y1 - rr, rr, 0, math.pi / 2)
        ctx.line_to(x0 + rr, y1)
        ctx.arc(x0 + rr, y1 - rr, rr, math.pi / 2, math.pi)
        ctx.close_path()

    outline(1)
    ctx.set_source(vgrad(0, h, [(0, shade(GOLD, 1.05)), (1, shade(GOLD, 0.8))]))
    ctx.fill_preserve()
    ctx.set_line_width(2)
    rgba(ctx, GOLD_DARK)
    ctx.stroke()
    outline(6)
    ctx.set_source(vgrad(0, h, [(0, (0.07, 0.27, 0.15)), (1, (0.04, 0.18, 0.10))]))
    ctx.fill()
    # the tab strip
    ctx.save()
    outline(6)
    ctx.clip()
    ctx.rectangle(0, 0, w, STATS_TOP)
    ctx.set_source(vgrad(0, STATS_TOP, [(0, (1.0, 0.98, 0.9)), (1, (0.95, 0.88, 0.7))]))
    ctx.fill()
    ctx.rectangle(0, STATS_TOP - 1.5, w, 3)
    rgba(ctx, GOLD_DARK)
    ctx.fill()
    ctx.restore()
    # separators between the tabs
    cx = w / 2
    for x in (-77.5, 82):
        ctx.move_to(cx + x, 12 + TOP_HIDDEN)
        ctx.line_to(cx + x, STATS_TOP - 10)
    ctx.set_line_width(1.2)
    rgba(ctx, GOLD_DARK, 0.5)
    ctx.stroke()
    cy = h / 2
    for caption, right, y in CAPTIONS:
        # level with the value labels' digits, which sit a little below their centre
        text(ctx, caption, cx + right, cy - y + 1.5, 17, (1.0, 0.86, 0.45), align="right")
    # faint row guides under the values
    for y in (-9, -35, -61):
        ctx.move_to(20, cy - y + 12)
        ctx.line_to(w - 20, cy - y + 12)
    ctx.set_line_width(0.6)
    rgba(ctx, GOLD, 0.18)
    ctx.stroke()


@sprite("MenuScreen/bg_wordlight")
def word_light(ctx, w, h):
    kit.rrect(ctx, 3, 3, w - 6, h - 6, 14)
    ctx.set_source(vgrad(3, h - 3, [(0, (0.36, 0.72, 0.42)), (1, (0.10, 0.42, 0.20))]))
    ctx.fill_preserve()
    ctx.set_line_width(1.6)
    rgba(ctx, (0.05, 0.28, 0.12))
    ctx.stroke()
    kit.rrect(ctx, 6, 5, w - 12, (h - 10) * 0.45, 10)
    ctx.set_source(vgrad(5, h / 2, [(0, WHITE, 0.35), (1, WHITE, 0.05)]))
    ctx.fill()


@surface_sprite("MenuScreen/btn_reset")
def btn_reset(w, h):
    return kit.button(w, h, "Reset", "red", size=13, margin=2)


pair("MenuScreen/btn_continue", "On", lambda w, h, p: kit.button(w, h, "Continue", "green", p))
surface_sprite("MenuScreen/btn_rate")(lambda w, h: rate_badge(w, h))


def corner_button(glyph, caption, style):
    def make(w, h, pressed):
        def g(ctx, cx, cy, r):
            if caption:
                glyph(ctx, cx, cy - r * 0.16, r * 0.82)
                widgets.small_caption(ctx, cx, cy + r * 0.58, caption, r * 0.3)
            else:
                glyph(ctx, cx, cy, r)
        return kit.round_button(w, style, pressed, g)
    return make


pair("MenuScreen/btn_help", "On", corner_button(widgets.glyph_question, None, "gold"))
pair("MenuScreen/btn_setting", "On", corner_button(widgets.glyph_gear, None, "gold"))
pair("MenuScreen/btn_more", "On", corner_button(widgets.glyph_globe, "MORE", "purple"))
surface_sprite("MenuScreen/moregame")(
    lambda w, h: corner_button(widgets.glyph_grid, "GAMES", "purple")(w, h, False))


@sprite("MenuScreen/bg_resetconfirm")
def reset_confirm(ctx, w, h):
    widgets.dialog(ctx, w, h, "Reset Statistics",
                   "Clear games played, games won, high scores, winning streaks and best "
                   "times of all three variants?",
                   body_top=62, body_bottom=138, body_size=18)


@sprite("MenuScreen/bg_savedgame")
def saved_game(ctx, w, h):
    widgets.dialog(ctx, w, h, "Saved Game",
                   "You have a saved game. Start a new game and replace it?",
                   body_top=66, body_bottom=170, body_size=19)
