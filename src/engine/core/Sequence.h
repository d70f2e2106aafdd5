#pragma once
// Timed sequences as C++20 coroutines.
//
//   Sequence PokerCard::Flip(float delay) {
//       if (delay > 0) co_await WaitRealtime(delay);
//       ...
//   }
//   StartSequence(Flip(0.1f));
//
// A sequence runs at once up to its first wait, like a direct call. A wait of t seconds
// resumes in the first frame at least t seconds after the frame that started it (never in
// that same frame). Sequences are stepped after every Update of the frame. While the
// owner's object is inactive the sequence is held (its clock does not run); it is dropped
// when the owner is destroyed. Write sequences as member functions or free functions with
// by-value parameters: a lambda coroutine's captures do not live in the coroutine frame.
#include <cstdint>
#include <exception>
#include <utility>

// The browser build's standard library (libc++ 13) has the coroutine types only under
// std::experimental; the compiler finds them there.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::co
#endif

namespace engine {

enum class WaitClock { Scaled, Realtime, Frame };

class Sequence {
  public:
    struct promise_type {
        WaitClock clock = WaitClock::Frame;
        double remaining = 0;
        std::uint64_t waitFrame = 0;
        bool running = false;  // resumed and not yet suspended again
        // Fast-forward bookkeeping: when this wait ends on that session's clock.
        std::uint64_t ffSession = 0;
        double ffDue = 0;

        Sequence get_return_object() {
            return Sequence(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_never initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }

    bool Done() const { return !h_ || h_.done(); }
    Handle Release() { return std::exchange(h_, {}); }

  private:
    Handle h_;
};

struct WaitAwaiter {
    WaitClock clock;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits on scaled game time.
inline WaitAwaiter Wait(double seconds) {
    return {WaitClock::Scaled, seconds};
}
// Waits on unscaled real time: unaffected by the time scale.
inline WaitAwaiter WaitRealtime(double seconds) {
    return {WaitClock::Realtime, seconds};
}
// Waits until the next frame.
inline WaitAwaiter NextFrame() {
    return {WaitClock::Frame, 0};
}

}  // namespace engine
