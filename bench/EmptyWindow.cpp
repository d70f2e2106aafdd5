// The yardstick of bench/startup: the least an SDL2 game does to show its first frame, on
// the drawing path the game takes. It opens a window of the game's size and, as the game
// does, draws into the window's own surface where there is no graphics device (or when
// SDL_RENDER_DRIVER is "software"), else makes a GL renderer; it clears, presents once and
// exits. With --info it names the video driver and the path it took instead.
//
// With --idle SECONDS [--wiggles N] it is the floor of the game's idle pages instead: it opens
// the sound device as the game does and plays silence, and moves N squares the size of the
// home page's wiggling buttons, each for 0.4 s after a wait of 4 to 6 s, at 60 frames a
// second, presenting only their places; between the moves it waits for events.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/backend/sdl/FirstFrame.h"
#include "engine/backend/sdl/SoundDevice.h"

namespace {

// The game's own test (SdlWindow::HasGraphicsDevice): a DRM render node or NVIDIA's device.
bool HasGraphicsDevice() {
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator("/dev/dri", ec))
        if (f.path().filename().string().rfind("renderD", 0) == 0) return true;
    return std::filesystem::exists("/dev/nvidia0", ec);
}

void Silence(void*, Uint8* stream, int len) {
    std::memset(stream, 0, static_cast<size_t>(len));
}

struct Wiggle {
    SDL_Rect place;
    double start;  // of the next move, seconds from the beginning
};

// Draws through the window surface when `surface` is set, else through `renderer`.
int Idle(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer, double seconds,
         int wiggles) {
    SDL_AudioSpec want{}, have{};
    want.freq = engine::kSoundRate;
    want.format = engine::kSoundFormat;
    want.channels = engine::kSoundChannels;
    want.samples = engine::kSoundBufferSamples;
    want.callback = Silence;
    const SDL_AudioDeviceID sound = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!sound) {
        std::fprintf(stderr, "SDL_OpenAudioDevice: %s\n", SDL_GetError());
        return 1;
    }
    SDL_PauseAudioDevice(sound, 0);
    constexpr double kMove = 0.4, kFrame = 1.0 / 60;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> wait(4.0, 6.0);
    std::vector<Wiggle> moving;
    for (int i = 0; i < wiggles; ++i)
        moving.push_back({{120 + 200 * i, 300, 140, 140}, wait(random)});
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double begin = static_cast<double>(SDL_GetPerformanceCounter()) / freq;
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq - begin; };
    Uint32 shade = 0;
    for (double t = now(); t < seconds; t = now()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        std::vector<SDL_Rect> places;
        double next = seconds;
        for (Wiggle& w : moving) {
            if (t >= w.start + kMove) w.start = t + wait(random);
            if (t >= w.start) places.push_back(w.place);
            next = std::min(next, std::max(w.start, t));
        }
        if (places.empty()) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>((next - t) * 1000) + 1);
            continue;
        }
        ++shade;
        if (surface) {
            for (const SDL_Rect& r : places)
                SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, 15, 46, shade & 0xff));
            SDL_UpdateWindowSurfaceRects(window, places.data(), static_cast<int>(places.size()));
        } else {
            SDL_SetRenderDrawColor(renderer, 15, 46, 28, 255);
            SDL_RenderClear(renderer);
            SDL_SetRenderDrawColor(renderer, 15, 46, shade & 0xff, 255);
            SDL_RenderFillRects(renderer, places.data(), static_cast<int>(places.size()));
            SDL_RenderPresent(renderer);
        }
        SDL_Delay(static_cast<Uint32>(kFrame * 1000));
    }
    SDL_CloseAudioDevice(sound);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool info = argc > 1 && std::strcmp(argv[1], "--info") == 0;
    const bool idle = argc > 2 && std::strcmp(argv[1], "--idle") == 0;
    const double idleSeconds = idle ? std::atof(argv[2]) : 0;
    const int wiggles =
        idle && argc > 4 && std::strcmp(argv[3], "--wiggles") == 0 ? std::atoi(argv[4]) : 0;
    if (SDL_Init(SDL_INIT_VIDEO | (idle ? SDL_INIT_AUDIO : 0)) != 0) {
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
        if (idle && Idle(window, surface, nullptr, idleSeconds, wiggles) != 0) return 1;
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
        if (idle && Idle(window, nullptr, renderer, idleSeconds, wiggles) != 0) return 1;
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
