#pragma once
// Frame time. deltaTime is scaled by timeScale; unscaledDeltaTime is not. Real time is the
// unscaled sum since start-up (on the headless backend, fixed 1/60 s steps).
#include <cstdint>

namespace engine {

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();                  // scaled seconds since start-up
    static double realtimeSinceStartup();  // unscaled seconds since start-up
    static std::uint64_t frameCount();
    // Unscaled seconds until a countdown of `scaledSeconds` on deltaTime has run out (a hair
    // past it): 0 when it has, never while time stands still.
    static double Until(double scaledSeconds);
};

}  // namespace engine
