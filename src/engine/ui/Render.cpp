#include "engine/ui/Render.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRoot.h"

namespace engine {

DrawKey DrawOrderKey(const Widget& w) {
    const Panel* p = w.FindPanel();
    if (!p) return {0, Panel::kDefaultRenderQueue, 0, 0, w.depth, w.order()};
    return {p->sortingOrder, p->startingRenderQueue, p->depth, p->order(), w.depth, w.order()};
}

namespace {

constexpr float kInvisibleAlpha = 0.025f;

void Gather(GameObject* o, std::vector<Widget*>& out) {
    if (!o->activeSelf() || o->IsPendingDestroy()) return;
    for (auto& c : o->components())
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->enabled()) out.push_back(w);
    for (auto& ch : o->children())
        Gather(ch.get(), out);
}

float EffectiveAlpha(const Widget& w) {
    float a = w.color.a;
    if (const Panel* p = w.FindPanel()) a *= p->alpha;
    return a;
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
    q.v0 = uv.top;
    q.v1 = uv.bottom;
    cmd.quads.push_back(q);
}

void SpriteCommands(SpriteWidget& s, const Affine& m, DrawCommand base,
                    std::vector<DrawCommand>& out) {
    if (!s.sprite) return;
    base.sprite = s.sprite;
    const Rect r = s.LocalRect();
    if (s.type == SpriteWidget::Type::Sliced &&
        (s.borderLeft > 0 || s.borderRight > 0 || s.borderTop > 0 || s.borderBottom > 0)) {
        const float sw = s.sprite->width, sh = s.sprite->height;
        // Borders shrink together when the widget is smaller than them.
        float bl = s.borderLeft, br = s.borderRight, bb = s.borderBottom, bt = s.borderTop;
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
        const float us[4] = {0, s.borderLeft / sw, 1 - s.borderRight / sw, 1};
        const float vs[4] = {1, 1 - s.borderBottom / sh, s.borderTop / sh, 0};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                Quad(base, m, {xs[i], ys[j], xs[i + 1], ys[j + 1]},
                     {us[i], vs[j], us[i + 1], vs[j + 1]});
            }
    } else {
        Quad(base, m, s.DrawnRect(), {0, 1, 1, 0});
    }
    out.push_back(std::move(base));
}

void LabelCommands(Label& l, const Affine& m, float screenScale, DrawCommand base,
                   std::vector<DrawCommand>& out) {
    if (!l.font || l.text().empty()) return;
    const Rect r = l.LocalRect();
    const float lh = l.LineHeight();
    // Text is rasterised at the size it covers on screen, so it stays sharp.
    const float objScale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    const int size = l.EffectiveFontSize();
    base.font = l.font;
    base.bold = l.bold();
    base.pixelSize = std::max(1, static_cast<int>(std::lround(size * screenScale * objScale)));
    const auto& lines = l.Lines();
    auto emit = [&](Vec2 offset, Color c) {
        float y = r.top;
        for (const auto& line : lines) {
            if (!line.text.empty()) {
                DrawCommand cmd = base;
                cmd.text = line.text;
                cmd.color = c;
                Quad(cmd, m,
                     {r.left + line.x + offset.x, y - lh + offset.y,
                      r.left + line.x + line.width + offset.x, y + offset.y},
                     {0, 1, 1, 0});
                out.push_back(std::move(cmd));
            }
            y -= lh;
        }
    };
    if (l.effect != Label::Effect::None) {
        Color ec = l.effectColor;
        ec.a *= base.color.a;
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

std::vector<Widget*> CollectWidgets(const Engine& engine) {
    std::vector<Widget*> widgets;
    for (auto& r : engine.roots())
        Gather(r.get(), widgets);
    std::vector<std::pair<DrawKey, Widget*>> keyed;
    keyed.reserve(widgets.size());
    for (Widget* w : widgets)
        keyed.emplace_back(DrawOrderKey(*w), w);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        widgets[i] = keyed[i].second;
    return widgets;
}

std::vector<DrawCommand> BuildDrawList(const Engine& engine) {
    std::vector<DrawCommand> out;
    const float screenScale = engine.screenWidth() > 0
                                  ? static_cast<float>(engine.screenWidth()) / UIRoot::kManualWidth
                                  : 1.f;
    for (Widget* w : CollectWidgets(engine)) {
        DrawCommand base;
        base.color = w->color;
        base.color.a = EffectiveAlpha(*w);
        // Touch surfaces and blockers are all but transparent (1-2 %): drawing them would
        // change no pixel a player could see, and costs whole-screen blends.
        if (base.color.a < kInvisibleAlpha) continue;
        if (const Panel* p = w->FindPanel()) base.clipped = p->WorldClip(base.clip);
        const Affine m = w->gameObject()->LocalToWorld();
        if (auto* s = dynamic_cast<SpriteWidget*>(w))
            SpriteCommands(*s, m, std::move(base), out);
        else if (auto* l = dynamic_cast<Label*>(w))
            LabelCommands(*l, m, screenScale, std::move(base), out);
    }
    return out;
}

void RenderScene(Engine& engine, Renderer& renderer) {
    renderer.Render(BuildDrawList(engine), engine.screenWidth(), engine.screenHeight());
}

}  // namespace engine
