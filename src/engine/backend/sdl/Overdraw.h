#pragma once
// What lets the software renderer draw each screen pixel about once: the opaque core of an
// image (a rectangle in which every pixel is opaque, so it can be copied without blending
// and hides whatever was drawn under it) and the set of such cores a frame draws later, which
// trims or skips what they would hide. Both are exact: a pixel left out is one an opaque
// pixel drawn later overwrites whatever it held.
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace engine {

struct PixRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool Contains(const PixRect& o) const {
        return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
    }
    bool operator==(const PixRect&) const = default;
};
PixRect Intersect(const PixRect& a, const PixRect& b);

// The largest rectangle of `surface` (32 bits a pixel) made of rows whose pixels in it are
// all opaque, found among the rectangles that take in one longest opaque run of a row; empty
// when no pixel is opaque.
PixRect FindOpaqueCore(const SDL_Surface* surface);

// The parts of a w x h image round its core: the rows above and below it, then the columns
// left and right of it (empty ones left out).
std::vector<PixRect> AroundCore(int w, int h, const PixRect& core);

// The opaque rectangles of the commands drawn after the one being looked at.
class Covers {
  public:
    // Screen of w x h pixels.
    void Reset(int w, int h);
    void Add(const PixRect& r);
    // `r` less what the covers hide of it, as long as that leaves a rectangle: empty when
    // they hide all of it.
    PixRect Trim(PixRect r);
    // Whether one cover hides all of `r`.
    bool Hides(const PixRect& r);

  private:
    static constexpr int kCell = 64;
    template <class Fn>
    void EachNear(const PixRect& r, Fn&& fn);
    std::vector<PixRect> rects_;
    std::vector<std::vector<int>> cells_;
    std::vector<std::uint32_t> seen_;
    std::uint32_t visit_ = 0;
    int cols_ = 0, rows_ = 0;
};

}  // namespace engine
