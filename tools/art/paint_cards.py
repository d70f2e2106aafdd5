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
    sprite("Setting/bg_cardback")(lambda ctx, w, h: cards.back(ctx, "gold"))
    sprite("Setting/bg_cardback_fennick")(lambda ctx, w, h: cards.back(ctx, "fennec"))
    sprite("GameScreen/bg_card")(lambda ctx, w, h: cards.slot(ctx, w, h))
    sprite("GameScreen/bg_stock")(lambda ctx, w, h: cards.stock_slot(ctx, w, h))


_register()
