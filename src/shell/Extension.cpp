/*
 * Builds and equips interface objects from code. The AddUISprite overloads all end in MakeSprite,
 * which copies a template, passes it through AddGo for name, layer, tag and a neutral transform,
 * and then sets up the widget; AddTTLabel does the same with the label template. The helpers for
 * scroll views, colliders, triggers and anchors look for the component first and add it only if
 * absent, so a repeated call changes the settings and adds no second one. Colour parsing and time
 * conversion stand apart from these.
 */
#include "shell/Extension.h"

#include <cmath>

#include "engine/ui/Anchor.h"
#include "engine/ui/Layers.h"
#include "engine/ui/ScrollView.h"

using engine::GameObject;
using engine::Label;
using engine::Pivot;
using engine::SpriteWidget;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

GameObject* Extension::AddGo(GameObject* parent, const std::string& name,
                             const std::string& layer) {
    GameObject* go = GameObject::Create(name, parent);
    go->localEulerAngles = {};
    return AddGo(parent, go, name, layer);
}

// Takes over an existing object. It resets position and scale, so a caller must place the object
// afterwards, as MakeSprite and AddTTLabel do.
GameObject* Extension::AddGo(GameObject* parent, GameObject* go, const std::string& name,
                             const std::string& layer) {
    if (!go) return nullptr;
    if (!layer.empty()) {
        const int l = engine::LayerMask::NameToLayer(layer);
        // An unknown layer name falls back to layer 0. With no name the parent's layer is taken,
        // and without a parent the object keeps its own.
        go->layer = l >= 0 ? l : 0;
    } else if (parent) {
        go->layer = parent->layer;
    }
    go->name = name;
    go->tag = "Game";
    if (go->parent() != parent) go->SetParent(parent);
    // Reset after SetParent, so that the zero position and unit scale hold relative to the new
    // parent.
    go->localPosition = {};
    go->localScale = Vec3::One();
    return go;
}

namespace {

// The pointer arguments are optional: a null pivot keeps the template's, and slicing needs both
// border and size. It returns null if the template cannot be instantiated, so callers check the
// result.
SpriteWidget* MakeSprite(GameObject* go, const std::string& goName, Sprite sprite, int depth,
                         Vec2 position, const Pivot* pivot, const Vec4* border, const Vec2* size) {
    GameObject* obj = Res::Instantiate(Res::SpriteTemplate, go);
    if (!obj) return nullptr;
    Extension::AddGo(go, obj, goName);
    auto* w = obj->GetComponent<SpriteWidget>();
    w->sprite = sprite;
    w->depth = depth;
    if (pivot) w->pivot = *pivot;
    if (border && size) {
        w->type = SpriteWidget::Type::Sliced;
        // The border's x, y, z and w are the left, bottom, right and top edges, in that order.
        w->borderLeft = border->x;
        w->borderBottom = border->y;
        w->borderRight = border->z;
        w->borderTop = border->w;
        // Rounded to whole units: 100.4 x 50.6 becomes 100 x 51.
        w->SetSize(std::round(size->x), std::round(size->y));
    } else {
        // Without a given size the widget is fitted to its picture, so the sprite must be assigned
        // before this.
        w->MakePixelPerfect();
    }
    obj->localPosition = {position.x, position.y, 0};
    return w;
}

}  // namespace

SpriteWidget* Extension::AddUISprite(GameObject* go, const std::string& goName,
                                     const std::string& directoryName, const std::string& name,
                                     int depth, Vec2 position, bool isCurrentUiCulture) {
    return MakeSprite(go, goName, Res::SpriteGet(directoryName, name, isCurrentUiCulture), depth,
                      position, nullptr, nullptr, nullptr);
}

SpriteWidget* Extension::AddUISprite(GameObject* go, const std::string& goName, Sprite sprite,
                                     int depth, Vec2 position) {
    return MakeSprite(go, goName, sprite, depth, position, nullptr, nullptr, nullptr);
}

SpriteWidget* Extension::AddUISprite(GameObject* go, const std::string& goName,
                                     const std::string& directoryName, const std::string& name,
                                     int depth, Vec2 position, Vec4 border, Vec2 size,
                                     bool isCurrentUiCulture) {
    return MakeSprite(go, goName, Res::SpriteGet(directoryName, name, isCurrentUiCulture), depth,
                      position, nullptr, &border, &size);
}

SpriteWidget* Extension::AddUISprite(GameObject* go, const std::string& goName,
                                     const std::string& directoryName, const std::string& name,
                                     int depth, Vec2 position, Pivot pivot, bool) {
    return MakeSprite(go, goName, Res::SpriteGet(directoryName, name, false), depth, position,
                      &pivot, nullptr, nullptr);
}

SpriteWidget* Extension::AddUISprite(GameObject* go, const std::string& goName,
                                     const std::string& directoryName, const std::string& name,
                                     int depth, Vec2 position, Vec4 border, Vec2 size, Pivot pivot,
                                     bool isCurrentUiCulture) {
    return MakeSprite(go, goName, Res::SpriteGet(directoryName, name, isCurrentUiCulture), depth,
                      position, &pivot, &border, &size);
}

// The font size is rounded to the nearest whole number, so 44.5 becomes 45. Returns null if the
// template cannot be instantiated.
Label* Extension::AddTTLabel(GameObject* go, const std::string& goName, engine::Font* font,
                             float size, Vec2 position, int depth, Overflow overflow,
                             Alignment alignment, Pivot pivot) {
    GameObject* obj = Res::Instantiate(Res::LabelTemplate, go);
    if (!obj) return nullptr;
    AddGo(go, obj, goName);
    auto* l = obj->GetComponent<Label>();
    l->font = font;
    l->SetFontSize(static_cast<int>(std::lround(size)));
    l->depth = depth;
    l->alignment = alignment;
    l->pivot = pivot;
    l->SetOverflow(overflow);
    obj->localPosition = {position.x, position.y, 0};
    return l;
}

Label* Extension::AddTTLabel(GameObject* go, const std::string& goName, engine::Font* font,
                             float size, Vec2 position, Pivot pivot) {
    // The short form fixes the depth at 100 and lets the label grow with its text.
    Label* l = AddTTLabel(go, goName, font, size, position, 100, Overflow::ResizeFreely,
                          Alignment::Automatic, pivot);
    return l;
}

// Makes the object itself the clipping window, centred on its origin; calling it again with
// another size resizes that window.
engine::Panel* Extension::AddScrollView(GameObject* go, Vec2 size, int depth) {
    if (!go) return nullptr;
    auto* panel = go->GetComponent<engine::Panel>();
    if (!panel) panel = go->AddComponent<engine::Panel>();
    auto* sv = go->GetComponent<engine::ScrollView>();
    if (!sv) sv = go->AddComponent<engine::ScrollView>();
    sv->movement = engine::ScrollView::Movement::Vertical;
    sv->dragEffect = engine::ScrollView::DragEffect::MomentumAndSpring;
    sv->momentumAmount = 60;
    sv->restrictWithinPanel = true;
    panel->depth = depth;
    panel->clipping = engine::Panel::Clipping::SoftClip;
    panel->clipSoftness = {1, 1};
    panel->clipCenter = {0, 0};
    panel->clipSize = size;
    return panel;
}

// The collider follows the widget's size, widened by the margin. Each call replaces the margin of
// the one before.
void Extension::EnsureCollider(GameObject* go, Vec2 margin) {
    if (!go) return;
    auto* col = go->GetComponent<engine::BoxCollider>();
    if (!col) col = go->AddComponent<engine::BoxCollider>();
    col->followWidget = true;
    col->margin = margin;
}

void Extension::SetMinTouchSize(GameObject* go) {
    // This sets the margin to zero. A caller that wants a margin as well must call EnsureCollider
    // afterwards, which leaves the minimum touch size alone.
    EnsureCollider(go, {0, 0});
    if (auto* col = go->GetComponent<engine::BoxCollider>()) col->minTouchDp = kMinTouchDp;
}

// One trigger serves the whole object, so separate callers get the same one. The object must not
// be null.
engine::EventTrigger* Extension::Trigger(GameObject* go) {
    auto* t = go->GetComponent<engine::EventTrigger>();
    return t ? t : go->AddComponent<engine::EventTrigger>();
}

bool Extension::HasWidget(const engine::Component* c) {
    return c && c->gameObject() && c->gameObject()->GetComponent<engine::Widget>();
}

// Ties the edges to the nearest ancestor that has a widget or a panel; with none, nothing is
// changed.
void Extension::SetAnchor(GameObject* rect, float left, float right, float bottom, float top,
                          bool relative) {
    if (!rect) return;
    GameObject* target = nullptr;
    for (GameObject* p = rect->parent(); p && !target; p = p->parent())
        if (p->GetComponent<engine::Widget>() || p->GetComponent<engine::Panel>()) target = p;
    if (!target) return;
    auto* a = rect->GetComponent<engine::Anchor>();
    if (!a) a = rect->AddComponent<engine::Anchor>();
    a->target.Reset(target);
    // Each edge is a fraction of the target plus an offset. Relative values are pure fractions:
    // left 0.1 and right 0.9 span the middle 80 percent. Otherwise the fractions are fixed at 0
    // and 1 and the values are offsets: left 10 and right -10 leave 10 units free on both sides.
    if (relative) {
        a->left = {left, 0};
        a->right = {right, 0};
        a->bottom = {bottom, 0};
        a->top = {top, 0};
    } else {
        a->left = {0, std::round(left)};
        a->right = {1, std::round(right)};
        a->bottom = {0, std::round(bottom)};
        a->top = {1, std::round(top)};
    }
    a->Apply();
}

// Here the caller names the target, so no ancestor is searched for.
void Extension::SetAnchor(GameObject* rect, GameObject* target) {
    if (!rect || !target) return;
    auto* a = rect->GetComponent<engine::Anchor>();
    if (!a) a = rect->AddComponent<engine::Anchor>();
    a->SetStretch(target);
}

engine::Color Extension::ParseColor(const std::string& txt) {
    return ParseColor(txt, 1.f);
}

// Reads two hex digits each for red, green and blue, without a leading sign; the alpha comes only
// from the argument. "FF8000" gives 1, about 0.502 and 0.
engine::Color Extension::ParseColor(const std::string& txt, float a) {
    auto hex = [&](std::size_t i) -> float {
        // A pair cut off by the end of the text counts as 0, so a short or empty string still
        // yields a colour.
        if (txt.size() < i + 2) return 0;
        int v = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char c = txt[k];
            // A character that is no hex digit counts as 0 in its place: "G1" reads as 1.
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : 0;
            v = v * 16 + d;
        }
        return v / 255.f;
    };
    return {hex(0), hex(2), hex(4), a};
}

double Extension::ToUnixTimestamp(std::chrono::system_clock::time_point date) {
    // Seconds since BaseTime() with the fraction kept: 1500 milliseconds after it gives 1.5, and
    // an earlier date gives a negative number.
    return std::chrono::duration<double>(date - BaseTime()).count();
}
