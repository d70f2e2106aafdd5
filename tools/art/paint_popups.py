"""Pop-ups: pause, settings, variant choice, game over, win captions, rating,
quit, more games, and the small shared sprites."""
import math

import cards
import kit
import widgets
from kit import (rgba, vgrad, rgrad, shade, text, WHITE, GOLD, GOLD_DARK, BROWN, BROWN_DARK,
                 CREAM, INK, RED)
from registry import sprite, surface_sprite


def pair(name, on_suffix, fn):
    """Registers a normal and a pressed sprite from fn(w, h, pressed)."""
    surface_sprite(name)(lambda w, h: fn(w, h, False))
    surface_sprite(name + on_suffix)(lambda w, h: fn(w, h, True))


def caption_button(caption, style, icon=None):
    return lambda w, h, p: kit.button(w, h, caption, style, p, icon=icon)


def _icon(glyph):
    return lambda ctx, cx, cy, s: glyph(ctx, cx, cy, s * 0.62)


# ---------------------------------------------------------------- pause
pair("PauseScreen/btn_resume", "_on", caption_button("Resume", "green"))
pair("PauseScreen/btn_newgame", "_on", caption_button("New Game", "gold"))
pair("Setting/btn_replay", "_on", caption_button("Replay", "blue"))
pair("PauseScreen/btn_menu", "On", caption_button("Main Menu", "blue"))
surface_sprite("PauseScreen/btn_saveexit")(lambda w, h: kit.button(w, h, "Save & Exit", "red"))
surface_sprite("PauseScreen/btn_savexit_on")(lambda w, h: kit.button(w, h, "Save & Exit", "red", True))
for folder in ("PauseScreen", "MenuScreen"):
    pair(folder + "/ok", "_press", caption_button("OK", "green"))
    pair(folder + "/cancel", "_press", caption_button("Cancel", "red"))


@sprite("PauseScreen/pause")
def pause_title(ctx, w, h):
    kit.ribbon(ctx, w / 2, h / 2, w - 70, h - 24, "Paused", size=30)


@sprite("PauseScreen/bj_tan")
def bj_tan(ctx, w, h):
    widgets.dialog(ctx, w, h, "New Game",
                   "Leave this game and deal a new one of the same variant? "
                   "The current game will be lost.",
                   body_top=66, body_bottom=168, body_size=19)


def rate_badge(w, h, pressed=False):
    def glyph(ctx, cx, cy, r):
        kit.star(ctx, cx, cy - r * 0.12, r * 0.5, lw=1.2)
        widgets.small_caption(ctx, cx, cy + r * 0.55, "RATE", r * 0.3)
    return kit.round_button(w, "purple", pressed, glyph)


surface_sprite("PauseScreen/btn_rate")(lambda w, h: rate_badge(w, h))


# ---------------------------------------------------------------- settings
@sprite("Setting/titlebg")
def setting_title(ctx, w, h):
    kit.ribbon(ctx, w / 2, h / 2, w - 70, h - 24, "Settings", size=30)


def plaque(ctx, w, h, caption):
    kit.rrect(ctx, 3, 3, w - 6, h - 6, (h - 6) / 2)
    ctx.set_source(vgrad(3, h - 3, [(0, (1.0, 0.95, 0.8)), (1, (0.94, 0.80, 0.52))]))
    ctx.fill_preserve()
    ctx.set_line_width(1.6)
    rgba(ctx, GOLD_DARK)
    ctx.stroke()
    text(ctx, caption, w / 2, h / 2, 20, BROWN_DARK)


sprite("Setting/cardbackbg")(lambda ctx, w, h: plaque(ctx, w, h, "Card Back"))
sprite("Setting/musicbg")(lambda ctx, w, h: plaque(ctx, w, h, "Music & Sound"))


@sprite("Setting/bg_choseback")
def chose_back(ctx, w, h):
    # glow ring around the chosen preview, with a tick in the corner
    for i in range(5):
        g = 5 - i
        kit.rrect(ctx, 5 - g, 5 - g, w - 10 + 2 * g, h - 10 + 2 * g, 10 + g)
        rgba(ctx, (1.0, 0.85, 0.3), 0.12)
        ctx.set_line_width(2)
        ctx.stroke()
    kit.rrect(ctx, 5, 5, w - 10, h - 10, 10)
    ctx.set_line_width(4.5)
    ctx.set_source(vgrad(0, h, [(0, (1.0, 0.95, 0.6)), (1, (0.95, 0.62, 0.12))]))
    ctx.stroke()
    cx, cy = w - 11, h - 11
    ctx.arc(cx, cy, 10, 0, 2 * math.pi)
    ctx.set_source(vgrad(cy - 10, cy + 10, [(0, (0.5, 0.88, 0.4)), (1, (0.13, 0.55, 0.2))]))
    ctx.fill_preserve()
    ctx.set_line_width(1.5)
    rgba(ctx, WHITE)
    ctx.stroke()
    ctx.move_to(cx - 5, cy)
    ctx.line_to(cx - 1.5, cy + 4)
    ctx.line_to(cx + 5, cy - 4)
    ctx.set_line_width(2.4)
    rgba(ctx, WHITE)
    ctx.stroke()


for nm, glyph in (("btn_music", widgets.glyph_note), ("btn_sound", widgets.glyph_speaker)):
    surface_sprite("Setting/" + nm)(
        lambda w, h, g=glyph: kit.round_button(w, "green", False, lambda c, x, y, r: g(c, x, y, r)))
    surface_sprite("Setting/" + nm + "_off")(
        lambda w, h, g=glyph: kit.round_button(w, "cream", False,
                                               lambda c, x, y, r: g(c, x, y, r, off=True)))


# ---------------------------------------------------------------- options
pair("Setting/btn_options", "_on", caption_button("Options", "blue", icon=_icon(widgets.glyph_gear)))


@sprite("Setting/optionstitle")
def options_title(ctx, w, h):
    kit.ribbon(ctx, w / 2, h / 2, w - 70, h - 24, "Options", size=30)


for nm, caption in (("fourcolour", "Four-Colour Suits"), ("largeprint", "Large Print"),
                    ("lefthanded", "Left-Handed"), ("speed", "Animation Speed"),
                    ("onetap", "One-Tap Move")):
    sprite("Setting/option_" + nm)(lambda ctx, w, h, c=caption: plaque(ctx, w, h, c))


def switch(ctx, w, h, on):
    """An on/off switch: a pill with its knob at the chosen end and the state spelt out."""
    m = 3
    r = (h - 2 * m) / 2
    kit.soft_shadow(ctx, m, m + 1, w - 2 * m, h - 2 * m, r, spread=2, alpha=0.35, dy=1.5)
    kit.rrect(ctx, m, m, w - 2 * m, h - 2 * m, r)
    top, bottom = ((0.42, 0.80, 0.36), (0.13, 0.52, 0.21)) if on else \
        ((0.93, 0.91, 0.86), (0.74, 0.71, 0.64))
    ctx.set_source(vgrad(m, h - m, [(0, top), (1, bottom)]))
    ctx.fill_preserve()
    ctx.set_line_width(1.6)
    rgba(ctx, (0.07, 0.33, 0.12) if on else (0.45, 0.42, 0.36))
    ctx.stroke()
    kx = w - m - r if on else m + r
    ctx.arc(kx, h / 2 + 0.5, r - 3, 0, 2 * math.pi)
    ctx.set_source(vgrad(h / 2 - r, h / 2 + r, [(0, WHITE), (1, (0.88, 0.86, 0.82))]))
    ctx.fill_preserve()
    ctx.set_line_width(1.2)
    rgba(ctx, (0.45, 0.42, 0.36))
    ctx.stroke()
    label_x = m + (w - 2 * m - 2 * r) / 2 + (0 if on else 2 * r)
    if on:
        text(ctx, "ON", label_x, h / 2, 16, WHITE, outline=(0.05, 0.28, 0.10), outline_w=3)
    else:
        text(ctx, "OFF", label_x, h / 2, 16, BROWN_DARK)


sprite("Setting/switch_on")(lambda ctx, w, h: switch(ctx, w, h, True))
sprite("Setting/switch_off")(lambda ctx, w, h: switch(ctx, w, h, False))

for nm, caption in (("normal", "Normal"), ("fast", "Fast"), ("reduced", "Reduced")):
    surface_sprite("Setting/speed_" + nm)(
        lambda w, h, c=caption: kit.button(w, h, c, "cream", size=18))
    surface_sprite("Setting/speed_" + nm + "_chosen")(
        lambda w, h, c=caption: kit.button(w, h, c, "green", size=18))


# ---------------------------------------------------------------- variant choice
for nm in ("Spade", "Heart", "Club", "Diamond"):
    @sprite("SelectSuitScreen/" + nm)
    def suit_tile(ctx, w, h, nm=nm):
        kit.soft_shadow(ctx, 4, 4, w - 8, h - 8, 9, spread=2.5, alpha=0.4, dy=1.5)
        kit.rrect(ctx, 3, 3, w - 6, h - 6, 9)
        ctx.set_source(vgrad(3, h - 3, [(0, (1, 1, 0.98)), (1, (0.93, 0.9, 0.82))]))
        ctx.fill_preserve()
        ctx.set_line_width(1.4)
        rgba(ctx, GOLD_DARK)
        ctx.stroke()
        kit.suit(ctx, nm.lower(), w / 2, h / 2, h * 0.56)


def variant_button(caption, sub, style):
    def make(w, h, pressed):
        surface, ctx = kit.new_canvas(w, h)
        fx, fy, fw, fh = kit.button_body(ctx, 3, 3, w - 6, h - 6, style, pressed, radius=20, lip=5)
        outline = kit.BUTTON_STYLES[style][3]
        text(ctx, caption, fx + fw / 2, fy + fh * 0.4, 30, WHITE, outline=outline, outline_w=5,
             shadow=(0, 1.5, 0.25))
        text(ctx, sub, fx + fw / 2, fy + fh * 0.78, 15, (1.0, 0.96, 0.8), outline=outline,
             outline_w=3)
        return surface
    return make


pair("SelectSuitScreen/btn_onesuits", "On", variant_button("One Suit", "Easy: spades only", "green"))
pair("SelectSuitScreen/btn_twosuits", "On", variant_button("Two Suits", "Medium: spades and hearts", "blue"))
pair("SelectSuitScreen/btn_foursuits", "On", variant_button("Four Suits", "Hard: all four suits", "red"))


def winnable_switch(on):
    """The chooser's "Winnable deal" switch: a cream plaque, its caption, and a toggle
    that is green with the knob to the right when on, grey with the knob left when off."""
    def make(w, h):
        surface, ctx = kit.new_canvas(w, h)
        fx, fy, fw, fh = kit.button_body(ctx, 3, 3, w - 6, h - 6, "cream", False, lip=4)
        tw, th = fh * 1.5, fh * 0.62
        tx, ty = fx + fw - tw - fh * 0.3, fy + (fh - th) / 2
        size = kit.fit_size(ctx, "Winnable deal", fh * 0.42, tx - fx - fh * 0.5)
        text(ctx, "Winnable deal", fx + fh * 0.4, fy + fh / 2, size, BROWN_DARK, align="left")
        kit.rrect(ctx, tx, ty, tw, th, th / 2)
        track = kit.BUTTON_STYLES["green"] if on else ((0.80, 0.78, 0.74), (0.66, 0.64, 0.60),
                                                        (0.45, 0.42, 0.38), None)
        ctx.set_source(vgrad(ty, ty + th, [(0, shade(track[0], 0.92)), (1, track[1])]))
        ctx.fill_preserve()
        ctx.set_line_width(1.4)
        rgba(ctx, track[2])
        ctx.stroke()
        r = th / 2 - 2.5
        kx = tx + tw - th / 2 if on else tx + th / 2
        ky = ty + th / 2
        ctx.arc(kx, ky + 1, r, 0, 2 * math.pi)
        rgba(ctx, (0, 0, 0), 0.22)
        ctx.fill()
        ctx.arc(kx, ky, r, 0, 2 * math.pi)
        ctx.set_source(vgrad(ky - r, ky + r, [(0, WHITE), (1, (0.90, 0.88, 0.84))]))
        ctx.fill_preserve()
        ctx.set_line_width(1.2)
        rgba(ctx, track[2])
        ctx.stroke()
        if on:
            # A tick in the track's free end.
            cx, cy = tx + th * 0.62, ky
            ctx.move_to(cx - r * 0.45, cy)
            ctx.line_to(cx - r * 0.1, cy + r * 0.38)
            ctx.line_to(cx + r * 0.5, cy - r * 0.4)
            ctx.set_line_width(2.2)
            rgba(ctx, WHITE)
            ctx.stroke()
        return surface
    return make


surface_sprite("SelectSuitScreen/switch_winnable_off")(winnable_switch(False))
surface_sprite("SelectSuitScreen/switch_winnable_on")(winnable_switch(True))


def back_button(w, h, pressed):
    return kit.round_button(w, "gold", pressed, widgets.glyph_back)


pair("SelectSuitScreen/btn_back", "On", back_button)


# ---------------------------------------------------------------- game over
@sprite("GameOver/bg_nomoremove")
def no_more_moves(ctx, w, h):
    widgets.dialog(ctx, w, h, "No More Moves",
                   "The stock is empty and no useful move is left. What would you like to do?",
                   body_top=86, body_bottom=136, body_size=19, text_left=60, text_right=500)


def bullet(w, h, pressed):
    def glyph(ctx, cx, cy, r):
        ctx.new_path()
        ctx.move_to(cx - r * 0.25, cy - r * 0.42)
        ctx.line_to(cx + r * 0.45, cy)
        ctx.line_to(cx - r * 0.25, cy + r * 0.42)
        ctx.close_path()
        widgets._fill_glyph(ctx, rim=2.2)
    return kit.round_button(w, "green", pressed, glyph)


pair("GameOver/btn", "_on", bullet)


def choice_caption(caption):
    def make(w, h, pressed):
        surface, ctx = kit.new_canvas(w, h)
        color = (0.85, 0.42, 0.04) if pressed else BROWN_DARK
        dy = 1.2 if pressed else 0
        text(ctx, caption, 2, h / 2 + dy, 25, color, align="left")
        # underline on press shows the choice is taken
        if pressed:
            tw = kit.text_width(ctx, caption, 25)
            ctx.move_to(2, h / 2 + 15 + dy)
            ctx.line_to(2 + tw, h / 2 + 15 + dy)
            ctx.set_line_width(2)
            rgba(ctx, color)
            ctx.stroke()
        return surface
    return make


pair("GameOver/btn_watch", "_on", caption_button("Watch the win", "green"))
pair("GameOver/replay", "_on", choice_caption("Replay the same game"))
pair("GameOver/start", "_on", choice_caption("Start a new game"))
pair("GameOver/continue", "_on", choice_caption("Continue and try undos"))


@sprite("GameOver/youwin")
def you_win(ctx, w, h):
    for (x, y, r) in ((40, 40, 14), (w - 40, 40, 14), (78, 18, 7), (w - 78, 18, 7)):
        kit.star(ctx, x, y, r)
    kit.gold_title(ctx, "You Win!", w / 2, h / 2, 52)


@sprite("GameOver/newrecord")
def new_record(ctx, w, h):
    cx, cy = w / 2, h / 2
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(1, 0.68)
    kit.star_path(ctx, 0, 0, 48, 40, points=16)
    ctx.restore()
    ctx.set_source(vgrad(0, h, [(0, (1.0, 0.45, 0.35)), (1, (0.78, 0.08, 0.12))]))
    ctx.fill_preserve()
    ctx.set_line_width(1.6)
    rgba(ctx, (1.0, 0.88, 0.5))
    ctx.stroke()
    text(ctx, "NEW", cx, cy - 9, 17, (1.0, 0.92, 0.4), outline=(0.45, 0.02, 0.04), outline_w=3)
    text(ctx, "RECORD!", cx, cy + 10, 15, WHITE, outline=(0.45, 0.02, 0.04), outline_w=3)


def value_caption(ctx, w, h, caption, glyph):
    """Caption that ends at the sprite's right edge, where the value label starts."""
    size = 30
    tw = kit.text_width(ctx, caption, size)
    x_text = w - 6 - tw
    text(ctx, caption, x_text, h / 2, size, (1.0, 0.88, 0.4), align="left",
         outline=BROWN_DARK, outline_w=5, shadow=(0, 2, 0.35))
    glyph(ctx, x_text - 22, h / 2, 17)


sprite("GameOver/scorebg")(lambda ctx, w, h: value_caption(
    ctx, w, h, "Score:", lambda c, x, y, r: kit.star(c, x, y, r)))


def _clock(ctx, x, y, r):
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source(vgrad(y - r, y + r, [(0, (1.0, 0.93, 0.55)), (1, (0.9, 0.62, 0.14))]))
    ctx.fill_preserve()
    ctx.set_line_width(1.8)
    rgba(ctx, GOLD_DARK)
    ctx.stroke()
    ctx.arc(x, y, r * 0.72, 0, 2 * math.pi)
    rgba(ctx, (1, 0.98, 0.9))
    ctx.fill()
    ctx.move_to(x, y)
    ctx.line_to(x, y - r * 0.55)
    ctx.move_to(x, y)
    ctx.line_to(x + r * 0.4, y + r * 0.15)
    ctx.set_line_width(2)
    rgba(ctx, BROWN_DARK)
    ctx.stroke()


sprite("GameOver/timebg")(lambda ctx, w, h: value_caption(ctx, w, h, "Time:", _clock))


# ---------------------------------------------------------------- rating
@sprite("RatePop/bg_rate")
def bg_rate(ctx, w, h):
    widgets.dialog(ctx, w, h, "Rate Us")
    text(ctx, "Enjoying Fennick Solitaire?", w / 2, 84, 20, BROWN_DARK)
    for i in range(5):
        kit.star(ctx, w / 2 + (i - 2) * 30, 115, 12)


# these three show no pressed picture
surface_sprite("RatePop/btn_great")(lambda w, h: kit.button(w, h, "Love it! Rate 5 stars", "gold"))
surface_sprite("RatePop/btn_worse")(lambda w, h: kit.button(w, h, "Could be better", "blue"))
surface_sprite("RatePop/btn_nothanks")(lambda w, h: kit.button(w, h, "No, thanks", "cream"))


# ---------------------------------------------------------------- quit
@sprite("QuitScreen/quit_bg")
def quit_bg(ctx, w, h):
    widgets.dialog(ctx, w, h, "Quit Game")
    text(ctx, "Do you really want to leave?", w / 2, 100, 21, BROWN_DARK)
    text(ctx, "You might also like:", w / 2, 164, 17, BROWN, bold=False)


pair("QuitScreen/button_try", "_on", caption_button("Try It", "green"))
pair("QuitScreen/button_exit", "_on", caption_button("Quit", "red"))
pair("QuitScreen/button_cancel", "_on", caption_button("Stay", "blue"))


# ---------------------------------------------------------------- shared bits
@sprite("TRoot/white10_10")
def white(ctx, w, h):
    rgba(ctx, WHITE)
    ctx.paint()


@sprite("TRoot/icon_ad")
def icon_ad(ctx, w, h):
    kit.rrect(ctx, 2, 2, w - 4, h - 4, 7)
    ctx.set_source(vgrad(2, h - 2, [(0, (1.0, 0.86, 0.3)), (1, (0.95, 0.55, 0.1))]))
    ctx.fill_preserve()
    ctx.set_line_width(2)
    rgba(ctx, WHITE)
    ctx.stroke()
    text(ctx, "AD", w / 2, h / 2, 20, WHITE, outline=(0.5, 0.25, 0.02), outline_w=3.5)


@sprite("TRoot/loadingIcon")
def loading(ctx, w, h):
    cx, cy = w / 2, h / 2
    n = 10
    for i in range(n):
        a = -math.pi / 2 + i * 2 * math.pi / n
        ctx.arc(cx + 17 * math.cos(a), cy + 17 * math.sin(a), 2 + 3.2 * (i + 1) / n, 0, 2 * math.pi)
        rgba(ctx, kit.mix((1.0, 0.95, 0.75), GOLD, i / n), 0.35 + 0.65 * (i + 1) / n)
        ctx.fill()


@sprite("Supplement/particle_star")
def particle_star(ctx, w, h):
    kit.star_path(ctx, w / 2, h / 2 + 1, w / 2 - 1, w / 4 - 1)
    ctx.set_source(rgrad(w / 2, h / 2, 1, w / 2, [(0, (1, 1, 0.9)), (1, GOLD)]))
    ctx.fill()


@sprite("Supplement/particle_spark")
def particle_spark(ctx, w, h):
    ctx.set_source(rgrad(w / 2, h / 2, 0, w / 2, [(0, WHITE, 1), (0.3, (1, 0.9, 0.5), 0.7),
                                                  (1, (1, 0.8, 0.3), 0)]))
    ctx.paint()
    kit.sparkle(ctx, w / 2, h / 2, w / 2 - 1)


# ---------------------------------------------------------------- more games
GAMES = [
    ("Fox Trails", (0.95, 0.55, 0.2), (0.7, 0.25, 0.05)),
    ("Tile Tumble", (0.3, 0.7, 0.6), (0.08, 0.38, 0.33)),
    ("Star Garden", (0.55, 0.8, 0.35), (0.2, 0.48, 0.12)),
    ("Bubble Bay", (0.35, 0.7, 0.98), (0.1, 0.35, 0.7)),
    ("Word Orchard", (0.95, 0.75, 0.3), (0.65, 0.4, 0.05)),
    ("Jewel Drift", (0.75, 0.45, 0.95), (0.38, 0.15, 0.6)),
    ("Sudoku Nest", (0.95, 0.9, 0.75), (0.6, 0.5, 0.3)),
    ("Pocket Golf", (0.45, 0.85, 0.5), (0.1, 0.5, 0.2)),
    ("Pyramid Glow", (0.98, 0.6, 0.5), (0.7, 0.2, 0.15)),
    ("Moon Match", (0.3, 0.35, 0.7), (0.08, 0.1, 0.35)),
]


def _emblem(ctx, i, cx, cy):
    import fox
    if i == 0:
        fox.head(ctx, cx, cy + 10, 30)
    elif i == 1:
        for k, (dx, dy) in enumerate(((-26, 6), (0, -6), (26, 6))):
            kit.rrect(ctx, cx + dx - 16, cy + dy - 22, 32, 44, 5)
            rgba(ctx, (0.98, 0.96, 0.9))
            ctx.fill_preserve()
            ctx.set_line_width(2)
            rgba(ctx, (0.1, 0.35, 0.3))
            ctx.stroke()
            kit.suit(ctx, ("heart", "club", "diamond")[k], cx + dx, cy + dy, 20,
                     color=((0.8, 0.15, 0.2), (0.1, 0.5, 0.3), (0.2, 0.4, 0.8))[k])
    elif i == 2:
        for k in range(6):
            a = k * math.pi / 3
            ctx.arc(cx + 18 * math.cos(a), cy + 18 * math.sin(a), 14, 0, 2 * math.pi)
            rgba(ctx, (1.0, 0.7, 0.8))
            ctx.fill()
        kit.star(ctx, cx, cy, 18)
    elif i == 3:
        for (dx, dy, r) in ((-18, 10, 22), (20, -12, 16), (18, 22, 10), (-20, -24, 9)):
            ctx.arc(cx + dx, cy + dy, r, 0, 2 * math.pi)
            ctx.set_source(rgrad(cx + dx - r * 0.3, cy + dy - r * 0.3, 1, r,
                                 [(0, WHITE, 0.95), (1, (0.6, 0.85, 1.0), 0.7)]))
            ctx.fill()
    elif i == 4:
        for k, ch in enumerate("ABC"):
            x = cx - 34 + k * 34
            kit.rrect(ctx, x - 15, cy - 16, 30, 32, 5)
            rgba(ctx, (1.0, 0.97, 0.88))
            ctx.fill()
            text(ctx, ch, x, cy, 22, BROWN_DARK)
    elif i == 5:
        for k, col in enumerate(((0.9, 0.2, 0.3), (0.2, 0.8, 0.5), (0.3, 0.5, 1.0))):
            x = cx - 30 + k * 30
            ctx.new_path()
            ctx.move_to(x, cy - 18)
            ctx.line_to(x + 14, cy - 4)
            ctx.line_to(x, cy + 18)
            ctx.line_to(x - 14, cy - 4)
            ctx.close_path()
            rgba(ctx, col)
            ctx.fill_preserve()
            ctx.set_line_width(2)
            rgba(ctx, WHITE)
            ctx.stroke()
    elif i == 6:
        kit.rrect(ctx, cx - 36, cy - 36, 72, 72, 6)
        rgba(ctx, WHITE)
        ctx.fill()
        ctx.set_line_width(1.2)
        rgba(ctx, (0.4, 0.3, 0.2))
        for k in range(1, 3):
            ctx.move_to(cx - 36 + k * 24, cy - 36)
            ctx.line_to(cx - 36 + k * 24, cy + 36)
            ctx.move_to(cx - 36, cy - 36 + k * 24)
            ctx.line_to(cx + 36, cy - 36 + k * 24)
        ctx.stroke()
        for (gx, gy, d) in ((0, 0, "5"), (1, 1, "3"), (2, 0, "8"), (0, 2, "1"), (2, 2, "9")):
            text(ctx, d, cx - 24 + gx * 24, cy - 24 + gy * 24, 16, (0.25, 0.2, 0.5))
    elif i == 7:
        ctx.move_to(cx - 4, cy + 30)
        ctx.line_to(cx - 4, cy - 34)
        ctx.set_line_width(3)
        rgba(ctx, WHITE)
        ctx.stroke()
        ctx.move_to(cx - 4, cy - 34)
        ctx.line_to(cx + 28, cy - 24)
        ctx.line_to(cx - 4, cy - 14)
        ctx.close_path()
        rgba(ctx, (0.95, 0.2, 0.2))
        ctx.fill()
        ctx.save()
        ctx.translate(cx, cy + 32)
        ctx.scale(1, 0.3)
        ctx.arc(0, 0, 30, 0, 2 * math.pi)
        ctx.restore()
        rgba(ctx, (0.1, 0.3, 0.1), 0.5)
        ctx.fill()
        ctx.arc(cx + 16, cy + 24, 6, 0, 2 * math.pi)
        rgba(ctx, WHITE)
        ctx.fill()
    elif i == 8:
        for row in range(3):
            for k in range(row + 1):
                x = cx + (k - row / 2) * 26
                y = cy - 26 + row * 26
                cards.whole_card(ctx, x - 10, y - 14, 0.25, "heart" if (row + k) % 2 else "spade",
                                 1 + row + k)
    elif i == 9:
        ctx.arc(cx, cy, 30, 0, 2 * math.pi)
        rgba(ctx, (1.0, 0.95, 0.7))
        ctx.fill()
        ctx.arc(cx + 14, cy - 8, 26, 0, 2 * math.pi)
        rgba(ctx, (0.3, 0.35, 0.7))
        ctx.fill()
        for (dx, dy) in ((-30, -30), (30, 24), (34, -30)):
            kit.sparkle(ctx, cx + dx, cy + dy, 7, (1, 1, 0.8))


def game_icon(i):
    title, light, dark = GAMES[i]

    def paint(ctx, w, h):
        kit.soft_shadow(ctx, 8, 8, w - 16, h - 16, 30, spread=5, alpha=0.4, dy=3)
        kit.rrect(ctx, 6, 6, w - 12, h - 12, 30)
        ctx.set_source(rgrad(w / 2, h * 0.38, 10, w * 0.7, [(0, shade(light, 1.1)), (1, dark)]))
        ctx.fill_preserve()
        ctx.set_line_width(3)
        rgba(ctx, WHITE)
        ctx.stroke()
        ctx.save()
        kit.rrect(ctx, 6, 6, w - 12, h - 12, 30)
        ctx.clip()
        _emblem(ctx, i, w / 2, h * 0.42)
        ctx.rectangle(0, h - 52, w, 46)
        rgba(ctx, (0, 0, 0), 0.35)
        ctx.fill()
        ctx.restore()
        size = kit.fit_size(ctx, title, 22, w - 30)
        text(ctx, title, w / 2, h - 30, size, WHITE, outline=(0.1, 0.05, 0.0), outline_w=3.5)
    return paint


for i in range(10):
    sprite("Moregame/moregame_icon_%02d" % (i + 1))(game_icon(i))


@sprite("QuitScreen/quit_promo_360")
def quit_promo(ctx, w, h):
    title, light, dark = GAMES[2]
    kit.rrect(ctx, 3, 3, w - 6, h - 6, 16)
    ctx.set_source(rgrad(w * 0.3, h * 0.4, 10, w * 0.8, [(0, shade(light, 1.15)), (1, dark)]))
    ctx.fill_preserve()
    ctx.set_line_width(3)
    rgba(ctx, WHITE)
    ctx.stroke()
    ctx.save()
    kit.rrect(ctx, 3, 3, w - 6, h - 6, 16)
    ctx.clip()
    _emblem(ctx, 2, 90, h / 2)
    ctx.restore()
    kit.gold_title(ctx, title, 240, h / 2 - 24, 34)
    text(ctx, "Grow a garden of stars", 240, h / 2 + 16, 17, WHITE, outline=shade(dark, 0.6),
         outline_w=3)
    text(ctx, "in a calm puzzle game.", 240, h / 2 + 38, 17, WHITE, outline=shade(dark, 0.6),
         outline_w=3)
