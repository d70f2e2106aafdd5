// The empty SDL2 page bench/web measures the game's page against: the same toolchain and
// SDL2, a window with the same renderer, one cleared frame presented, then a frame loop that
// does nothing.
#include <SDL2/SDL.h>
#include <emscripten.h>

namespace {
SDL_Renderer* renderer = nullptr;
bool presented = false;

void Frame() {
    if (presented) return;
    SDL_SetRenderDrawColor(renderer, 13, 59, 30, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    presented = true;
    EM_ASM({ performance.mark('fennick-first-frame'); });
}
}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) return 1;
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
