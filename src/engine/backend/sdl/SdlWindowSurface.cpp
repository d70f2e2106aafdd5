// The window's drawing target when there is no graphics card: the window's own surface,
// drawn by SDL's software renderer and sent to the screen only where it changed.
#include <SDL2/SDL.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Log.h"

namespace engine {

bool SdlWindow::OpenRenderer() {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = asked && std::strcmp(asked, "software") == 0;
    const bool gpu = asked && *asked && !software;
    if ((software || (!gpu && !HasGraphicsDevice())) && DrawIntoWindowSurface()) return true;
    sdlRenderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
#ifndef __EMSCRIPTEN__
    // (A page without WebGL says so rather than play through a 2D canvas.)
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
#endif
    if (!sdlRenderer_) return false;
    if (!gpu && RasterisesOnCpu(sdlRenderer_)) {
        SDL_DestroyRenderer(sdlRenderer_);
        sdlRenderer_ = nullptr;
        if (!DrawIntoWindowSurface())
            sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    }
    return sdlRenderer_ != nullptr;
}

bool SdlWindow::HasGraphicsDevice() {
#ifdef __linux__
    // A GPU shows as a DRM render node (or NVIDIA's own device); without one Mesa draws on
    // the CPU. With one the GL renderer is made and asked what draws.
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator("/dev/dri", ec))
        if (f.path().filename().string().rfind("renderD", 0) == 0) return true;
    return std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

bool SdlWindow::RasterisesOnCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    // The GL renderer has made its context current.
    using GetString = const unsigned char* (*)(unsigned int);
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = glGetString ? glGetString(kGlRenderer) : nullptr;
    if (!name) return false;
    const char* n = reinterpret_cast<const char*>(name);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"})
        if (std::strstr(n, cpu)) return true;
    return false;
}

bool SdlWindow::DrawIntoWindowSurface() {
    // The X server's shared-memory image, not a GL texture that is drawn whole again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface) sdlRenderer_ = SDL_CreateSoftwareRenderer(surface);
    if (!sdlRenderer_) {
        Log::Warning(std::string("cannot draw into the window surface: ") + SDL_GetError());
        return false;
    }
    surfaceMode_ = true;
    surfaceW_ = surface->w;
    surfaceH_ = surface->h;
    return true;
}

bool SdlWindow::FollowSurfaceSize() {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (w == surfaceW_ && h == surfaceH_) return false;
    // A resized window has a new surface; the renderer drawing into the old one goes.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        Log::Error(std::string("cannot follow the window's new size: ") + SDL_GetError());
        return false;
    }
    renderer_->Rebind(sdl, surface);
    SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = sdl;
    surfaceW_ = surface->w;
    surfaceH_ = surface->h;
    return true;
}

void SdlWindow::PresentSurface() {
    const std::vector<PixelRect>& areas = renderer_->lastAreas();
    if (areas.empty()) {
        SDL_UpdateWindowSurface(window_);
        return;
    }
    std::vector<SDL_Rect> rects;
    rects.reserve(areas.size());
    for (const PixelRect& a : areas)
        rects.push_back({a.x, a.y, a.w, a.h});
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace engine
