#pragma once
// One-call builders of objects, widgets, touch areas and anchors, plus small helpers.
// Positions are local design units, y up; depth is the widget draw order.
#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Collider.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"
#include "shell/Res.h"

class Extension {
  public:
    using Callback = std::function<void()>;
    using Overflow = engine::Label::Overflow;
    using Alignment = engine::Label::Alignment;

    // 1970-01-01 00:00 UTC.
    static std::chrono::system_clock::time_point BaseTime() { return {}; }

    // A new child: the parent's layer unless `layer` names one, tag "Game", identity
    // transform.
    static engine::GameObject* AddGo(engine::GameObject* parent, const std::string& name = "Go",
                                     const std::string& layer = "");
    // The same set-up applied to an existing object (its rotation kept).
    static engine::GameObject* AddGo(engine::GameObject* parent, engine::GameObject* go,
                                     const std::string& name = "Go", const std::string& layer = "");

    // A sprite widget sized to its sprite.
    static engine::SpriteWidget* AddUISprite(engine::GameObject* go, const std::string& goName,
                                             const std::string& directoryName,
                                             const std::string& name, int depth,
                                             engine::Vec2 position,
                                             bool isCurrentUiCulture = false);
    static engine::SpriteWidget* AddUISprite(engine::GameObject* go, const std::string& goName,
                                             Sprite sprite, int depth, engine::Vec2 position);
    // Sliced: border (left, bottom, right, top), size rounded to whole units.
    static engine::SpriteWidget* AddUISprite(engine::GameObject* go, const std::string& goName,
                                             const std::string& directoryName,
                                             const std::string& name, int depth,
                                             engine::Vec2 position, engine::Vec4 border,
                                             engine::Vec2 size, bool isCurrentUiCulture = false);
    // With a pivot set before sizing; looks the sprite up without the culture suffix.
    static engine::SpriteWidget* AddUISprite(engine::GameObject* go, const std::string& goName,
                                             const std::string& directoryName,
                                             const std::string& name, int depth,
                                             engine::Vec2 position, engine::Pivot pivot,
                                             bool isCurrentUiCulture = false);
    static engine::SpriteWidget* AddUISprite(engine::GameObject* go, const std::string& goName,
                                             const std::string& directoryName,
                                             const std::string& name, int depth,
                                             engine::Vec2 position, engine::Vec4 border,
                                             engine::Vec2 size, engine::Pivot pivot,
                                             bool isCurrentUiCulture = false);

    static engine::Label* AddTTLabel(engine::GameObject* go, const std::string& goName,
                                     engine::Font* font, float size, engine::Vec2 position,
                                     int depth = 100, Overflow overflow = Overflow::ResizeFreely,
                                     Alignment alignment = Alignment::Automatic,
                                     engine::Pivot pivot = engine::Pivot::Center);
    // Depth 100, resizing freely, the template's alignment.
    static engine::Label* AddTTLabel(engine::GameObject* go, const std::string& goName,
                                     engine::Font* font, float size, engine::Vec2 position,
                                     engine::Pivot pivot);

    // A vertically scrolling clipped panel on `go` (momentum and spring, restricted within
    // the panel); returns its panel.
    static engine::Panel* AddScrollView(engine::GameObject* go, engine::Vec2 size, int depth);

    // Touch areas. Each returns the component it was given, or null when its object has no
    // widget (the collider is added all the same).
    template <class T>
    static T* AddCollider(T* c) {
        return AddCollider(c, engine::Vec2{0, 0});
    }
    template <class T>
    static T* AddCollider(T* c, engine::Vec2 size) {
        if (!c) return nullptr;
        EnsureCollider(c->gameObject(), size);
        return HasWidget(c) ? c : nullptr;
    }
    template <class T>
    static T* AddClickTrigger(T* c, Callback callback, engine::Vec2 size = {0, 0}) {
        if (!AddCollider(c, size)) return nullptr;
        Trigger(c->gameObject())->onClick.push_back(std::move(callback));
        return c;
    }
    template <class T>
    static T* AddPressDragOutReleaseTrigger(T* c, Callback press, Callback dragOut,
                                            Callback release, engine::Vec2 size = {0, 0}) {
        if (!AddCollider(c, size)) return nullptr;
        auto* t = Trigger(c->gameObject());
        t->onPress.push_back(std::move(press));
        t->onDragOut.push_back(std::move(dragOut));
        t->onRelease.push_back(std::move(release));
        return c;
    }
    // The least a button's touch area covers on the screen, whatever its art: a finger's
    // (Android's guideline for touch targets).
    static constexpr float kMinTouchDp = 48;
    // Wires the press, drag-out and release of `c`'s touch area to `owner`'s HandlePress,
    // HandleDragOut and HandleRelease, for as long as the owner lives; the area covers at
    // least kMinTouchDp each way.
    template <class T, class Owner>
    static T* AddPressDragOutReleaseHandlers(T* c, Owner* owner) {
        engine::ObjRef<Owner> self(owner);
        if (c) SetMinTouchSize(c->gameObject());
        return AddPressDragOutReleaseTrigger(
            c,
            [self] {
                if (Owner* o = self.Get()) o->HandlePress();
            },
            [self] {
                if (Owner* o = self.Get()) o->HandleDragOut();
            },
            [self] {
                if (Owner* o = self.Get()) o->HandleRelease();
            });
    }

    // Anchors the four sides of `rect`'s widget (or panel) to its nearest ancestor with a
    // rect: relative positions of the sides, or absolute offsets rounded to whole units.
    static void SetAnchor(engine::GameObject* rect, float left, float right, float bottom,
                          float top, bool relative = true);
    // Stretches `rect` over `target` on all four sides with zero offsets.
    static void SetAnchor(engine::GameObject* rect, engine::GameObject* target);

    // The first six hex digits as red, green, blue.
    static engine::Color ParseColor(const std::string& txt);
    static engine::Color ParseColor(const std::string& txt, float a);
    // Seconds from BaseTime to date.
    static double ToUnixTimestamp(std::chrono::system_clock::time_point date);

  private:
    static void EnsureCollider(engine::GameObject* go, engine::Vec2 margin);
    static void SetMinTouchSize(engine::GameObject* go);
    static engine::EventTrigger* Trigger(engine::GameObject* go);
    static bool HasWidget(const engine::Component* c);
};
