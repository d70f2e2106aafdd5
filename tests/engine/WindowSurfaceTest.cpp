// A window without a graphics card draws into its own surface: it follows a new window size
// with a new surface and keeps showing the scene. Runs on SDL's dummy video driver, whose
// windows have a surface and no GPU.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

// Colours in the picture the window's renderer holds.
std::size_t Colours(SdlWindow& w) {
    int width = 0, height = 0;
    w.OutputSize(width, height);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_RenderReadPixels(w.renderer().sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
    std::set<Uint32> seen;
    const auto* px = static_cast<const Uint32*>(s->pixels);
    for (int i = 0; i < width * height; i += 13)
        seen.insert(px[i]);
    SDL_FreeSurface(s);
    return seen.size();
}

}  // namespace

TEST(WindowSurface, AResizedWindowDrawsTheSceneAtItsNewSize) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs the dummy video driver";
    HeadlessApp app(HeadlessApp::Options::Bare());
    std::string error;
    auto window = SdlWindow::Open("test", 640, 360, error);
    ASSERT_TRUE(window) << error;
    Engine& e = app.engine();
    e.SetRenderer(&window->renderer());
    e.drawWhenChanged = true;
    GameObject* go = GameObject::Create("felt", app.uiRoot());
    auto* felt = go->AddComponent<SpriteWidget>();
    felt->sprite = e.resources().Sprites("Textures/GameScreen").at("bg_green");
    felt->SetSize(800, 480);
    GameObject* card = GameObject::Create("card", app.uiRoot());
    auto* front = card->AddComponent<SpriteWidget>();
    front->sprite = e.resources().Sprites("Textures/GameScreen").at("card_spade13");
    front->MakePixelPerfect();

    window->PollEvents(e);
    e.Step(1 / 60.0);
    window->Present();
    EXPECT_TRUE(e.drewLastStep());
    EXPECT_GT(Colours(*window), 20u);

    SDL_Window* sdlWindow = SDL_GetWindowFromID(1);
    ASSERT_NE(sdlWindow, nullptr);
    SDL_SetWindowSize(sdlWindow, 1000, 500);
    window->PollEvents(e);
    EXPECT_EQ(e.screenWidth(), 1000);
    EXPECT_EQ(e.screenHeight(), 500);
    e.Step(1 / 60.0);
    window->Present();
    EXPECT_TRUE(e.drewLastStep()) << "a new size is drawn whole";
    int w = 0, h = 0;
    window->OutputSize(w, h);
    EXPECT_EQ(w, 1000);
    EXPECT_GT(Colours(*window), 20u) << "the scene is drawn again on the new surface";

    e.SetRenderer(nullptr);
    window.reset();
}
