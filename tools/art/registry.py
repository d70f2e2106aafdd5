"""Sprite name -> painter. A painter takes the design size and returns a surface."""
from kit import new_canvas

PAINTERS = {}


def sprite(name):
    """Registers a painter that draws on a fresh canvas: fn(ctx, w, h)."""
    def wrap(fn):
        def paint(w, h):
            surface, ctx = new_canvas(w, h)
            fn(ctx, w, h)
            return surface
        PAINTERS[name] = paint
        return fn
    return wrap


def surface_sprite(name):
    """Registers a painter that builds its own surface: fn(w, h) -> surface."""
    def wrap(fn):
        PAINTERS[name] = fn
        return fn
    return wrap
