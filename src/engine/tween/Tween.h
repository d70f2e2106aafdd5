#pragma once
// Tweens: a tween is step(dt) driving Apply(t) for t in [0, 1]. A tween never owns its
// target; it ends silently when the target is deleted and is held while the target is
// inactive. Start values are taken when the delay has run out.
//
// Timing: tweens are stepped after the frame's sequences; a tween started during a frame
// takes its first step in that same frame. Complete-all jumps every running tween of an
// object to its end and runs its end callback; a tween started by such a callback is not
// completed by the same call. Stop-all ends tweens without callbacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Widget;

enum class Ease {
    Linear,
    // The library default when a caller chooses none: a gentle ease-out (quadratic).
    Default,
};

float Evaluate(Ease ease, float t);

class Tween {
  public:
    virtual ~Tween() = default;
    Tween& SetDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    Tween& SetEase(Ease e) {
        ease_ = e;
        return *this;
    }
    // Runs on unscaled real time instead of scaled game time.
    Tween& SetRealtime(bool realtime = true) {
        realtime_ = realtime;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    GameObject* target() const { return target_.Get(); }
    bool killed() const { return killed_; }

  protected:
    explicit Tween(GameObject* target, float duration) : target_(target), duration_(duration) {}
    virtual void Capture() = 0;       // read the start value
    virtual void Apply(float t) = 0;  // t already eased

  private:
    friend class TweenManager;
    ObjRef<GameObject> target_;
    float duration_;
    float delay_ = 0;
    double elapsed_ = 0;
    Ease ease_ = Ease::Default;
    bool realtime_ = false;
    bool captured_ = false;
    bool killed_ = false;
    std::function<void()> onComplete_;
    std::uint64_t ffSession_ = 0;  // fast-forward bookkeeping (Engine::FastForward)
    double ffDue_ = 0;
};

class TweenManager {
  public:
    void Step(float scaledDt, float unscaledDt);
    void Add(std::unique_ptr<Tween> t);
    void CompleteAll(GameObject* target);
    void StopAll(GameObject* target, bool includeChildren = false);
    void StopAllGlobal();
    int RunningCount(const GameObject* target) const;
    // Seconds until a tween of an active object moves: 0 while one runs, its delay left
    // while all wait, a very long time when none would move at this time scale.
    double SecondsUntilDue(float timeScale) const;
    std::size_t size() const { return tweens_.size(); }

    // For Engine::FastForward: the running tween on an object `inside` accepts that ends
    // first, dated on the clock `now` of fast-forward `session` (first come on a tie); null
    // when none.
    Tween* NextToEnd(const std::function<bool(const GameObject*)>& inside, std::uint64_t session,
                     double now, double& due);
    // Jumps one tween to its end and runs its end callback.
    void Complete(Tween& t);

  private:
    void Finish(Tween& t, bool runCallback);
    std::vector<std::unique_ptr<Tween>> tweens_;
};

// Builders on the running engine. Each returns the started tween for chaining.
namespace Tweens {
Tween& MoveLocal(GameObject* target, Vec3 to, float duration);
Tween& MoveLocalY(GameObject* target, float toY, float duration);
Tween& Scale(GameObject* target, Vec3 to, float duration);
Tween& ScaleX(GameObject* target, float toX, float duration);
// Euler angles in degrees; every axis turns the short way round.
Tween& Rotate(GameObject* target, Vec3 toEuler, float duration);
Tween& Alpha(Widget* widget, float to, float duration);
Tween& Value(GameObject* owner, float from, float to, float duration,
             std::function<void(float)> setter);
void CompleteAll(GameObject* target);
void StopAll(GameObject* target);
void StopAllGlobal();
}  // namespace Tweens

}  // namespace engine
