// The yardstick of bench/startup: the least an SDL2 game does to show its first frame, on
// the drawing path the game takes. It opens a window of the game's size and, as the game
// does, draws into the window's own surface where there is no graphics device (or when
// SDL_RENDER_DRIVER is "software"), else makes a GL renderer; it clears, presents once and
// exits. With --info it names the video driver and the path it took instead.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/backend/sdl/FirstFrame.h"

namespace {

// The game's own test (SdlWindow::HasGraphicsDevice): a DRM render node or NVIDIA's device.
bool HasGraphicsDevice() {
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator("/dev/dri", ec))
        if (f.path().filename().string().rfind("renderD", 0) == 0) return true;
    return std::filesystem::exists("/dev/nvidia0", ec);
}

}  // namespace

int main(int argc, char** argv) {
    const bool info = argc > 1 && std::strcmp(argv[1], "--info") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return 1;
    }
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = asked && std::strcmp(asked, "software") == 0;
    const bool gpu = asked && *asked && !software;
    if (software || (!gpu && !HasGraphicsDevice())) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) {
            std::fprintf(stderr, "SDL_GetWindowSurface: %s\n", SDL_GetError());
            return 1;
        }
        if (info) std::printf("video driver %s, the window surface\n", SDL_GetCurrentVideoDriver());
        SDL_PumpEvents();
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 15, 46, 28));
        SDL_UpdateWindowSurface(window);
        engine::ReportFirstFrame();
    } else {
        SDL_Renderer* renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) {
            std::fprintf(stderr, "SDL_CreateRenderer: %s\n", SDL_GetError());
            return 1;
        }
        if (info) {
            SDL_RendererInfo ri{};
            SDL_GetRendererInfo(renderer, &ri);
            std::printf("video driver %s, renderer %s\n", SDL_GetCurrentVideoDriver(), ri.name);
        }
        SDL_PumpEvents();
        SDL_SetRenderDrawColor(renderer, 15, 46, 28, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        engine::ReportFirstFrame();
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
