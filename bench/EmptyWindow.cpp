// The yardstick of bench/startup: the least an SDL2 game does to show its first frame. It
// opens a window of the game's size with a renderer made the way the game makes its own,
// clears it, presents it once and exits. With --info it names the video driver and the
// renderer it got instead.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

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
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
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
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
