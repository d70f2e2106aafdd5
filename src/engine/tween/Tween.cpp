/*
 * Changes positions, scales, angles, opacity or plain values over time. The Tweens functions build
 * a tween and Register gives it to the current engine's TweenManager, returning a reference for
 * chained setters. Each Step adds time, waits out the delay, captures the start value, applies the
 * eased progress and, at the end, runs the completion callback. Stopping or finishing only sets
 * killed_; the tween is removed at the end of a Step, which keeps pointers valid while callbacks
 * run.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Widget.h"

namespace engine {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Default:
            // Fast at first and slow at the end: halfway through the time, 1 - 0.5 * 0.5 puts the
            // value at 0.75.
            return 1.f - (1.f - t) * (1.f - t);
    }
    return t;
}

void TweenManager::Add(std::unique_ptr<Tween> t) {
    tweens_.push_back(std::move(t));
}

void TweenManager::Finish(Tween& t, bool runCallback) {
    // Marked before the callback runs, so a callback that completes or counts the same target's
    // tweens no longer meets this one.
    t.killed_ = true;
    if (runCallback && t.onComplete_) {
        // The callback is moved out first, so it can run only once, and what it captured is
        // released when this block ends.
        auto fn = std::move(t.onComplete_);
        t.onComplete_ = nullptr;
        fn();
    }
}

void TweenManager::Step(float scaledDt, float unscaledDt) {
    // The count is taken before the loop, so tweens added by callbacks in this step get their
    // first time in the next one.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        if (t->killed_) continue;
        GameObject* go = t->target_.Get();
        if (!go) {
            t->killed_ = true;
            continue;
        }
        // An inactive target pauses its tween: no time is added, and it goes on from the same
        // point later.
        if (!go->activeAndAlive()) continue;
        t->elapsed_ += t->realtime_ ? unscaledDt : scaledDt;
        // Sums of 1/60 s frames land a hair short of round marks; they count as reached.
        constexpr double kEps = 1e-6;
        if (t->elapsed_ + kEps < t->delay_) continue;
        // The start value is taken when the delay is over and not when the tween is made, so a
        // delayed tween starts from wherever earlier ones have left the object.
        if (!t->captured_) {
            t->Capture();
            t->captured_ = true;
        }
        // A duration of 0 counts as finished at once, which also avoids dividing by it.
        double pd = t->duration_ <= 0 ? 1.0 : (t->elapsed_ - t->delay_) / t->duration_;
        // The tolerance is in seconds and is turned into progress here: with a duration of 0.5 s
        // it is 0.000002. The lower bound keeps a zero duration out of the division.
        if (pd + kEps / std::max(1e-3, static_cast<double>(t->duration_)) >= 1.0) pd = 1.0;
        // Elapsed time may be a hair below the delay and still pass the test above, which would
        // give a slightly negative progress.
        const float p = static_cast<float>(std::max(0.0, pd));
        t->Apply(Evaluate(t->ease_, p));
        // Callbacks may add tweens; `t` stays valid because unique_ptrs do not move.
        if (p >= 1.f) Finish(*tweens_[i], true);
    }
    // Removal waits until the loop is done, as it shifts the indexes the loop relies on.
    std::erase_if(tweens_, [](const auto& t) { return t->killed_; });
}

void TweenManager::CompleteAll(GameObject* target) {
    // The tweens are gathered first because a completion callback may add to tweens_, which would
    // break a loop over it. Tweens added that way are not completed here.
    std::vector<Tween*> running;
    for (auto& t : tweens_)
        if (!t->killed_ && t->target_.Get() == target) running.push_back(t.get());
    // Tested again because the callback of one may have stopped another in the list.
    for (Tween* t : running)
        if (!t->killed_) Complete(*t);
}

void TweenManager::Complete(Tween& t) {
    if (t.killed_) return;
    // A tween still in its delay has no start value yet; it must have one before Apply mixes it
    // with the end value.
    if (!t.captured_) {
        t.Capture();
        t.captured_ = true;
    }
    // Easing is skipped, as both curves end at 1 anyway.
    t.Apply(1.f);
    Finish(t, true);
}

// Finds the tween that ends first among those whose target passes `inside`; `inside` must accept
// null, for a target that is gone. On a tie the one added earlier wins. With none left the result
// is null and `due` is not written.
Tween* TweenManager::NextToEnd(const std::function<bool(const GameObject*)>& inside,
                               std::uint64_t session, double now, double& due) {
    Tween* next = nullptr;
    for (auto& t : tweens_) {
        if (t->killed_ || !inside(t->target_.Get())) continue;
        // The end time is worked out once per session and then kept, so later calls with a larger
        // `now` do not push it back. At now 10, with delay 0.5, duration 1 and 0.25 elapsed, it is
        // 11.25.
        if (t->ffSession_ != session) {
            t->ffSession_ = session;
            t->ffDue_ =
                now + std::max(0.0, static_cast<double>(t->delay_) + t->duration_ - t->elapsed_);
        }
        if (!next || t->ffDue_ < due) {
            next = t.get();
            due = t->ffDue_;
        }
    }
    return next;
}

// Values stay where they are and completion callbacks are not run, unlike CompleteAll.
void TweenManager::StopAll(GameObject* target, bool includeChildren) {
    for (auto& t : tweens_) {
        GameObject* go = t->target_.Get();
        if (go == target || (includeChildren && go && go->IsChildOf(target))) t->killed_ = true;
    }
}

void TweenManager::StopAllGlobal() {
    for (auto& t : tweens_)
        t->killed_ = true;
}

// Tweens waiting out their delay or paused by an inactive target count as well.
int TweenManager::RunningCount(const GameObject* target) const {
    int n = 0;
    for (auto& t : tweens_)
        if (!t->killed_ && t->target_.Get() == target) ++n;
    return n;
}

double TweenManager::SecondsUntilDue(float timeScale) const {
    // The value returned when nothing is waiting, large enough to mean no deadline.
    double due = 1e9;
    for (auto& t : tweens_) {
        if (t->killed_) continue;
        const GameObject* go = t->target_.Get();
        if (!go || !go->activeInHierarchy()) continue;
        const double rate = t->realtime_ ? 1.0 : timeScale;
        // With time stopped a scaled tween cannot come due, so only realtime ones count.
        if (rate <= 0) continue;
        // Real seconds until the delay ends: a delay of 2 with 0.5 elapsed at half speed takes 3.
        // A tween past its delay changes every frame, so the answer is then 0.
        const double wait = (t->delay_ - t->elapsed_) / rate;
        if (wait <= 0) return 0;
        due = std::min(due, wait);
    }
    return due;
}

namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

class PositionTween final : public Tween {
  public:
    PositionTween(GameObject* go, Vec3 to, float d, bool onlyY)
        : Tween(go, d), to_(to), onlyY_(onlyY) {}
    void Capture() override { from_ = target()->localPosition; }
    void Apply(float t) override {
        GameObject* go = target();
        // Writes y alone, so another tween or the game may move x and z meanwhile.
        if (onlyY_)
            go->localPosition.y = Lerp(from_.y, to_.y, t);
        else
            go->localPosition = Lerp(from_, to_, t);
    }

  private:
    Vec3 from_, to_;
    bool onlyY_;
};

class ScaleTween final : public Tween {
  public:
    ScaleTween(GameObject* go, Vec3 to, float d, bool onlyX)
        : Tween(go, d), to_(to), onlyX_(onlyX) {}
    void Capture() override { from_ = target()->localScale; }
    void Apply(float t) override {
        GameObject* go = target();
        if (onlyX_)
            go->localScale.x = Lerp(from_.x, to_.x, t);
        else
            go->localScale = Lerp(from_, to_, t);
    }

  private:
    Vec3 from_, to_;
    bool onlyX_;
};

// The signed turn of at most half a circle: from 350 to 10, fmod gives -340, and adding 360 makes
// it 20. A turn of exactly 180 keeps its sign.
float ShortestDelta(float from, float to) {
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

class RotationTween final : public Tween {
  public:
    RotationTween(GameObject* go, Vec3 to, float d) : Tween(go, d), to_(to) {}
    void Capture() override {
        from_ = target()->localEulerAngles;
        delta_ = {ShortestDelta(from_.x, to_.x), ShortestDelta(from_.y, to_.y),
                  ShortestDelta(from_.z, to_.z)};
    }
    void Apply(float t) override {
        // The end is set to the asked angles, as start plus turn can be a full circle away: 350 +
        // 20 is 370 where 10 was asked for.
        target()->localEulerAngles = t >= 1.f ? to_ : from_ + delta_ * t;
    }

  private:
    Vec3 from_, to_, delta_;
};

// The widget is looked up again at each use, so one that has gone is skipped. The constructor
// reads it directly and needs it non-null.
class AlphaTween final : public Tween {
  public:
    AlphaTween(Widget* w, float to, float d) : Tween(w->gameObject(), d), widget_(w), to_(to) {}
    void Capture() override {
        if (Widget* w = widget_.Get()) from_ = w->color.a;
    }
    void Apply(float t) override {
        if (Widget* w = widget_.Get()) w->color.a = Lerp(from_, to_, t);
    }

  private:
    ObjRef<Widget> widget_;
    float from_ = 1, to_;
};

// The start is given by the caller, so there is nothing to capture. The owner's value is not
// touched; it decides whether the tween runs, pauses or is dropped.
class ValueTween final : public Tween {
  public:
    ValueTween(GameObject* owner, float from, float to, float d, std::function<void(float)> fn)
        : Tween(owner, d), from_(from), to_(to), fn_(std::move(fn)) {}
    void Capture() override {}
    void Apply(float t) override {
        if (fn_) fn_(Lerp(from_, to_, t));
    }

  private:
    float from_, to_;
    std::function<void(float)> fn_;
};

// Without an engine a tween can never run; it is kept aside so the caller's chained
// setters still have something to call.
Tween& Park(std::unique_ptr<Tween> t) {
    // Holds one tween at a time: the reference returned is good until the next one is parked.
    static std::unique_ptr<Tween> sink;
    sink = std::move(t);
    return *sink;
}

// A tween without a target is dropped at its first step.
Tween& Register(std::unique_ptr<Tween> t) {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("Tween started without an engine");
        return Park(std::move(t));
    }
    // Taken before ownership moves. The tween itself stays in place, so the reference holds until
    // a Step removes the finished tween.
    Tween& ref = *t;
    e->tweens().Add(std::move(t));
    return ref;
}

}  // namespace

namespace Tweens {
Tween& MoveLocal(GameObject* target, Vec3 to, float duration) {
    return Register(std::make_unique<PositionTween>(target, to, duration, false));
}
Tween& MoveLocalY(GameObject* target, float toY, float duration) {
    // The zeros for x and z are never applied, because the last argument limits the tween to y.
    return Register(std::make_unique<PositionTween>(target, Vec3{0, toY, 0}, duration, true));
}
Tween& Scale(GameObject* target, Vec3 to, float duration) {
    return Register(std::make_unique<ScaleTween>(target, to, duration, false));
}
Tween& ScaleX(GameObject* target, float toX, float duration) {
    return Register(std::make_unique<ScaleTween>(target, Vec3{toX, 0, 0}, duration, true));
}
Tween& Rotate(GameObject* target, Vec3 toEuler, float duration) {
    return Register(std::make_unique<RotationTween>(target, toEuler, duration));
}
Tween& Alpha(Widget* widget, float to, float duration) {
    if (!widget) {
        Log::Error("Alpha tween without a widget");
        return Register(std::make_unique<ValueTween>(nullptr, 0, 0, 0, nullptr));
    }
    return Register(std::make_unique<AlphaTween>(widget, to, duration));
}
Tween& Value(GameObject* owner, float from, float to, float duration,
             std::function<void(float)> setter) {
    return Register(std::make_unique<ValueTween>(owner, from, to, duration, std::move(setter)));
}
void CompleteAll(GameObject* target) {
    if (auto* e = Engine::Current()) e->tweens().CompleteAll(target);
}
void StopAll(GameObject* target) {
    if (auto* e = Engine::Current()) e->tweens().StopAll(target);
}
void StopAllGlobal() {
    if (auto* e = Engine::Current()) e->tweens().StopAllGlobal();
}
}  // namespace Tweens

}  // namespace engine
