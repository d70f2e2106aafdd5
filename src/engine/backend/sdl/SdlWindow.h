#pragma once
// The desktop window: a resizable landscape SDL window with a vsynced renderer. Mouse and
// touch arrive as one pointer (SDL turns touches into mouse events, marked as coming from
// a finger, so they get the touch slop); Escape and Android's back button are the back key;
// losing focus, minimising or going to the background pauses the application; closing the
// window or the system ending the app quits.
// F11 or Alt+Enter toggles full screen; the size and full-screen state are remembered in the
// preference store. The game's screen is the whole window: when the window changes size the
// next frame is drawn whole, and the game lays itself out for the new shape.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include "engine/backend/web/WebAudio.h"
#else
#include "engine/backend/sdl/SdlAudio.h"
#endif
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Engine.h"
#include "engine/platform/WindowState.h"

struct SDL_Window;
struct SDL_KeyboardEvent;
union SDL_Event;

namespace engine {

// A page plays its sound itself; a desktop window mixes it with SDL2_mixer.
#ifdef __EMSCRIPTEN__
using WindowAudio = WebAudio;
#else
using WindowAudio = SdlAudio;
#endif

class SdlWindow final : public PlatformHooks {
  public:
    ~SdlWindow() override;
    // Below this the table's cards and the pop-ups' text get too small to use.
    static constexpr int kMinWidth = 640, kMinHeight = 360;

    // Null with `error` set when there is no display. The window opens hidden, so that its
    // remembered state can be applied before it is seen (Restore, then Show).
    static std::unique_ptr<SdlWindow> Open(const std::string& title, int width, int height,
                                           std::string& error);
    // Queues the window's events on the engine; false once the window was closed.
    bool PollEvents(Engine& engine);
    void Present();
    // Runs `done` once, when the first frame is on the screen or the window is paused
    // before that; what was asked for runs in that order. Forget drops what has not run.
    void AfterFirstFrame(std::function<void()> done) {
        afterFirstFrame_.push_back(std::move(done));
    }
    void ForgetAfterFirstFrame() { afterFirstFrame_.clear(); }
    void OpenURL(const std::string& url) override;
    SdlRenderer& renderer() { return *renderer_; }
    WindowAudio& audio() { return *audio_; }
    void OutputSize(int& w, int& h) const;
    SDL_Window* handle() const { return window_; }
    bool SaveScreenshot(const std::string& path) const;

    // Sizes the hidden window and sets full screen. `fitToDisplay` shrinks a size that no
    // longer fits the display (a remembered one may come from a larger screen).
    void Restore(const WindowState& state, bool fitToDisplay);
    void Show();
    // False when the PNG cannot be read; the window keeps the system's icon.
    bool SetIcon(const std::string& pngPath);
    void ToggleFullscreen();
    void SetFullscreen(bool on);
    // The application's pause from outside the window's own events (a browser page hidden
    // or shown); noticed once, as focus and minimising are.
    void SetPaused(Engine& engine, bool paused);
    bool fullscreen() const;
    // The windowed size (kept while full screen or maximised) and the full-screen flag.
    WindowState State() const;

  private:
    SdlWindow() = default;
    void RunAfterFirstFrame();
    // F11 and Alt+Enter; true when the key was one of them.
    bool HandleDisplayKey(const SDL_KeyboardEvent& key);
    void NoteWindowedSize();
    // Gives the output's size to the engine as the screen; a new size is drawn whole.
    void FitContent(Engine& engine);
    // A window manager runs that grants full screen (on X11 one may not; elsewhere always).
    bool ManagerTakesFullscreen() const;
    // Writes the state to the store when it differs from what is stored (in memory; the
    // store's next flush saves it).
    void RememberState(Engine& engine);
    int windowedWidth_ = 0, windowedHeight_ = 0;
    int windowedX_ = 0, windowedY_ = 0;  // where the window was before it covered the display
    std::optional<WindowState> stored_;  // what the store holds, once written or checked
    int outputW_ = 0, outputH_ = 0;      // the output's size at the last frame
    // Full screen without a window manager: the window itself covers the display.
    bool coversDisplay_ = false;
    // Pause, resume, quit and low-memory notices from window and system events; true when
    // `ev` was one of them.
    bool QueueLifecycle(const SDL_Event& ev, Engine& engine);
    // Without a graphics card SDL's GL renderer rasterises every frame whole on the CPU,
    // and starting GL alone costs more than the game's first frame; drawing into the
    // window's own pixels instead, and sending the X server only the areas that changed,
    // costs a small part of that. SDL_RENDER_DRIVER still chooses when it is set. These
    // live in SdlWindowSurface.cpp.
    bool OpenRenderer();
    static bool HasGraphicsDevice();
    static bool RasterisesOnCpu(SDL_Renderer* renderer);
    bool DrawIntoWindowSurface();
    // True when the window's size changed and a new surface is drawn into.
    bool FollowSurfaceSize();
    void PresentSurface();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<WindowAudio> audio_;
    bool paused_ = false;
    std::vector<std::function<void()>> afterFirstFrame_;
    bool quitting_ = false;
    bool surfaceMode_ = false;
    int surfaceW_ = 0, surfaceH_ = 0;
};

}  // namespace engine
