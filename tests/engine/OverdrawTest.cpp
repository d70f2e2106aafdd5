// The software renderer's short cuts (opaque cores copied, tinted cores kept tinted, what a
// later core hides left out, the clear under the felt skipped) give exactly the pixels of
// drawing every quad whole with its colour modulated as it is copied.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/EngineTestUtil.h"
#include "engine/backend/sdl/Overdraw.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Render.h"
#include "engine/ui/Widget.h"
#include "table/GamePage.h"

using namespace engine;

namespace {

struct Surface {
    SDL_Surface* s;
    explicit Surface(int w, int h)
        : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {}
    ~Surface() { SDL_FreeSurface(s); }
    void Put(int x, int y, Uint8 a) {
        static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = (Uint32{a} << 24) | 0x336699;
    }
    Uint8 Alpha(int x, int y) const {
        return static_cast<Uint8>(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] >>
                                  24);
    }
};

// Where two pictures differ in red, green or blue (the fourth byte of a window's pixels
// means nothing).
::testing::AssertionResult SameRgb(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            Uint8 r1, g1, b1, r2, g2, b2;
            PixelRgb(a, x, y, r1, g1, b1);
            PixelRgb(b, x, y, r2, g2, b2);
            if (r1 != r2 || g1 != g2 || b1 != b2)
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << int(r1) << "," << int(g1) << ","
                       << int(b1) << " against " << int(r2) << "," << int(g2) << "," << int(b2);
        }
    return ::testing::AssertionSuccess();
}

class Overdraw : public EngineTest {
  protected:
    SpriteWidget* Sprite(const std::string& name, Vec2 at, int depth, Color color = Color::White(),
                         GameObject* parent = nullptr) {
        const auto& sprites = eng().resources().Sprites("Textures/GameScreen");
        GameObject* go = GameObject::Create(name, parent ? parent : Root());
        go->localPosition = {at.x, at.y, 0};
        go->localScale = {0.88f, 0.85f, 1};
        auto* w = go->AddComponent<SpriteWidget>();
        w->sprite = sprites.at(name);
        w->depth = depth;
        w->color = color;
        w->MakePixelPerfect();
        return w;
    }
    // The scene drawn with the short cuts and the plain way, at the engine's screen size.
    ::testing::AssertionResult SameBothWays(std::size_t* shortPixels = nullptr,
                                            std::size_t* plainPixels = nullptr,
                                            std::size_t* turned = nullptr) {
        SoftwareCanvas quick(eng().screenWidth(), eng().screenHeight());
        SoftwareCanvas plain(eng().screenWidth(), eng().screenHeight());
        plain.renderer().plainDrawing = true;
        RenderScene(eng(), quick.renderer());
        RenderScene(eng(), plain.renderer());
        if (shortPixels) *shortPixels = quick.renderer().lastCopies().pixels;
        if (plainPixels) *plainPixels = plain.renderer().lastCopies().pixels;
        if (turned) *turned = quick.renderer().lastCopies().turned;
        return SameRgb(quick.surface(), plain.surface());
    }
};

}  // namespace

TEST(OpaqueCore, IsTheLargestOpaqueRectangleAndTheRestLiesRoundIt) {
    struct Case {
        const char* what;
        int w, h;
        std::function<Uint8(int, int)> alpha;
        PixRect core;
    };
    const Case cases[] = {
        {"opaque", 8, 6, [](int, int) { return Uint8{255}; }, {0, 0, 8, 6}},
        {"clear", 8, 6, [](int, int) { return Uint8{0}; }, {}},
        {"soft edge all round",
         10,
         12,
         [](int x, int y) {
             return x == 0 || y == 0 || x == 9 || y == 11 ? Uint8{128} : Uint8{255};
         },
         {1, 1, 8, 10}},
        {"cut corners",
         12,
         20,
         [](int x, int y) {
             const bool corner = (y < 2 || y > 17) && (x < 2 || x > 9);
             return corner ? Uint8{0} : Uint8{255};
         },
         {0, 2, 12, 16}},
        {"one almost opaque pixel in the middle",
         9,
         9,
         [](int x, int y) { return x == 4 && y == 4 ? Uint8{254} : Uint8{255}; },
         {0, 0, 9, 4}},
    };
    for (const Case& c : cases) {
        Surface s(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                s.Put(x, y, c.alpha(x, y));
        const PixRect core = FindOpaqueCore(s.s);
        EXPECT_EQ(core, c.core) << c.what << ": " << core.x << "," << core.y << " " << core.w << "x"
                                << core.h;
        for (int y = core.y; y < core.bottom(); ++y)
            for (int x = core.x; x < core.right(); ++x)
                ASSERT_EQ(s.Alpha(x, y), 255) << c.what;
        long area = static_cast<long>(core.w) * core.h;
        for (const PixRect& r : AroundCore(c.w, c.h, core)) {
            EXPECT_TRUE(Intersect(r, core).empty()) << c.what;
            area += static_cast<long>(r.w) * r.h;
        }
        EXPECT_EQ(area, static_cast<long>(c.w) * c.h) << c.what << ": core and parts tile it";
    }
}

TEST(Covers, TrimWhatTheyHideAndKeepWhatShows) {
    struct Case {
        const char* what;
        std::vector<PixRect> covers;
        PixRect piece, left;
    };
    const Case cases[] = {
        {"none", {}, {10, 10, 20, 20}, {10, 10, 20, 20}},
        {"inside one", {{0, 0, 100, 100}}, {10, 10, 20, 20}, {}},
        {"the card below in a column", {{10, 24, 20, 40}}, {10, 10, 20, 20}, {10, 10, 20, 14}},
        {"the card above", {{10, 0, 20, 15}}, {10, 10, 20, 20}, {10, 15, 20, 15}},
        {"the right part", {{20, 0, 50, 100}}, {10, 10, 20, 20}, {10, 10, 10, 20}},
        {"a hole in the middle leaves it whole",
         {{15, 15, 5, 5}},
         {10, 10, 20, 20},
         {10, 10, 20, 20}},
        {"narrower than it", {{12, 20, 10, 40}}, {10, 10, 20, 20}, {10, 10, 20, 20}},
        {"two that hide it between them",
         {{10, 0, 20, 20}, {10, 19, 20, 20}},
         {10, 10, 20, 20},
         {}},
        {"off the screen", {{-50, -50, 40, 40}}, {-5, -5, 10, 10}, {-5, -5, 10, 10}},
    };
    for (const Case& c : cases) {
        Covers covers;
        covers.Reset(200, 100);
        for (const PixRect& r : c.covers)
            covers.Add(r);
        EXPECT_EQ(covers.Trim(c.piece), c.left) << c.what;
        // Only one cover hides a piece by itself.
        EXPECT_EQ(covers.Hides(c.piece), c.left.empty() && c.covers.size() == 1) << c.what;
    }
}

TEST_F(Overdraw, TintedFadedClippedTurnedAndCoveredQuadsDrawThePlainPixels) {
    const Color grey{0.5f, 0.5f, 0.5f, 1}, blue{0.3f, 0.6f, 0.9f, 1};
    SpriteWidget* felt = Sprite("bg_green", {0, 0}, 0);
    felt->SetSize(800, 480);
    felt->gameObject()->localScale = {1, 1, 1};
    // A stock: 30 identical backs on one place, the top one drawn last.
    for (int i = 0; i < 30; ++i)
        Sprite("card_front", {275, 163}, 1 + i, grey);
    // A column of faces, grey where they cannot move, with their ranks and suits.
    for (int k = 0; k < 16; ++k) {
        const Color c = k < 10 ? grey : Color::White();
        const float y = 150 - 13.5f * k;
        Sprite("card_front", {-300, y}, 40 + 4 * k, c);
        Sprite("card_Black" + std::to_string(1 + k % 13), {-300, y}, 41 + 4 * k);
        Sprite(k % 2 ? "card_spade" : "card_heart12", {-300, y}, 42 + 4 * k, c);
    }
    // A faded card, a card in another tint, a turned one over an upright one showing at
    // its corners, and half of one clipped away.
    Sprite("card_front", {-100, 0}, 200, {1, 1, 1, 0.5f});
    Sprite("card_front", {100, 40}, 199, blue);
    Sprite("card_club13", {-60, -20}, 201, blue);
    Sprite("card_front", {100, 40}, 202)->gameObject()->localEulerAngles = {0, 0, -17.3f};
    Sprite("card_spade13", {160, 20}, 203)->gameObject()->localEulerAngles = {0, 0, 8.6f};
    Sprite("card_heart", {20, -90}, 204)->gameObject()->localScale = {0.88f, -0.85f, 1};
    GameObject* clip = GameObject::Create("clip", Root());
    clip->localPosition = {200, -120, 0};
    auto* panel = clip->AddComponent<Panel>();
    panel->clipping = Panel::Clipping::SoftClip;
    panel->clipSize = {60, 60};
    panel->depth = 5;
    Sprite("card_front", {20, 10}, 1, grey, clip);
    GameObject* text = GameObject::Create("label", Root());
    text->localPosition = {0, 150, 0};
    auto* label = text->AddComponent<Label>();
    label->font = eng().resources().LoadFont("Fonts/Arial.ttf");
    label->SetFontSize(30);
    label->SetText("Face down, face up");
    label->color = {0.93f, 0.8f, 0.33f, 1};
    label->depth = 300;
    Frames(1);
    std::size_t quick = 0, plain = 0, turned = 0;
    EXPECT_TRUE(SameBothWays(&quick, &plain, &turned));
    // Frames are kept where they can be learnt (SDL's MMX blender); elsewhere (ARM) SDL
    // turns them each time, and the pixels must still be the same.
    EXPECT_EQ(turned, SDL_HasMMX() ? 3u : 0u) << "the turned and mirrored cards from kept frames";
    // The felt is copied once, with no clear under it; of the rest, the stock's lower cards
    // and the covered parts of the column are left out but for their soft edges.
    const std::size_t screen = static_cast<std::size_t>(eng().screenWidth()) * eng().screenHeight();
    ASSERT_GT(plain, 2 * screen);
    EXPECT_LT(quick - screen, (plain - 2 * screen) / 3);
}

TEST(OverdrawTable, ADealtTableDrawsThePlainPixelsAtEveryShape) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1280, 720}, {2400, 1080}}) {
        GameLaunch launch;
        launch.width = w;
        launch.height = h;
        auto app = LaunchGame(launch);
        GameData::Instance().playMode = 3;
        GameData::Instance().IsContinue = false;
        GamePage::Instance()->Show(true);
        app->RunSeconds(5);
        SoftwareCanvas quick(w, h), plain(w, h);
        plain.renderer().plainDrawing = true;
        RenderScene(app->engine(), quick.renderer());
        RenderScene(app->engine(), plain.renderer());
        EXPECT_TRUE(SameRgb(quick.surface(), plain.surface())) << w << "x" << h;
        EXPECT_LT(quick.renderer().lastCopies().pixels,
                  plain.renderer().lastCopies().pixels * 2 / 3)
            << w << "x" << h;
    }
}
