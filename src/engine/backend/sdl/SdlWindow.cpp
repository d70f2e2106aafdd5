#include "engine/backend/sdl/SdlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/FirstFrame.h"
#include "engine/backend/sdl/SdlKeys.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, int width, int height,
                                           std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Android's back button comes to the game as SDLK_AC_BACK instead of ending the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    auto w = std::unique_ptr<SdlWindow>(new SdlWindow());
    w->window_ = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!w->OpenRenderer()) {
        error = SDL_GetError();
        return nullptr;
    }
    // After the renderer: making an OpenGL renderer re-creates the X window, and the new one
    // would not carry the minimum.
#ifndef __EMSCRIPTEN__
    // (A page is as large as the browser makes it.)
    SDL_SetWindowMinimumSize(w->window_, kMinWidth, kMinHeight);
#endif
    w->NoteWindowedSize();
    w->renderer_ = std::make_unique<SdlRenderer>(
        w->sdlRenderer_, w->surfaceMode_ ? SDL_GetWindowSurface(w->window_) : nullptr);
#ifdef __EMSCRIPTEN__
    w->audio_ = std::make_unique<WindowAudio>();
#else
    // The sound device opens after the first frame is on the screen (Present).
    w->audio_ = std::make_unique<WindowAudio>(false);
#endif
    return w;
}

SdlWindow::~SdlWindow() {
    audio_.reset();
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::OutputSize(int& w, int& h) const {
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
}

bool SdlWindow::PollEvents(Engine& engine) {
    audio_->Poll();
    // A new surface holds no picture yet.
    if (surfaceMode_ && FollowSurfaceSize()) engine.RequestFullFrame();
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    OutputSize(ow, oh);
    // Mouse coordinates come in window points; the screen is measured in output pixels.
    const float sx = static_cast<float>(ow) / ww, sy = static_cast<float>(oh) / wh;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (QueueLifecycle(ev, engine)) continue;
        switch (ev.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT)
                    engine.QueuePointer({PointerPhase::Down, ev.button.x * sx, ev.button.y * sy,
                                         ev.button.which == SDL_TOUCH_MOUSEID});
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT)
                    engine.QueuePointer({PointerPhase::Up, ev.button.x * sx, ev.button.y * sy,
                                         ev.button.which == SDL_TOUCH_MOUSEID});
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.state & SDL_BUTTON_LMASK)
                    engine.QueuePointer({PointerPhase::Move, ev.motion.x * sx, ev.motion.y * sy,
                                         ev.motion.which == SDL_TOUCH_MOUSEID});
                break;
            case SDL_KEYDOWN:
                if (HandleDisplayKey(ev.key)) break;
                if (const auto chord = ChordFromSdl(ev.key.keysym); chord && !ev.key.repeat)
                    engine.QueueKey(chord->key, true, chord->mods);
                break;
            case SDL_KEYUP:
                if (const auto chord = ChordFromSdl(ev.key.keysym))
                    engine.QueueKey(chord->key, false, chord->mods);
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) NoteWindowedSize();
                break;
            default:
                break;
        }
    }
    FitContent(engine);
    RememberState(engine);
    return !quitting_;
}

bool SdlWindow::QueueLifecycle(const SDL_Event& ev, Engine& engine) {
    // The desktop pauses on focus loss or minimising, the phone when it goes to the
    // background; either way the records are saved once on the way out.
    const auto pause = [&](bool paused) { SetPaused(engine, paused); };
    switch (ev.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            pause(true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            pause(false);
            return true;
        case SDL_APP_LOWMEMORY:
            engine.QueueApplicationLowMemory();
            return true;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // Android sends both when the activity is destroyed: one quit notice.
            if (!quitting_) engine.QueueApplicationQuit();
            quitting_ = true;
            return true;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    pause(true);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    pause(false);
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

void SdlWindow::SetPaused(Engine& engine, bool paused) {
    if (paused != paused_) engine.QueueApplicationPause(paused);
    paused_ = paused;
    if (paused) RunAfterFirstFrame();
}

void SdlWindow::RunAfterFirstFrame() {
    const std::vector<std::function<void()>> due = std::move(afterFirstFrame_);
    afterFirstFrame_.clear();
    for (const auto& done : due)
        if (done) done();
}

void SdlWindow::Present() {
    if (surfaceMode_)
        PresentSurface();
    else
        SDL_RenderPresent(sdlRenderer_);
    ReportFirstFrame();
    audio_->Open();
    RunAfterFirstFrame();
}

void SdlWindow::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("cannot open " + url + ": " + SDL_GetError());
}

bool SdlWindow::SaveScreenshot(const std::string& path) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels,
                                   s->pitch) == 0 &&
              SavePngFile(s, path);
    SDL_FreeSurface(s);
    return ok;
}

void SdlWindow::Restore(const WindowState& state, bool fitToDisplay) {
    int w = std::max(state.width, kMinWidth), h = std::max(state.height, kMinHeight);
    SDL_Rect usable;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (fitToDisplay && SDL_GetDisplayUsableBounds(display, &usable) == 0) {
        w = std::max(kMinWidth, std::min(w, usable.w));
        h = std::max(kMinHeight, std::min(h, usable.h));
    }
    SDL_SetWindowSize(window_, w, h);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    NoteWindowedSize();
    if (state.fullscreen) SetFullscreen(true);
}

void SdlWindow::Show() {
    SDL_ShowWindow(window_);
    OutputSize(outputW_, outputH_);
}

void SdlWindow::FitContent(Engine& engine) {
    int ow = 0, oh = 0;
    OutputSize(ow, oh);
    // A window of another size is drawn whole again: the game lays itself out for the new
    // shape, and what the window showed before is no part of the new picture.
    if (ow != outputW_ || oh != outputH_) engine.RequestFullFrame();
    outputW_ = ow;
    outputH_ = oh;
    engine.SetScreenSize(ow, oh);
}

bool SdlWindow::SetIcon(const std::string& pngPath) {
    SDL_Surface* icon = LoadImageFile(pngPath.c_str());
    if (!icon) {
        Log::Warning("window: no icon at " + pngPath + ": " + SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(window_, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
    return true;
}

bool SdlWindow::fullscreen() const {
    return coversDisplay_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::ToggleFullscreen() {
    SetFullscreen(!fullscreen());
}

void SdlWindow::SetFullscreen(bool on) {
    if (on == fullscreen()) return;
    // Without a window manager to grant it, SDL would only believe the window full screen
    // (and draw for the display's size into a window that kept its own): the window is
    // made to cover the display instead.
    if (on && !ManagerTakesFullscreen()) {
        SDL_Rect display;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) {
            Log::Warning(std::string("window: cannot cover the display: ") + SDL_GetError());
            return;
        }
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        coversDisplay_ = true;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        return;
    }
    if (!on && coversDisplay_) {
        coversDisplay_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        return;
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("window: cannot change full screen: ") + SDL_GetError());
}

WindowState SdlWindow::State() const {
    return {windowedWidth_, windowedHeight_, fullscreen()};
}

bool SdlWindow::HandleDisplayKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    if (sym != SDLK_F11 && !(enter && (key.keysym.mod & KMOD_ALT))) return false;
    if (!key.repeat) ToggleFullscreen();
    return true;
}

void SdlWindow::NoteWindowedSize() {
    // Full-screen and maximised sizes belong to the display, not to the player's window.
    if (coversDisplay_ ||
        (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)))
        return;
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
}

void SdlWindow::RememberState(Engine& engine) {
    const WindowState now = State();
    if (stored_ && now == *stored_) return;
    StoreWindowState(engine.prefs(), now);
    stored_ = now;
}

}  // namespace engine
