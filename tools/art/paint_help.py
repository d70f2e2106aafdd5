"""Pop-up backdrop, the first-game tip and the rules picture."""
import math

import cards
import fox
import kit
import widgets
from kit import (rgba, vgrad, rgrad, shade, text, paragraph, WHITE, GOLD, GOLD_DARK, BROWN,
                 BROWN_DARK, INK, RED)
from paint_popups import pair
from paint_table import felt
from registry import sprite


@sprite("HelpScreen/help_bg")
def help_bg(ctx, w, h):
    felt(ctx, w, h, light=(0.13, 0.42, 0.27), dark=(0.03, 0.17, 0.09), pattern=0.035)
    # thin gold inner frame with suit marks in the corners
    kit.rrect(ctx, 8, 8, w - 16, h - 16, 14)
    ctx.set_line_width(1.6)
    rgba(ctx, GOLD, 0.55)
    ctx.stroke()
    kit.rrect(ctx, 12, 12, w - 24, h - 24, 11)
    ctx.set_line_width(0.7)
    rgba(ctx, GOLD, 0.3)
    ctx.stroke()
    for (x, y, nm) in ((26, 26, "spade"), (w - 26, 26, "heart")):
        kit.suit(ctx, nm, x, y, 14, color=shade(GOLD, 0.9), gloss=False)


pair("HelpScreen/btn_back", "On", lambda w, h, p: kit.round_button(w, "gold", p, widgets.glyph_back))
pair("HelpScreen/btn_contactus", "_on",
     lambda w, h, p: kit.round_button(w, "blue", p, widgets.glyph_mail))


def column(ctx, x, y, specs, k=0.6, gap=16):
    """Draws a little column; specs are (suit, rank, face_up, grey)."""
    for i, (nm, n, up, grey) in enumerate(specs):
        cards.whole_card(ctx, x, y + i * gap, k, nm, n, face_up=up, grey=grey)


def arrow(ctx, x0, y0, x1, y1, color=(0.9, 0.45, 0.05)):
    ctx.new_path()
    ctx.move_to(x0, y0)
    ctx.curve_to(x0 + (x1 - x0) * 0.3, y0 - 24, x1 - (x1 - x0) * 0.3, y1 - 24, x1, y1)
    ctx.set_line_width(4.5)
    rgba(ctx, WHITE)
    ctx.stroke()
    ctx.move_to(x0, y0)
    ctx.curve_to(x0 + (x1 - x0) * 0.3, y0 - 24, x1 - (x1 - x0) * 0.3, y1 - 24, x1, y1)
    ctx.set_line_width(2.6)
    rgba(ctx, color)
    ctx.stroke()
    a = math.atan2(y1 - (y1 - 24), x1 - (x1 - (x1 - x0) * 0.3))
    ctx.new_path()
    ctx.move_to(x1 + 2 * math.cos(a), y1 + 2 * math.sin(a))
    ctx.line_to(x1 - 9 * math.cos(a - 0.45), y1 - 9 * math.sin(a - 0.45))
    ctx.line_to(x1 - 9 * math.cos(a + 0.45), y1 - 9 * math.sin(a + 0.45))
    ctx.close_path()
    rgba(ctx, color)
    ctx.fill()


def bullet_mark(ctx, x, y, nm):
    kit.suit(ctx, nm, x, y, 15, gloss=False)


TIP_POINTS = [
    ("spade", "Move a card onto a card one rank higher, of any suit: a 7 goes on an 8."),
    ("heart", "Cards of one suit in falling order form a run and move together."),
    ("club", "Any card or run may be moved onto an empty column."),
    ("diamond", "Tap the stock to deal one card onto every column. No deal while a column "
                "is empty and another one holds cards above its run."),
    ("spade", "A run from King down to Ace in one suit leaves the table: +100 points."),
    ("heart", "You start with 500 points; every move, deal and undo costs 1 point."),
]


@sprite("HelpScreen/solitaire_tip")
def solitaire_tip(ctx, w, h):
    felt(ctx, w, h, light=(0.13, 0.42, 0.27), dark=(0.03, 0.17, 0.09))
    px, py, pw, ph = 36, 30, w - 72, h - 66
    kit.panel(ctx, px, py, pw, ph, r=22)
    kit.ribbon(ctx, w / 2, py + 4, 260, 38, "How to Play", size=24)
    # example on the left: the 9-8-7 of hearts move together onto a 10
    cx0 = 62
    column(ctx, cx0, 80, [("club", 5, False, True), ("diamond", 2, False, True),
                          ("heart", 9, True, False), ("heart", 8, True, False),
                          ("heart", 7, True, False)], k=0.7, gap=19)
    column(ctx, cx0 + 92, 80, [("diamond", 3, False, True), ("spade", 10, True, False)],
           k=0.7, gap=19)
    arrow(ctx, cx0 + 30, 128, cx0 + 118, 150)
    text(ctx, "Same-suit runs", cx0 + 75, 268, 15, BROWN_DARK)
    text(ctx, "move as one", cx0 + 75, 287, 15, BROWN_DARK)
    fox.head(ctx, cx0 + 75, 352, 28, mouth="open")
    # the points on the right
    x, y = 278, 100
    for nm, s in TIP_POINTS:
        bullet_mark(ctx, x, y, nm)
        y = paragraph(ctx, s, x + 16, y, 454, 17, BROWN_DARK, line_h=21.5) + 9
    text(ctx, "Tap anywhere to continue", w / 2, h - 22, 20, (1.0, 0.9, 0.5),
         outline=BROWN_DARK, outline_w=4)


SECTIONS = [
    ("The Goal",
     "Build eight runs from King down to Ace, each run in a single suit. A complete run "
     "leaves the table for the foundation. Remove all eight runs to win the game."),
    ("The Deal",
     "Two decks are used, 104 cards. 54 cards are dealt into ten columns: six cards in each "
     "of the first four columns, five in the others. Only the last card of each column lies "
     "face up. The other 50 cards wait in the stock at the top right."),
    ("Moving Cards",
     "Tap a face-up card to pick up the movable run at the bottom of its column, then tap "
     "the column it should go to, or drag it there with your finger. A card may be placed "
     "on any card that is one rank higher, whatever its suit: a 7 goes on an 8, a Queen on "
     "a King. Cards that cannot be moved are shown greyed out. Double-tap a card to send it "
     "to the best place. A face-down card that is uncovered turns face up."),
    ("Runs",
     "Cards of one suit in falling order, such as the 9, 8 and 7 of hearts, form a run and "
     "move together as one unit. A run of mixed suits does not move as a whole: only its "
     "same-suit end can be picked up."),
    ("Empty Columns",
     "Any card, or any run, may be moved onto an empty column."),
    ("Dealing from the Stock",
     "Tap the stock to deal a new row: one face-up card onto every one of the ten columns. "
     "A deal is refused while a column is empty and another column still holds cards above "
     "its movable run; fill the empty column first. If every column consists of its movable "
     "run alone, the deal goes ahead even with empty columns. The stock holds five deals."),
    ("Completing a Run",
     "When a column ends with a full run from King down to Ace in one suit, the run leaves "
     "the table for the foundation and you earn 100 points."),
    ("Score",
     "Every game starts with 500 points. Every move, every deal and every undo costs 1 point; "
     "every completed run earns 100."),
    ("Undo and Hint",
     "Undo takes back the last step, again and again, back to the start of the game. Hint "
     "picks up a useful move for you; press it again to see the next one. When no move is "
     "left it points at the stock."),
    ("Winning and Losing",
     "You win when all eight runs are on the foundation. When the stock is empty and no "
     "useful move is left, the game is over: continue and try undos, replay the same deal, "
     "or start a new game."),
    ("Three Variants",
     "One Suit: every card is a spade, the gentlest start. Two Suits: spades and hearts. "
     "Four Suits: all four suits, the real challenge."),
]


@sprite("HelpScreen/help Content")
def help_content(ctx, w, h):
    kit.panel(ctx, 8, 4, w - 16, h - 12, r=24, shadow=False)
    kit.ribbon(ctx, w / 2, 44, 420, 44, "How to Play", size=28)
    fox.head(ctx, 80, 56, 22, mouth="open")
    fox.head(ctx, w - 80, 56, 22, mouth="smile")
    y = 104
    left, width = 44, w - 88
    figures = {
        "Moving Cards": _figure_move,
        "Runs": _figure_run,
        "Dealing from the Stock": _figure_deal,
        "Completing a Run": _figure_complete,
    }
    for title, body in SECTIONS:
        text(ctx, title, left, y, 23, (0.70, 0.16, 0.10), align="left")
        ctx.move_to(left, y + 15)
        ctx.line_to(left + width, y + 15)
        ctx.set_line_width(1.2)
        rgba(ctx, GOLD_DARK, 0.5)
        ctx.stroke()
        y = paragraph(ctx, body, left, y + 36, width, 18.5, BROWN_DARK, line_h=24) + 2
        if title in figures:
            y = figures[title](ctx, w, y) + 4
        y += 16
    if y > h - 50:
        raise ValueError("rules text runs %d units past the picture" % (y - h + 50))
    text(ctx, "Have fun!", w / 2, h - 50, 26, (0.70, 0.16, 0.10))
    for sx in (-1, 1):
        kit.suit(ctx, "heart", w / 2 + sx * 90, h - 50, 18)


def _help_edge(ctx, w, h, top):
    """The rules panel's window edge, drawn over the scrolling picture: a gold rail between
    the picture's side borders and a fade of the parchment into it."""
    rail = 3.0
    y0 = 0 if top else h - rail
    ctx.rectangle(0, y0, w, rail)
    ctx.set_source(vgrad(y0, y0 + rail, [(0, shade(GOLD, 1.05)), (1, shade(GOLD, 0.8))]))
    ctx.fill()
    ctx.rectangle(0, y0 + (rail if top else 0) - 0.4, w, 0.8)
    rgba(ctx, GOLD_DARK, 0.9)
    ctx.fill()
    fade_from, fade_to = (rail, h) if top else (h - rail, 0)
    ctx.rectangle(6, min(fade_from, fade_to), w - 12, abs(fade_to - fade_from))
    body = kit.mix(kit.CREAM, kit.CREAM_DARK, 0.4)
    ctx.set_source(vgrad(fade_from, fade_to, [(0, body, 1.0), (1, body, 0.0)]))
    ctx.fill()


sprite("HelpScreen/help_edge_top")(lambda ctx, w, h: _help_edge(ctx, w, h, True))
sprite("HelpScreen/help_edge_bottom")(lambda ctx, w, h: _help_edge(ctx, w, h, False))


def _figure_move(ctx, w, y):
    x = w / 2 - 150
    column(ctx, x, y, [("club", 4, False, True), ("diamond", 12, True, True),
                       ("spade", 7, True, False)], k=0.6, gap=18)
    column(ctx, x + 220, y, [("heart", 6, False, True), ("heart", 8, True, False)], k=0.6, gap=18)
    arrow(ctx, x + 36, y + 50, x + 240, y + 34)
    text(ctx, "7 onto 8: suits do not matter", w / 2, y + 118, 16, BROWN)
    return y + 128


def _figure_run(ctx, w, y):
    x = w / 2 - 150
    column(ctx, x, y, [("spade", 5, False, True), ("club", 2, True, True),
                       ("heart", 9, True, False), ("heart", 8, True, False),
                       ("heart", 7, True, False)], k=0.6, gap=18)
    column(ctx, x + 220, y, [("club", 10, True, False)], k=0.6, gap=18)
    arrow(ctx, x + 36, y + 50, x + 240, y + 36)
    text(ctx, "9, 8, 7 of hearts move together", w / 2, y + 154, 16, BROWN)
    return y + 164


def _figure_empty(ctx, w, y):
    x = w / 2 - 150
    column(ctx, x, y, [("diamond", 9, False, True), ("spade", 13, True, False),
                       ("spade", 12, True, False)], k=0.6, gap=18)
    ctx.save()
    ctx.translate(x + 220, y)
    ctx.scale(0.6, 0.6)
    cards.slot(ctx, 80, 114)
    ctx.restore()
    arrow(ctx, x + 36, y + 34, x + 240, y + 26)
    text(ctx, "Any card or run fills an empty column", w / 2, y + 118, 16, BROWN)
    return y + 128


def _figure_deal(ctx, w, y):
    x0 = w / 2 - 250
    for c in range(10):
        cx = x0 + c * 40
        cards.whole_card(ctx, cx, y + 10, 0.42, face_up=False, grey=True)
        nm = ("spade", "heart", "club", "diamond")[c % 4]
        cards.whole_card(ctx, cx, y + 26, 0.42, nm, 1 + (c * 7) % 13)
    for i in range(3):
        cards.whole_card(ctx, x0 + 420 + i * 4, y + 10, 0.42, face_up=False)
    text(ctx, "stock", x0 + 441, y + 76, 15, BROWN)
    text(ctx, "One new card on every column", w / 2, y + 100, 16, BROWN)
    return y + 110


def _figure_complete(ctx, w, y):
    x0 = w / 2 - 210
    for i in range(13):
        cards.whole_card(ctx, x0 + i * 28, y, 0.52, "diamond", 13 - i)
    text(ctx, "King to Ace in one suit: +100 points", w / 2, y + 74, 16, BROWN)
    return y + 84


# The keyboard's shortcuts, shown below the rules on a desktop and in a browser: the chords
# on the left, the short ones on the right.
KEYS_LEFT = [
    ([["Ctrl", "Z"], ["Backspace"]], "Undo"),
    ([["Space"], ["D"]], "Deal a row"),
    ([["N"]], "New game"),
    ([["Esc"]], "Back"),
]
KEYS_RIGHT = [
    ([["H"]], "Hint"),
    ([["P"]], "Pause"),
    ([["F1"]], "Help"),
]


def key_cap(ctx, label, x, cy, size=15):
    """A key cap starting at x, centred on cy; returns its right edge."""
    w = max(30, kit.text_width(ctx, label, size) + 18)
    h = 30
    kit.rrect(ctx, x, cy - h / 2 + 2.5, w, h, 6)
    rgba(ctx, shade(GOLD_DARK, 0.8))
    ctx.fill()
    kit.rrect(ctx, x, cy - h / 2, w, h - 1, 6)
    ctx.set_source(vgrad(cy - h / 2, cy + h / 2, [(0, WHITE), (1, (0.93, 0.90, 0.82))]))
    ctx.fill_preserve()
    ctx.set_line_width(1.2)
    rgba(ctx, GOLD_DARK)
    ctx.stroke()
    text(ctx, label, x + w / 2, cy - 1, size, BROWN_DARK)
    return x + w


def keys_of(ctx, choices, x, cy):
    """Key chords ("Ctrl" + "Z") separated by "or"; returns the right edge."""
    for i, chord in enumerate(choices):
        if i:
            x += 8 + text(ctx, "or", x + 8, cy, 15, BROWN, bold=False, align="left") + 8
        for k, label in enumerate(chord):
            if k:
                x += 4 + text(ctx, "+", x + 4, cy, 16, BROWN_DARK, align="left") + 4
            x = key_cap(ctx, label, x, cy)
    return x


@sprite("HelpScreen/help_keys")
def help_keys(ctx, w, h):
    kit.panel(ctx, 8, 4, w - 16, h - 12, r=24, shadow=False)
    kit.ribbon(ctx, w / 2, 44, 300, 44, "Keyboard", size=28)
    top, step = 104, 44
    for x, what_x, entries in ((44, 290, KEYS_LEFT), (480, 540, KEYS_RIGHT)):
        for i, (choices, what) in enumerate(entries):
            y = top + i * step
            end = keys_of(ctx, choices, x, y)
            if end + 10 > what_x:
                raise ValueError("the keys of %s run into their text" % what)
            text(ctx, what, what_x, y, 18.5, BROWN_DARK, bold=False, align="left")
    y = top + len(KEYS_LEFT) * step
    end = keys_of(ctx, [["1"]], 44, y)
    end += 4 + text(ctx, "...", end + 4, y, 18, BROWN_DARK, align="left") + 4
    end = keys_of(ctx, [["9"], ["0"]], end, y)
    paragraph(ctx, "Pick up the run of columns 1 to 10. Press another column's number to "
              "move it there, or the same number to put it back.", end + 14, y, w - 44 - end - 14,
              18.5, BROWN_DARK, line_h=24)
    if y + 48 > h - 12:
        raise ValueError("the keys run past the picture")
