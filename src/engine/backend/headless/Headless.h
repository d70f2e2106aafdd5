#pragma once
// The headless backend: no window and no audio device; the caller steps the engine in
// fixed 1/60 s frames as fast as the CPU allows and feeds it touches. Screenshots are drawn
// with SDL's software renderer.
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Engine.h"

namespace engine {

class Headless final : public PlatformHooks {
  public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    explicit Headless(Engine& engine);
    ~Headless() override;
    void OpenURL(const std::string&) override {}

    void Step() { engine_.Step(kFrameTime); }
    void RunFrames(int frames);
    // round(seconds x 60) frames.
    void RunSeconds(double seconds);
    // Draws the current scene into the software canvas.
    SoftwareCanvas& Draw();
    bool Screenshot(const std::string& path);
    // Draws every frame from now on (used by the drawing benchmark).
    void DrawEveryFrame(bool on);
    // The canvas frames are drawn into; null before the first drawing.
    SoftwareCanvas* canvas() const { return canvas_.get(); }

  private:
    Engine& engine_;
    std::unique_ptr<SoftwareCanvas> canvas_;
};

}  // namespace engine
