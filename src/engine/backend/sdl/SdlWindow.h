#pragma once
// The desktop window: a resizable landscape SDL window with a vsynced renderer. Mouse and
// touch arrive as one pointer (SDL turns touches into mouse events); Escape is the back
// key; losing focus or minimising pauses the application; closing the window quits.
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Engine.h"

struct SDL_Window;

namespace engine {

class SdlWindow final : public PlatformHooks {
  public:
    ~SdlWindow() override;
    // Null with `error` set when there is no display.
    static std::unique_ptr<SdlWindow> Open(const std::string& title, int width, int height,
                                           std::string& error);
    // Queues the window's events on the engine; false once the window was closed.
    bool PollEvents(Engine& engine);
    void Present();
    void OpenURL(const std::string& url) override;
    SdlRenderer& renderer() { return *renderer_; }
    SdlAudio& audio() { return *audio_; }
    void OutputSize(int& w, int& h) const;
    bool SaveScreenshot(const std::string& path) const;

  private:
    SdlWindow() = default;
    // Without a graphics card SDL's GL renderer rasterises every frame whole on the CPU,
    // and starting GL alone costs more than the game's first frame; drawing into the
    // window's own pixels instead, and sending the X server only the areas that changed,
    // costs a small part of that. SDL_RENDER_DRIVER still chooses when it is set. These
    // live in SdlWindowSurface.cpp.
    bool OpenRenderer();
    static bool HasGraphicsDevice();
    static bool RasterisesOnCpu(SDL_Renderer* renderer);
    bool DrawIntoWindowSurface();
    void FollowSurfaceSize();
    void PresentSurface();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    bool paused_ = false;
    bool surfaceMode_ = false;
    int surfaceW_ = 0, surfaceH_ = 0;
};

}  // namespace engine
