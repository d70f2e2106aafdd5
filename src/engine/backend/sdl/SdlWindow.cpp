#include "engine/backend/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, int width, int height,
                                           std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    auto w = std::unique_ptr<SdlWindow>(new SdlWindow());
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 480, 270);
    if (!w->OpenRenderer()) {
        error = SDL_GetError();
        return nullptr;
    }
    w->renderer_ = std::make_unique<SdlRenderer>(w->sdlRenderer_);
    w->audio_ = std::make_unique<SdlAudio>();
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
    if (surfaceMode_) FollowSurfaceSize();
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    OutputSize(ow, oh);
    // Mouse coordinates come in window points; the screen is measured in output pixels.
    const float sx = static_cast<float>(ow) / ww, sy = static_cast<float>(oh) / wh;
    SDL_Event ev;
    bool open = true;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                engine.QueueApplicationQuit();
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT)
                    engine.QueuePointer({PointerPhase::Down, ev.button.x * sx, ev.button.y * sy});
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT)
                    engine.QueuePointer({PointerPhase::Up, ev.button.x * sx, ev.button.y * sy});
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.state & SDL_BUTTON_LMASK)
                    engine.QueuePointer({PointerPhase::Move, ev.motion.x * sx, ev.motion.y * sy});
                break;
            case SDL_KEYDOWN:
                if (!ev.key.repeat &&
                    (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK))
                    engine.QueueKey(KeyCode::Escape, true);
                break;
            case SDL_KEYUP:
                if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)
                    engine.QueueKey(KeyCode::Escape, false);
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!paused_) engine.QueueApplicationPause(true);
                        paused_ = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        if (paused_) engine.QueueApplicationPause(false);
                        paused_ = false;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    OutputSize(ow, oh);
    engine.SetScreenSize(ow, oh);
    return open;
}

void SdlWindow::Present() {
    if (surfaceMode_) return PresentSurface();
    SDL_RenderPresent(sdlRenderer_);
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
              IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
