/*
 * Finds which pixels of a frame need no drawing because something opaque covers them later.
 * FindOpaqueCore picks an image's opaque rectangle and AroundCore splits off the rest. Covers
 * files such rectangles in a grid of 64-pixel cells, so that Trim and Hides test only those near
 * the one asked about. Reset must come before the first Add, as it sizes the grid the others
 * index.
 */
#include "engine/backend/sdl/Overdraw.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {

PixRect Intersect(const PixRect& a, const PixRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    // Rectangles that only touch count as apart: one ending at x = 10 and one starting there give
    // an empty result.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixRect FindOpaqueCore(const SDL_Surface* s) {
    const int w = s->w, h = s->h;
    const Uint32 amask = s->format->Amask;
    if (s->format->BytesPerPixel != 4) return {};
    if (!amask) return {0, 0, w, h};
    // The longest opaque run of every row.
    std::vector<int> from(h), to(h);
    for (int y = 0; y < h; ++y) {
        const auto* px =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        int best0 = 0, best1 = 0, start = -1;
        // Goes one step past the row: x == w counts as not opaque and so closes a run that reaches
        // the right edge.
        for (int x = 0; x <= w; ++x) {
            const bool opaque = x < w && (px[x] & amask) == amask;
            if (opaque && start < 0) start = x;
            if (!opaque && start >= 0) {
                if (x - start > best1 - best0) best0 = start, best1 = x;
                start = -1;
            }
        }
        from[y] = best0;
        to[y] = best1;
    }
    long long best = 0;
    PixRect core;
    for (int top = 0; top < h; ++top) {
        int lo = from[top], hi = to[top];
        // Going down, the width can only shrink, so width times the rows left is the most this
        // start can give. With best = 600, a run 20 wide with 30 rows left cannot beat it and is
        // skipped.
        if (static_cast<long long>(hi - lo) * (h - top) <= best) continue;
        // Grows the rectangle downwards, keeping only the columns all its rows share: runs 2..10
        // and 4..12 leave 4..10, so 6 x 2 = 12 replaces the first row's 8.
        for (int y = top; y < h; ++y) {
            lo = std::max(lo, from[y]);
            hi = std::min(hi, to[y]);
            if (hi <= lo) break;
            const long long area = static_cast<long long>(hi - lo) * (y - top + 1);
            if (area > best) {
                best = area;
                core = {lo, top, hi - lo, y - top + 1};
            }
            if (static_cast<long long>(hi - lo) * (h - top) <= best) break;
        }
    }
    return core;
}

std::vector<PixRect> AroundCore(int w, int h, const PixRect& core) {
    if (core.empty()) return {{0, 0, w, h}};
    std::vector<PixRect> parts;
    auto add = [&parts](PixRect r) {
        if (!r.empty()) parts.push_back(r);
    };
    // The strips above and below take the full width and the side parts only the core's rows, so
    // no pixel is in two parts. For 100 x 50 and core {10, 5, 80, 40} the sides are {0, 5, 10, 40}
    // and {90, 5, 10, 40}.
    add({0, 0, w, core.y});
    add({0, core.bottom(), w, h - core.bottom()});
    add({0, core.y, core.x, core.h});
    add({core.right(), core.y, w - core.right(), core.h});
    return parts;
}

void Covers::Reset(int w, int h) {
    // Rounds up so that a partly filled cell still counts: 1080 rows of pixels need 17 cells,
    // which reach to 1088.
    cols_ = std::max(1, (w + kCell - 1) / kCell);
    rows_ = std::max(1, (h + kCell - 1) / kCell);
    cells_.resize(static_cast<std::size_t>(cols_) * rows_);
    for (auto& c : cells_)
        c.clear();
    rects_.clear();
    seen_.clear();
    visit_ = 0;
}

// Calls `fn` at most once for each cover that shares a cell with `r`, until it returns false.
// Sharing a cell does not mean overlapping, so `fn` has to test that itself.
template <class Fn>
void Covers::EachNear(const PixRect& r, Fn&& fn) {
    if (r.empty() || rects_.empty()) return;
    // A cover lying in several cells is marked with this visit's number when first met. When the
    // counter wraps to 0, the mark of a newly added cover, all marks are cleared.
    if (++visit_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        visit_ = 1;
    }
    // The cell range is fixed before any call, because Trim's callback changes the very rectangle
    // `r` refers to.
    const int c0 = std::clamp(r.x / kCell, 0, cols_ - 1);
    const int c1 = std::clamp((r.right() - 1) / kCell, 0, cols_ - 1);
    const int r0 = std::clamp(r.y / kCell, 0, rows_ - 1);
    const int r1 = std::clamp((r.bottom() - 1) / kCell, 0, rows_ - 1);
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col)
            for (int i : cells_[static_cast<std::size_t>(row) * cols_ + col]) {
                if (seen_[static_cast<std::size_t>(i)] == visit_) continue;
                seen_[static_cast<std::size_t>(i)] = visit_;
                if (!fn(rects_[static_cast<std::size_t>(i)])) return;
            }
}

void Covers::Add(const PixRect& r) {
    // Clipping to the grid keeps the cell indices below in range.
    const PixRect in = Intersect(r, {0, 0, cols_ * kCell, rows_ * kCell});
    if (in.empty()) return;
    const int index = static_cast<int>(rects_.size());
    rects_.push_back(in);
    seen_.push_back(0);
    for (int row = in.y / kCell; row <= (in.bottom() - 1) / kCell; ++row)
        for (int col = in.x / kCell; col <= (in.right() - 1) / kCell; ++col)
            cells_[static_cast<std::size_t>(row) * cols_ + col].push_back(index);
}

PixRect Covers::Trim(PixRect r) {
    // A cover that spans the rectangle one way cuts its end off the other way; a cut can let
    // another cover span what is left, so it is looked at again.
    for (bool cut = true; cut && !r.empty();) {
        // Each further round needs a cut, and each cut makes `r` smaller, so the loop ends.
        cut = false;
        EachNear(r, [&](const PixRect& c) {
            if (c.Contains(r)) {
                r = {};
                return false;
            }
            if (c.x <= r.x && c.right() >= r.right()) {
                // A cover {0, 0, 120, 40} turns {0, 0, 100, 100} into {0, 40, 100, 60}. One
                // crossing the middle cuts nothing, since two pieces would be left.
                if (c.y <= r.y && c.bottom() > r.y) {
                    const int bottom = r.bottom();
                    r.y = c.bottom();
                    r.h = bottom - r.y;
                    cut = true;
                } else if (c.bottom() >= r.bottom() && c.y < r.bottom()) {
                    r.h = c.y - r.y;
                    cut = true;
                }
            } else if (c.y <= r.y && c.bottom() >= r.bottom()) {
                if (c.x <= r.x && c.right() > r.x) {
                    const int right = r.right();
                    r.x = c.right();
                    r.w = right - r.x;
                    cut = true;
                } else if (c.right() >= r.right() && c.x < r.right()) {
                    r.w = c.x - r.x;
                    cut = true;
                }
            }
            return !r.empty();
        });
    }
    return r.empty() ? PixRect{} : r;
}

// Covers that hide `r` only together do not count, and an empty `r` gives false.
bool Covers::Hides(const PixRect& r) {
    bool hidden = false;
    EachNear(r, [&](const PixRect& c) {
        hidden = c.Contains(r);
        return !hidden;
    });
    return hidden;
}

}  // namespace engine
