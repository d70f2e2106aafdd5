"""Registers the card sprites."""
import cards
from registry import sprite

SUITS = ("spade", "heart", "club", "diamond")


def _register():
    sprite("GameScreen/card_front")(lambda ctx, w, h: cards.front(ctx))
    for color in ("Black", "Red"):
        for n in range(1, 14):
            sprite("GameScreen/card_%s%d" % (color, n))(
                lambda ctx, w, h, c=color, n=n: cards.rank(ctx, c, n))
    for name in SUITS:
        sprite("GameScreen/card_" + name)(lambda ctx, w, h, s=name: cards.pip(ctx, s))
        for n in (11, 12, 13):
            sprite("GameScreen/card_%s%d" % (name, n))(
                lambda ctx, w, h, s=name, n=n: cards.picture(ctx, s, n))
    # Four-colour suits: their own ranks and marks, the spades' too (black as usual, in the
    # deck's flatter shading), so that a table of them draws from one sheet.
    for color in ("Black", "DeepRed", "Green", "Blue"):
        for n in range(1, 14):
            sprite("GameScreen/card4_%s%d" % (color, n))(
                lambda ctx, w, h, c=color, n=n: cards.rank(ctx, c, n))
    for name in SUITS:
        sprite("GameScreen/card4_" + name)(
            lambda ctx, w, h, s=name: cards.pip(ctx, s, cards.FOUR_COLOUR))
        for n in (11, 12, 13):
            sprite("GameScreen/card4_%s%d" % (name, n))(
                lambda ctx, w, h, s=name, n=n: cards.picture(ctx, s, n, cards.FOUR_COLOUR))
    # Large print: every face again with a corner 1.4 times as tall, in both decks.
    for prefix, style, colours, suits in (
            ("cardL_", cards.CLASSIC.large(), ("Black", "Red"), SUITS),
            ("cardL4_", cards.FOUR_COLOUR.large(), ("Black", "DeepRed", "Green", "Blue"),
             SUITS)):
        for color in colours:
            for n in range(1, 14):
                sprite("GameScreen/%s%s%d" % (prefix, color, n))(
                    lambda ctx, w, h, c=color, n=n, s=style: cards.rank(ctx, c, n, s.corner))
        for name in suits:
            sprite("GameScreen/" + prefix + name)(
                lambda ctx, w, h, nm=name, s=style: cards.pip(ctx, nm, s))
            for n in (11, 12, 13):
                sprite("GameScreen/%s%s%d" % (prefix, name, n))(
                    lambda ctx, w, h, nm=name, n=n, s=style: cards.picture(ctx, nm, n, s))
    sprite("Setting/bg_cardback")(lambda ctx, w, h: cards.back(ctx, "gold"))
    sprite("Setting/bg_cardback_fennick")(lambda ctx, w, h: cards.back(ctx, "fennec"))
    sprite("GameScreen/bg_card")(lambda ctx, w, h: cards.slot(ctx, w, h))
    sprite("GameScreen/bg_stock")(lambda ctx, w, h: cards.stock_slot(ctx, w, h))


_register()
