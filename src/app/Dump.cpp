/*
 * Turns the running engine into one JSON string: screen figures and draw cost, a flat list of the
 * enabled widgets on active objects, then the sounds, URLs and log lines added since the last
 * dump. BuildDump writes the members in order through a single JsonWriter, and WriteObjects walks
 * the object tree for it. Values that belong to the game come through the callbacks in
 * GetDumpHooks, and an unset callback gives null, an empty array or no extra members, so a dump
 * can be built before they are filled in.
 */
#include "app/Dump.h"

#include <algorithm>

#include "app/Json.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Layers.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Render.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

DumpHooks& GetDumpHooks() {
    static DumpHooks hooks;
    return hooks;
}

namespace {

// The order is left, bottom, right, top with y up, as the engine keeps it; WriteHit's array has
// top second and y down, so the two cannot be compared directly.
void WriteRect(JsonWriter& j, const engine::Rect& r) {
    j.BeginArray();
    for (float v : {r.left, r.bottom, r.right, r.top})
        j.Number(v);
    j.EndArray();
}

// What the widget draws over, in design units: a sprite's picture, a label's text.
engine::Rect DrawnWorldRect(engine::Widget& w) {
    engine::Rect local = w.LocalRect();
    if (auto* s = dynamic_cast<engine::SpriteWidget*>(&w))
        local = s->DrawnRect();
    else if (auto* l = dynamic_cast<engine::Label*>(&w))
        local = l->TextRect();
    const engine::Affine m = w.gameObject()->LocalToWorld();
    // All four corners are transformed and boxed again, so a rotated widget gives the upright box
    // around it: a 100 by 100 square turned 45 degrees comes out about 141 wide.
    const engine::Vec2 corners[] = {
        m.Apply({local.left, local.bottom}), m.Apply({local.right, local.bottom}),
        m.Apply({local.right, local.top}), m.Apply({local.left, local.top})};
    // Starting from a real corner, not from zeros, keeps the origin out of the box.
    engine::Rect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const engine::Vec2& c : corners)
        r = {std::min(r.left, c.x), std::min(r.bottom, c.y), std::max(r.right, c.x),
             std::max(r.top, c.y)};
    return r;
}

// Where a touch reaches the object's collider: [left, top, right, bottom] in screen pixels
// (origin top-left, y down).
void WriteHit(JsonWriter& j, const engine::BoxCollider& collider) {
    const engine::Rect box = collider.LocalBox();
    const engine::Affine m = collider.gameObject()->LocalToWorld();
    float l = 0, t = 0, r = 0, b = 0;
    bool first = true;
    for (const engine::Vec2 corner : {engine::Vec2{box.left, box.bottom},
                                      {box.right, box.bottom},
                                      {box.right, box.top},
                                      {box.left, box.top}}) {
        // The y axis flips on the way to the screen, so the box's top corners give the smaller
        // pixel y; taking min and max over the corners gets this right, and rotation too.
        const engine::Vec2 px = engine::UIRoot::DesignToScreen(m.Apply(corner));
        l = first ? px.x : std::min(l, px.x);
        r = first ? px.x : std::max(r, px.x);
        t = first ? px.y : std::min(t, px.y);
        b = first ? px.y : std::max(b, px.y);
        first = false;
    }
    j.BeginArray();
    for (float v : {l, t, r, b})
        j.Number(v);
    j.EndArray();
}

// Writes an object before its children. An inactive or dying object is skipped with everything
// below it, while a missing or disabled widget leaves out that object's entry alone and its
// children are still visited.
void WriteObjects(const engine::GameObject* o, const engine::GameObject* uiRoot, JsonWriter& j) {
    if (!o->activeSelf() || o->IsPendingDestroy()) return;
    if (auto* w = o->GetComponent<engine::Widget>(); w && w->enabled()) {
        engine::Rect clip;
        const engine::Panel* panel = w->FindPanel();
        const bool clipped = panel && panel->WorldClip(clip);
        std::string path = o->name;
        // The climb stops below uiRoot, whose name is left out: a Text in a Button in a Home that
        // sits directly under the root gives "Home/Button/Text". With a null uiRoot it goes up to
        // the topmost parent and includes it.
        for (const engine::GameObject* p = o->parent(); p && p != uiRoot; p = p->parent())
            path = p->name + "/" + path;
        const engine::Vec3 pos = o->WorldPosition();
        j.BeginObject();
        j.Key("path").String(path);
        j.Key("layer").String(engine::LayerMask::LayerToName(o->layer));
        j.Key("x").Number(pos.x);
        j.Key("y").Number(pos.y);
        j.Key("depth").Int(w->depth);
        j.Key("sprite");
        if (auto* s = dynamic_cast<const engine::SpriteWidget*>(w))
            s->sprite ? j.String(s->spriteName()) : j.Null();
        else
            j.Null();
        j.Key("text");
        if (auto* l = dynamic_cast<const engine::Label*>(w))
            j.String(l->text());
        else
            j.Null();
        j.Key("alpha").Number(w->color.a);
        j.Key("rect");
        WriteRect(j, DrawnWorldRect(*w));
        j.Key("clip");
        if (clipped)
            WriteRect(j, clip);
        else
            j.Null();
        // Unlike `clip`, which is null when nothing clips, `hit` is left out altogether when there
        // is no enabled collider, so a reader has to test for the key.
        if (const auto* collider = o->GetComponent<engine::BoxCollider>();
            collider && collider->enabled()) {
            j.Key("hit");
            WriteHit(j, *collider);
        }
        j.EndObject();
    }
    for (auto& ch : o->children())
        WriteObjects(ch.get(), uiRoot, j);
}

// An unset callback and one that returns nullopt both give null; an empty string stays a string.
void OptionalString(JsonWriter& j, const std::function<std::optional<std::string>()>& fn) {
    std::optional<std::string> v = fn ? fn() : std::nullopt;
    v ? j.String(*v) : j.Null();
}

}  // namespace

std::string BuildDump(engine::Engine& e) {
    const DumpHooks& hooks = GetDumpHooks();
    JsonWriter j;
    j.BeginObject();
    j.Key("time").Number(e.realtime);
    j.Key("frame").Int(static_cast<long long>(e.frameCount));
    j.Key("screen").BeginObject();
    j.Key("width").Int(e.screenWidth());
    j.Key("height").Int(e.screenHeight());
    j.Key("designHeight").Int(engine::UIRoot::DesignHeight());
    j.Key("dpi").Number(e.dpi());
    // What drawing the current picture costs: one call a quad, a bind at each texture change.
    const engine::DrawCost cost = engine::CountDrawCost(engine::BuildDrawList(e));
    j.Key("drawCalls").Int(cost.drawCalls);
    j.Key("textureBinds").Int(cost.textureBinds);
    // The "screen" object is still open here, so the callback must write key and value pairs and
    // close whatever it opens itself.
    if (hooks.screen) hooks.screen(j);
    j.EndObject();
    j.Key("layer");
    OptionalString(j, hooks.layer);
    j.Key("page");
    OptionalString(j, hooks.page);
    j.Key("pops").BeginArray();
    if (hooks.pops)
        for (const auto& p : hooks.pops())
            j.String(p);
    j.EndArray();
    j.Key("objects").BeginArray();
    const engine::UIRoot* root = engine::UIRoot::First();
    const engine::GameObject* rootObj = root ? root->gameObject() : nullptr;
    for (auto& r : e.roots()) {
        // The UI root is entered through its children, which keeps its name out of their paths;
        // other roots are walked whole and keep theirs.
        if (r.get() == rootObj) {
            // WriteObjects is not called on the root itself, so its active state has to be checked
            // here or a hidden UI would be listed.
            if (!r->activeSelf()) continue;
            for (auto& ch : r->children())
                WriteObjects(ch.get(), rootObj, j);
        } else {
            WriteObjects(r.get(), nullptr, j);
        }
    }
    j.EndArray();
    j.Key("game");
    if (hooks.game)
        hooks.game(j);
    else
        j.Null();
    j.Key("options");
    if (hooks.options)
        hooks.options(j);
    else
        j.Null();
    j.Key("sounds").BeginArray();
    auto& audio = e.audio();
    // With five sounds played and the cursor at 3, entries 3 and 4 are written and the cursor
    // moves to 5, so the next dump starts after them. URLs and log lines work the same way.
    for (std::size_t i = audio.dumpCursor; i < audio.played().size(); ++i)
        j.String(audio.played()[i]);
    audio.dumpCursor = audio.played().size();
    j.EndArray();
    j.Key("urls").BeginArray();
    for (std::size_t i = e.urlDumpCursor; i < e.openedUrls().size(); ++i)
        j.String(e.openedUrls()[i]);
    e.urlDumpCursor = e.openedUrls().size();
    j.EndArray();
    j.Key("log").BeginArray();
    const auto& lines = engine::Log::Lines();
    for (std::size_t i = engine::Log::DumpCursor(); i < lines.size(); ++i)
        j.String(lines[i].text);
    engine::Log::DumpCursor() = lines.size();
    j.EndArray();
    j.Key("quit").Bool(e.quitRequested());
    j.EndObject();
    return j.str();
}
