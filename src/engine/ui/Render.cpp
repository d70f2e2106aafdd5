/*
 * Turns the scene into an ordered list of draw commands, and compares two such lists to find the
 * screen areas to repaint. BuildDrawList walks the objects, sorts their widgets by DrawKey and
 * emits quads in design space, whose origin is the centre of the screen. ChangedAreas pairs the
 * equal commands of two lists, takes the footprints of the rest and merges them into a few pixel
 * rectangles. List order is painting order, so a command that changes places counts as changed
 * even when its content is the same.
 */
#include "engine/ui/Render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRoot.h"

namespace engine {

namespace {

// A widget outside any panel sorts as if its panel had the default render queue and zeros for the
// rest.
DrawKey KeyIn(const Widget& w, const Panel* p) {
    if (!p) return {0, Panel::kDefaultRenderQueue, 0, 0, w.depth, w.order()};
    return {p->sortingOrder, p->startingRenderQueue, p->depth, p->order(), w.depth, w.order()};
}

}  // namespace

// Looks the panel up from the widget, for a single query; the scene walk below hands the panel
// down instead.
DrawKey DrawOrderKey(const Widget& w) {
    return KeyIn(w, w.FindPanel());
}

namespace {

// Compared after the panel's alpha is multiplied in: a widget at 0.5 in a panel at 0.04 comes to
// 0.02 and is skipped.
constexpr float kInvisibleAlpha = 0.025f;

// A visible widget, with its panel and its world transform, found in one walk down the
// scene (each object's transform built on its parent's once).
struct Found {
    DrawKey key;
    // Borrowed from the scene, like the panel: use the list before any object is destroyed and do
    // not keep it.
    Widget* widget;
    const Panel* panel;
    Affine world;
};

// Goes depth first, parent before children, and the stable sort afterwards keeps that order for
// equal keys. An object that is inactive or about to be destroyed hides everything below it.
void Gather(GameObject* o, const Panel* panel, const Affine* parentWorld, std::vector<Found>& out) {
    if (!o->activeSelf() || o->IsPendingDestroy()) return;
    const Affine local = Affine::FromTRS(o->localPosition, o->localEulerAngles.z, o->localScale);
    const Affine world = parentWorld ? *parentWorld * local : local;
    // The panel is settled before any widget is collected, so a widget on the panel's own object
    // belongs to it whatever the order of the components. A nested panel replaces the outer one
    // for its subtree; their alphas and clips are not combined.
    for (auto& c : o->components())
        if (const Panel* p = c->AsPanel()) {
            panel = p;
            break;
        }
    for (auto& c : o->components())
        if (Widget* w = c->AsWidget(); w && w->enabled())
            out.push_back({KeyIn(*w, panel), w, panel, world});
    for (auto& ch : o->children())
        Gather(ch.get(), panel, &world, out);
}

std::vector<Found> FindWidgets(const Engine& engine) {
    std::vector<Found> found;
    for (auto& r : engine.roots())
        Gather(r.get(), nullptr, nullptr, found);
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.key < b.key; });
    return found;
}

// `uv` holds u at the rect's left and right and v at its bottom and top edges.
void Quad(DrawCommand& cmd, const Affine& m, Rect r, Rect uv) {
    DrawQuad q;
    q.corner[0] = m.Apply({r.left, r.bottom});
    q.corner[1] = m.Apply({r.right, r.bottom});
    q.corner[2] = m.Apply({r.right, r.top});
    q.corner[3] = m.Apply({r.left, r.top});
    q.u0 = uv.left;
    q.u1 = uv.right;
    // v grows downwards: the whole image is passed as {0, 1, 1, 0}, which gives v0 = 0 at the top
    // edge and v1 = 1 at the bottom.
    q.v0 = uv.top;
    q.v1 = uv.bottom;
    cmd.quads.push_back(q);
}

// The list's next command, reusing one left from an earlier frame where there is one (its
// quads and text keep their memory), set to `base`: a still screen's frames allocate nothing.
DrawCommand& Next(std::vector<DrawCommand>& out, std::size_t& n, const DrawCommand& base) {
    // Growing the vector can move its commands, so a reference from an earlier call must not be
    // used after this one.
    if (n == out.size()) out.emplace_back();
    DrawCommand& c = out[n++];
    // Fields are set one by one, and the text and quads of `base` are not taken over. A field
    // added to DrawCommand needs a line here, or a reused command keeps its value from an earlier
    // frame.
    c.sprite = base.sprite;
    c.font = base.font;
    c.text.clear();
    c.pixelSize = base.pixelSize;
    c.bold = base.bold;
    c.color = base.color;
    c.quads.clear();
    c.clipped = base.clipped;
    c.clip = base.clip;
    return c;
}

// Makes one command per sprite, holding one quad or, when sliced, up to nine that share its colour
// and clip.
void SpriteCommands(SpriteWidget& s, const Affine& m, DrawCommand& cmd0,
                    std::vector<DrawCommand>& out, std::size_t& n) {
    if (!s.sprite) return;
    DrawCommand& base = Next(out, n, cmd0);
    base.sprite = s.sprite;
    const Rect r = s.LocalRect();
    if (s.type == SpriteWidget::Type::Sliced &&
        (s.borderLeft > 0 || s.borderRight > 0 || s.borderTop > 0 || s.borderBottom > 0)) {
        const float sw = s.sprite->width, sh = s.sprite->height;
        // Borders shrink together when the widget is smaller than them.
        float bl = s.borderLeft, br = s.borderRight, bb = s.borderBottom, bt = s.borderTop;
        // Borders of 30 and 30 in a width of 40 give k = 2/3, so each becomes 20 and no middle is
        // left.
        if (bl + br > r.width() && bl + br > 0) {
            const float k = r.width() / (bl + br);
            bl *= k;
            br *= k;
        }
        if (bb + bt > r.height() && bb + bt > 0) {
            const float k = r.height() / (bb + bt);
            bb *= k;
            bt *= k;
        }
        const float xs[4] = {r.left, r.left + bl, r.right - br, r.right};
        const float ys[4] = {r.bottom, r.bottom + bb, r.top - bt, r.top};
        // These use the full borders, not the shrunk ones, so a shrunk border shows its whole part
        // of the image squeezed rather than cut. A border of 16 in a sprite 64 wide ends at u =
        // 0.25.
        const float us[4] = {0, s.borderLeft / sw, 1 - s.borderRight / sw, 1};
        const float vs[4] = {1, 1 - s.borderBottom / sh, s.borderTop / sh, 0};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Drops empty cells, such as the column of a border that is 0.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                Quad(base, m, {xs[i], ys[j], xs[i + 1], ys[j + 1]},
                     {us[i], vs[j], us[i + 1], vs[j + 1]});
            }
    } else {
        Quad(base, m, s.DrawnRect(), {0, 1, 1, 0});
    }
}

// Each line of text that is not empty becomes a command of its own. The effect's copies are
// emitted first so that the text itself paints over them. `base` receives the font settings, which
// Next then copies into every command.
void LabelCommands(Label& l, const Affine& m, float screenScale, DrawCommand& base,
                   std::vector<DrawCommand>& out, std::size_t& n) {
    if (!l.font || l.text().empty()) return;
    const Rect r = l.LocalRect();
    const float lh = l.LineHeight();
    // Text is rasterised at the size it covers on screen, so it stays sharp.
    const float objScale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    const int size = l.EffectiveFontSize();
    base.font = l.font;
    base.bold = l.bold();
    // The root of the determinant is one mean scale for both axes, unchanged by rotation: 2 across
    // and 0.5 up gives 1. Font size 20 at screen scale 1.5 and object scale 1 is rasterised at 30
    // pixels. The lower bound of 1 covers an object scaled to nothing.
    base.pixelSize = std::max(1, static_cast<int>(std::lround(size * screenScale * objScale)));
    const auto& lines = l.Lines();
    auto emit = [&](Vec2 offset, Color c) {
        float y = r.top;
        for (const auto& line : lines) {
            if (!line.text.empty()) {
                DrawCommand& cmd = Next(out, n, base);
                cmd.text = line.text;
                cmd.color = c;
                Quad(cmd, m,
                     {r.left + line.x + offset.x, y - lh + offset.y,
                      r.left + line.x + line.width + offset.x, y + offset.y},
                     {0, 1, 1, 0});
            }
            // Stands outside the test above so that an empty line still takes up its height.
            y -= lh;
        }
    };
    if (l.effect != Label::Effect::None) {
        Color ec = l.effectColor;
        // The effect fades with the text and its panel: an effect alpha of 0.5 on text at 0.4
        // draws at 0.2.
        ec.a *= base.color.a;
        // y points up, so a positive distance is negated to put this copy below the text. An
        // outline adds the other three diagonals, which makes five commands per line.
        emit({l.effectDistance.x, -l.effectDistance.y}, ec);
        if (l.effect == Label::Effect::Outline) {
            emit({-l.effectDistance.x, l.effectDistance.y}, ec);
            emit({l.effectDistance.x, l.effectDistance.y}, ec);
            emit({-l.effectDistance.x, -l.effectDistance.y}, ec);
        }
    }
    emit({0, 0}, base.color);
}

}  // namespace

// Gives the widgets in drawing order but without the alpha limit, so it includes the faint touch
// surfaces that BuildDrawList leaves out.
std::vector<Widget*> CollectWidgets(const Engine& engine) {
    std::vector<Widget*> widgets;
    for (const Found& f : FindWidgets(engine))
        widgets.push_back(f.widget);
    return widgets;
}

// Refills `out` from the front, with `n` counting the commands written. Handing in the list of an
// earlier frame reuses its memory, and its contents have no effect on the result.
void BuildDrawList(const Engine& engine, std::vector<DrawCommand>& out) {
    std::size_t n = 0;
    // Pixels per design unit, or 1 while the screen has no width.
    const float screenScale = engine.screenWidth() > 0
                                  ? static_cast<float>(engine.screenWidth()) / UIRoot::kManualWidth
                                  : 1.f;
    const Panel* clipOf = nullptr;  // the panel whose clip was found last, and the clip
    bool clipped = false;
    Rect clip;
    for (const Found& f : FindWidgets(engine)) {
        Widget* w = f.widget;
        DrawCommand base;
        base.color = w->color;
        base.color.a = w->color.a * (f.panel ? f.panel->alpha : 1.f);
        // Touch surfaces and blockers are all but transparent (1-2 %): drawing them would
        // change no pixel a player could see, and costs whole-screen blends.
        if (base.color.a < kInvisibleAlpha) continue;
        if (f.panel) {
            // Neighbours in sorted order often share a panel, so the clip is worked out again only
            // when the panel changes.
            if (f.panel != clipOf) {
                clipOf = f.panel;
                clipped = f.panel->WorldClip(clip);
                // WorldClip leaves `clip` alone when the panel does not clip; without this the
                // previous panel's rectangle would be carried into the command.
                if (!clipped) clip = Rect{};
            }
            base.clipped = clipped;
            base.clip = clip;
        }
        if (auto* s = w->AsSprite())
            SpriteCommands(*s, f.world, base, out, n);
        else if (auto* l = w->AsLabel())
            LabelCommands(*l, f.world, screenScale, base, out, n);
    }
    // Cuts off what remains of a longer earlier list.
    out.resize(n);
}

std::vector<DrawCommand> BuildDrawList(const Engine& engine) {
    std::vector<DrawCommand> out;
    BuildDrawList(engine, out);
    return out;
}

// Compares exactly, floats included, so the smallest shift counts as a change. The quad counts
// must be compared before the loop, which indexes both lists by the size of the first.
bool SameDrawing(const DrawCommand& a, const DrawCommand& b) {
    if (a.sprite != b.sprite || a.font != b.font || a.pixelSize != b.pixelSize ||
        a.bold != b.bold || !(a.color == b.color) || a.clipped != b.clipped ||
        a.quads.size() != b.quads.size() || a.text != b.text)
        return false;
    // The rectangle matters only while clipping is on; both flags are known to be equal by now.
    if (a.clipped && (a.clip.left != b.clip.left || a.clip.right != b.clip.right ||
                      a.clip.top != b.clip.top || a.clip.bottom != b.clip.bottom))
        return false;
    for (std::size_t i = 0; i < a.quads.size(); ++i) {
        const DrawQuad &p = a.quads[i], &q = b.quads[i];
        for (int k = 0; k < 4; ++k)
            if (!(p.corner[k] == q.corner[k])) return false;
        if (p.u0 != q.u0 || p.v0 != q.v0 || p.u1 != q.u1 || p.v1 != q.v1) return false;
    }
    return true;
}

bool SameDrawing(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameDrawing(a[i], b[i])) return false;
    return true;
}

// Takes the bounds of all quads in design units, cuts them to the clip and maps them to pixels
// within the screen. The result is empty when there are no quads or when nothing falls inside the
// clip or the screen.
PixelRect Footprint(const DrawCommand& cmd, int screenW, int screenH) {
    if (cmd.quads.empty()) return {};
    float l = cmd.quads[0].corner[0].x, r = l, b = cmd.quads[0].corner[0].y, t = b;
    for (const DrawQuad& q : cmd.quads)
        for (const Vec2& c : q.corner) {
            l = std::min(l, c.x);
            r = std::max(r, c.x);
            b = std::min(b, c.y);
            t = std::max(t, c.y);
        }
    if (cmd.clipped) {
        l = std::max(l, cmd.clip.left);
        r = std::min(r, cmd.clip.right);
        b = std::max(b, cmd.clip.bottom);
        t = std::min(t, cmd.clip.top);
        if (r <= l || t <= b) return {};
    }
    // The width alone sets the scale for both axes; the height only decides where the centre lies.
    const float s = static_cast<float>(screenW) / UIRoot::kManualWidth;
    // Two pixels more on each side: filtering and rounding reach a little past the bounds.
    const int x0 = std::max(0, static_cast<int>(std::floor(screenW / 2.f + l * s)) - 2);
    const int x1 = std::min(screenW, static_cast<int>(std::ceil(screenW / 2.f + r * s)) + 2);
    // Pixel rows count down from the top, so the upper edge gives the smaller row: on a screen 480
    // high at scale 1, t = 100 gives 240 - 100 - 2 = 138.
    const int y0 = std::max(0, static_cast<int>(std::floor(screenH / 2.f - t * s)) - 2);
    const int y1 = std::min(screenH, static_cast<int>(std::ceil(screenH / 2.f - b * s)) + 2);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// 64-bit FNV-1a, also where size_t has 32 bits (the browser).
std::uint64_t HashCommand(const DrawCommand& c) {
    // Bold and the clip are left out, which only lets more commands share a hash, since
    // SameDrawing has the last word. The raw bytes are hashed, so 0 and -0 differ here though they
    // compare equal; a pair missed that way is merely repainted.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(&c.sprite, sizeof c.sprite);
    mix(&c.font, sizeof c.font);
    mix(c.text.data(), c.text.size());
    mix(&c.pixelSize, sizeof c.pixelSize);
    mix(&c.color, sizeof c.color);
    for (const DrawQuad& q : c.quads)
        mix(&q, sizeof q);
    return h;
}

// Positions in `seq` (values -1 skipped) of a longest strictly increasing subsequence.
std::vector<bool> LongestIncreasing(const std::vector<int>& seq) {
    // tails[k] is the smallest value that ends a run of length k + 1 so far, tailAt[k] is its
    // position, and prev links each element to the one before it in its run. For 2, 0, 1, -1, 3
    // the tails go 2, then 0, then 0 1, then 0 1 3, and positions 1, 2 and 4 are marked.
    std::vector<int> tails, tailAt, prev(seq.size(), -1);
    for (std::size_t i = 0; i < seq.size(); ++i) {
        if (seq[i] < 0) continue;
        // The first tail not less than the value is replaced, so an equal value never lengthens a
        // run.
        auto it = std::lower_bound(tails.begin(), tails.end(), seq[i]);
        const auto k = static_cast<std::size_t>(it - tails.begin());
        if (it == tails.end()) {
            tails.push_back(seq[i]);
            tailAt.push_back(static_cast<int>(i));
        } else {
            *it = seq[i];
            tailAt[k] = static_cast<int>(i);
        }
        prev[i] = k > 0 ? tailAt[k - 1] : -1;
    }
    std::vector<bool> in(seq.size(), false);
    // Follows the links back from the end of the longest run; without any match there is no tail
    // and nothing is marked.
    for (int i = tailAt.empty() ? -1 : tailAt.back(); i >= 0; i = prev[static_cast<std::size_t>(i)])
        in[static_cast<std::size_t>(i)] = true;
    return in;
}

// Widened before the multiplication, so that large sides do not overflow an int.
long long Area(const PixelRect& r) {
    return static_cast<long long>(r.w) * r.h;
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Merges rectangles that overlap, or whose union wastes little, so that few remain.
std::vector<PixelRect> Merge(std::vector<PixelRect> rects, int screenW, int screenH) {
    const PixelRect screen{0, 0, screenW, screenH};
    constexpr std::size_t kMany = 48;
    // The search below starts over after each merge and grows steeply with the count, so a long
    // list is first reduced to its bounding box.
    if (rects.size() > kMany) {
        PixelRect all = rects[0];
        for (const PixelRect& r : rects)
            all = Union(all, r);
        rects = {all};
    }
    for (bool merged = true; merged && rects.size() > 1;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size() && !merged; ++j) {
                const PixelRect u = Union(rects[i], rects[j]);
                // The union may exceed the two areas by a quarter plus 1024 pixels. Two 100 x 100
                // squares side by side have a union of 20000 against a limit of 26024 and merge;
                // with a gap of 100 between them it is 30000 and they stay apart.
                if (Area(u) <= (Area(rects[i]) + Area(rects[j])) * 5 / 4 + 1024) {
                    rects[i] = u;
                    // The erase shifts the later indices, so `merged` ends both loops and the scan
                    // begins again.
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
    }
    long long total = 0;
    for (const PixelRect& r : rects)
        total += Area(r);
    // Above three fifths of the screen one full repaint replaces the pieces; at 800 x 480 that is
    // more than 230400 pixels.
    if (total * 5 > Area(screen) * 3) return {screen};
    return rects;
}

}  // namespace

std::vector<PixelRect> ChangedAreas(const std::vector<DrawCommand>& before,
                                    const std::vector<DrawCommand>& after, int screenW,
                                    int screenH) {
    // Pair each new command with an equal old one, in order; the pairs that keep their
    // order draw the same pixels as before, unless something changed on top or beneath,
    // which the footprints of the rest cover.
    // Old commands by hash, each hash's in drawing order: the first unused equal one pairs.
    std::vector<std::pair<std::uint64_t, std::size_t>> old;
    old.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        old.emplace_back(HashCommand(before[i]), i);
    // Sorts by hash and then by position, so the search from (h, 0) lands on the earliest old
    // command with that hash.
    std::sort(old.begin(), old.end());
    std::vector<bool> used(before.size(), false);
    std::vector<int> match(after.size(), -1);
    for (std::size_t j = 0; j < after.size(); ++j) {
        const std::uint64_t h = HashCommand(after[j]);
        auto it = std::lower_bound(old.begin(), old.end(), std::make_pair(h, std::size_t{0}));
        for (; it != old.end() && it->first == h; ++it)
            if (!used[it->second] && SameDrawing(before[it->second], after[j])) {
                // Each old command pairs once: of three equal old ones and two new, one stays
                // unpaired and its area is repainted.
                used[it->second] = true;
                match[j] = static_cast<int>(it->second);
                break;
            }
    }
    // The values are old positions, so a rising run is a set of commands whose order is unchanged.
    // When A B C becomes C A B, match is 2, 0, 1: A and B are kept and C is repainted.
    const std::vector<bool> kept = LongestIncreasing(match);
    std::vector<bool> oldKept(before.size(), false);
    for (std::size_t j = 0; j < after.size(); ++j)
        if (kept[j]) oldKept[static_cast<std::size_t>(match[j])] = true;
    std::vector<PixelRect> rects;
    auto add = [&](const DrawCommand& c) {
        const PixelRect r = Footprint(c, screenW, screenH);
        if (r.w > 0 && r.h > 0) rects.push_back(r);
    };
    // An old command that is gone or out of order adds the place it covered, and a new one below
    // adds the place it covers now, so a moved command adds both.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!oldKept[i]) add(before[i]);
    for (std::size_t j = 0; j < after.size(); ++j)
        if (!kept[j]) add(after[j]);
    if (rects.empty()) return {};
    return Merge(std::move(rects), screenW, screenH);
}

// Counts a draw call for each textured quad, or for each tile a quad touches, and a bind whenever
// the texture differs from that of the call before, across commands too.
DrawCost CountDrawCost(const std::vector<DrawCommand>& commands) {
    DrawCost cost;
    const void* last = nullptr;
    auto use = [&](const void* texture) {
        ++cost.drawCalls;
        if (texture != last) ++cost.textureBinds;
        last = texture;
    };
    // Only its address matters: it stands for one texture shared by all text.
    static const int textSheet = 0;
    for (const DrawCommand& cmd : commands) {
        if (cmd.sprite && !cmd.sprite->tiles.empty()) {
            // Every band in a quad's rows is a texture of its own.
            for (const DrawQuad& q : cmd.quads) {
                const int rows = cmd.sprite->pixelHeight;
                // v0 and v1 may come in either order. With 1000 rows, v from 0.25 to 0.5 spans
                // rows 250 to 500, and a tile that merely touches an edge is not counted.
                const float top = std::min(q.v0, q.v1) * rows;
                const float bottom = std::max(q.v0, q.v1) * rows;
                for (const SpriteTile& t : cmd.sprite->tiles)
                    if (t.y < bottom && t.y + t.height > top) use(&t);
            }
            continue;
        }
        // Sprites on one sheet compare equal here, so drawing them in succession costs a single
        // bind.
        const void* texture = cmd.sprite
                                  ? (cmd.sprite->sheet ? static_cast<const void*>(cmd.sprite->sheet)
                                                       : static_cast<const void*>(cmd.sprite))
                              : cmd.font ? &textSheet
                                         : nullptr;
        if (!texture) continue;
        for (std::size_t i = 0; i < cmd.quads.size(); ++i)
            use(texture);
    }
    return cost;
}

// Builds a new list on each call and keeps nothing for the next frame.
void RenderScene(Engine& engine, Renderer& renderer) {
    renderer.Render(BuildDrawList(engine), engine.screenWidth(), engine.screenHeight());
}

}  // namespace engine
