#pragma once
// The desktop window: a resizable landscape SDL window with a vsynced renderer. Mouse and
// touch arrive as one pointer (SDL turns touches into mouse events); Escape and Android's
// back button are the back key; losing focus, minimising or going to the background pauses
// the application; closing the window or the system ending the app quits.
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Engine.h"

struct SDL_Window;
union SDL_Event;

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
    // Pause, resume, quit and low-memory notices from window and system events; true when
    // `ev` was one of them.
    bool QueueLifecycle(const SDL_Event& ev, Engine& engine);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    bool paused_ = false;
    bool quitting_ = false;
};

}  // namespace engine
