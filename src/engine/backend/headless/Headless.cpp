/*
 * Drives the engine without a window, in fixed time steps, and draws into a software canvas on
 * demand. Draw creates the canvas at first use, and Screenshot and DrawEveryFrame build on it.
 */
#include "engine/backend/headless/Headless.h"

#include <cmath>

#include "engine/ui/Render.h"

namespace engine {

Headless::Headless(Engine& engine) : engine_(engine) {
    engine_.SetPlatformHooks(this);
}

Headless::~Headless() {
    // The engine must let go of both pointers before the canvas and this object are gone.
    engine_.SetRenderer(nullptr);
    engine_.SetPlatformHooks(nullptr);
}

void Headless::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Step();
}

void Headless::RunSeconds(double seconds) {
    // Rounding guards against a quotient just under a whole number; 0.5 seconds gives 30 frames.
    RunFrames(static_cast<int>(std::lround(seconds / kFrameTime)));
}

SoftwareCanvas& Headless::Draw() {
    if (!canvas_)
        canvas_ = std::make_unique<SoftwareCanvas>(engine_.screenWidth(), engine_.screenHeight());
    canvas_->EnsureSize(engine_.screenWidth(), engine_.screenHeight());
    if (canvas_->ok()) RenderScene(engine_, canvas_->renderer());
    return *canvas_;
}

bool Headless::Screenshot(const std::string& path) {
    SoftwareCanvas& c = Draw();
    return c.ok() && c.SavePng(path);
}

void Headless::DrawEveryFrame(bool on) {
    if (on) {
        // Makes sure the canvas exists before its renderer is handed over.
        Draw();
        engine_.SetRenderer(&canvas_->renderer());
        engine_.alwaysDraw = true;
    } else {
        engine_.SetRenderer(nullptr);
        engine_.alwaysDraw = false;
    }
}

}  // namespace engine
