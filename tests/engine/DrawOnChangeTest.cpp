// A still screen draws nothing; a changed one redraws only where it changed, to the same
// pixels as a whole picture; the engine knows how long a still scene may sleep.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/EngineTestUtil.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Render.h"
#include "engine/ui/Widget.h"

using namespace engine;

namespace {

// Has the engine draw into a software canvas, and only on change, and keeps a second canvas to
// compare with. The engine's steps update the first one in parts; the second is drawn in full on
// demand, so a difference between them means that a partial redraw missed something.
class DrawOnChange : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto& sprites = eng().resources().Sprites("Textures/GameScreen");
        front = sprites.at("card_front");
        rank = sprites.at("card_Black7");
        felt = sprites.at("bg_green");
        canvas = std::make_unique<SoftwareCanvas>(eng().screenWidth(), eng().screenHeight());
        eng().SetRenderer(&canvas->renderer());
        eng().drawWhenChanged = true;
    }
    void TearDown() override {
        // The engine was given a plain pointer to the canvas's renderer, so it must let go of it
        // before the canvas is destroyed.
        eng().SetRenderer(nullptr);
        canvas.reset();
        whole.reset();
        EngineTest::TearDown();
    }
    // Without a parent the object goes under the root. The depth also forms its name, so depth 5
    // gives "s5".
    SpriteWidget* Sprite(const SpriteAsset* s, Vec2 at, int depth, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create("s" + std::to_string(depth), parent ? parent : Root());
        go->localPosition = {at.x, at.y, 0};
        auto* w = go->AddComponent<SpriteWidget>();
        w->sprite = s;
        w->depth = depth;
        w->MakePixelPerfect();
        return w;
    }
    // The window's picture against a whole picture of the same scene (drawn by a renderer
    // of its own, which keeps its copies from one call to the next as the window's does).
    ::testing::AssertionResult SameAsWholePicture() {
        // Made on the first call and kept until TearDown, so its renderer can reuse copies between
        // calls.
        if (!whole)
            whole = std::make_unique<SoftwareCanvas>(eng().screenWidth(), eng().screenHeight());
        whole->EnsureSize(eng().screenWidth(), eng().screenHeight());
        RenderScene(eng(), whole->renderer());
        SDL_Surface* a = canvas->surface();
        SDL_Surface* b = whole->surface();
        // Goes row by row because the pitch may be larger than the 4 * w bytes of pixels, and the
        // padding behind them may differ without harm.
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                            static_cast<Uint8*>(b->pixels) + y * b->pitch, a->w * 4) != 0)
                return ::testing::AssertionFailure() << "row " << y << " differs";
        return ::testing::AssertionSuccess();
    }
    const SpriteAsset *front = nullptr, *rank = nullptr, *felt = nullptr;
    std::unique_ptr<SoftwareCanvas> canvas, whole;
};

// Waits, then moves its object a little.
class LateNudge : public Component {
  public:
    Sequence Run(double seconds) {
        co_await WaitRealtime(seconds);
        gameObject()->localPosition.x += 1;
    }
};

}  // namespace

TEST_F(DrawOnChange, AStillSceneIsDrawnOnceAndThenNotAgain) {
    Sprite(felt, {0, 0}, 0);
    SpriteWidget* card = Sprite(front, {-100, 0}, 5);
    Frames(1);
    EXPECT_TRUE(eng().drewLastStep());
    // Nothing is touched between these frames, so a draw here would mean that the engine sees a
    // change where there is none.
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_FALSE(eng().drewLastStep()) << "frame " << i;
    }
    card->color.a = 0.5f;
    Frames(1);
    EXPECT_TRUE(eng().drewLastStep());
    eng().RequestFullFrame();
    Frames(1);
    EXPECT_TRUE(eng().drewLastStep()) << "a lost picture is drawn again though nothing changed";
    eng().SetScreenSize(1000, 600);
    Frames(1);
    EXPECT_TRUE(eng().drewLastStep()) << "a new screen size is drawn";
}

TEST_F(DrawOnChange, ChangedAreasRedrawToTheSamePixelsAsAWholePicture) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool wholeScreen;  // most of the screen changes
    };
    SpriteWidget *bg = nullptr, *a = nullptr, *b = nullptr, *c = nullptr, *inside = nullptr;
    Label* label = nullptr;
    Panel* panel = nullptr;
    // Run anew for each case, so that every change starts from the same scene and not from what
    // the case before left behind.
    auto build = [&] {
        bg = Sprite(felt, {0, 0}, 0);
        a = Sprite(front, {-200, 40}, 5);
        b = Sprite(front, {-170, 30}, 10);
        c = Sprite(rank, {-170, 30}, 11);
        GameObject* clip = GameObject::Create("clip", Root());
        clip->localPosition = {200, 0, 0};
        panel = clip->AddComponent<Panel>();
        panel->clipping = Panel::Clipping::SoftClip;
        panel->clipSize = {120, 90};
        inside = Sprite(front, {0, 30}, 1, clip);
        GameObject* text = GameObject::Create("label", Root());
        text->localPosition = {0, -150, 0};
        label = text->AddComponent<Label>();
        label->font = eng().resources().LoadFont("Fonts/Arial.ttf");
        label->SetFontSize(24);
        label->SetText("00:00:01");
        label->depth = 20;
    };
    // The changes capture the widget pointers by reference. They are still null when this table is
    // made and are filled in by build() before a change is called.
    const Case cases[] = {
        {"a card moves", [&] { a->gameObject()->localPosition.x += 37; }, false},
        {"a card turns", [&] { b->gameObject()->localEulerAngles.z = -20; }, false},
        {"two cards swap their order", [&] { a->depth = 15; }, false},
        {"a card fades", [&] { b->color.a = 0.4f; }, false},
        {"a card is tinted",
         [&] {
             c->color = {0.5f, 0.5f, 0.5f, 1};
         },
         false},
        {"a card shows another sprite", [&] { a->sprite = rank; }, false},
        {"a card goes", [&] { b->gameObject()->SetActive(false); }, false},
        {"a card comes",
         [&] {
             Sprite(rank, {100, 100}, 30);
         },
         false},
        {"the clock counts", [&] { label->SetText("00:00:02"); }, false},
        {"a clipped picture scrolls", [&] { inside->gameObject()->localPosition.y -= 25; }, false},
        {"the panel's clip moves", [&] { panel->clipOffset.y += 10; }, false},
        {"the background changes", [&] { bg->color.a = 0.9f; }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Destroy only marks the objects, so the list of children is not altered under the loop;
        // they go at the end of the frame stepped next. Children of the root without a widget or
        // panel are left alone.
        for (auto& ch : Root()->children())
            if (ch->GetComponent<Widget>() || ch->GetComponent<Panel>())
                GameObject::Destroy(ch.get());
        Frames(1);
        build();
        Frames(1);
        // Proves the two pictures equal before the change, so a later difference comes from the
        // redraw.
        ASSERT_TRUE(SameAsWholePicture());
        k.change();
        Frames(1);
        EXPECT_TRUE(eng().drewLastStep());
        const auto& areas = canvas->renderer().lastAreas();
        if (k.wholeScreen) {
            // A full redraw may be reported in two ways: as no areas, or as one area covering the
            // whole screen.
            EXPECT_TRUE(areas.empty() ||
                        (areas.size() == 1 &&
                         areas[0] == PixelRect{0, 0, eng().screenWidth(), eng().screenHeight()}));
        } else {
            ASSERT_FALSE(areas.empty());
            long long area = 0;
            for (const PixelRect& r : areas)
                area += static_cast<long long>(r.w) * r.h;
            // The areas together must stay under a quarter of the screen. Overlapping areas count
            // twice, so redrawing the same place repeatedly also costs here.
            EXPECT_LT(area * 4, static_cast<long long>(eng().screenWidth()) * eng().screenHeight())
                << "a small change redraws a small part";
        }
        EXPECT_TRUE(SameAsWholePicture());
    }
}

// Frame after frame drawn only where it changed, the window's picture stays the whole
// picture's: a card wiggling (its turned frames kept) over another, one crossing it, one
// going, one coming, one fading.
TEST_F(DrawOnChange, FrameAfterFrameInPartsStaysTheWholePicture) {
    Sprite(felt, {0, 0}, 0);
    Sprite(rank, {-150, 20}, 3);
    SpriteWidget* wiggling = Sprite(front, {-150, 20}, 5);
    SpriteWidget* crossing = Sprite(front, {-260, -10}, 6);
    SpriteWidget* going = Sprite(front, {120, 40}, 4);
    Frames(1);
    ASSERT_TRUE(SameAsWholePicture());
    std::size_t turned = 0;
    for (int f = 1; f <= 24; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        // Rises from 1/12 to 1 over 12 frames and falls back to 0 at frame 24. Each angle on the
        // way up returns on the way down, for example -10 degrees at frames 6 and 18.
        const float out = f <= 12 ? f / 12.f : (24 - f) / 12.f;
        wiggling->gameObject()->localEulerAngles.z = -20 * out;
        // Steps of 9.5 put the card on half positions every other frame, and 24 of them take it
        // from -260 to -32, across the wiggling card at -150.
        crossing->gameObject()->localPosition.x += 9.5f;
        if (f == 8) going->gameObject()->SetActive(false);
        if (f == 14) Sprite(rank, {60, -30}, 7);
        if (f == 18) crossing->color.a = 0.6f;
        Frames(1);
        // The wiggling card has a new angle in every frame, so none may be skipped.
        ASSERT_TRUE(eng().drewLastStep());
        ASSERT_FALSE(canvas->renderer().lastAreas().empty()) << "drawn in parts";
        turned += canvas->renderer().lastCopies().turned;
        ASSERT_TRUE(SameAsWholePicture());
    }
    // Where SDL's blender can be learnt, the wiggle comes from kept frames.
    if (SDL_HasMMX()) {
        // The angle is 0 in frame 24, which leaves 23 frames with a turned card; 20 allows for a
        // few that do not use a kept copy.
        EXPECT_GE(turned, 20u);
    }
}

TEST_F(DrawOnChange, TheIdleWaitEndsWhenTheNextThingIsDue) {
    SpriteWidget* card = Sprite(front, {0, 0}, 5);
    Frames(2);
    EXPECT_DOUBLE_EQ(eng().SecondsUntilDue(0.25), 0.25) << "nothing scheduled: as long as allowed";

    card->gameObject()->AddComponent<LateNudge>()->StartSequence(
        card->gameObject()->GetComponent<LateNudge>()->Run(0.5));
    Frames(1);
    // The wait was started between frames and one frame has passed, so about 0.483 s are left,
    // well under the 10 s allowed.
    EXPECT_NEAR(eng().SecondsUntilDue(10), 0.5 - 1 / 60.0, 1e-6);

    // Its delay ends before the wait does, and the nearest of the two must decide the result.
    Tweens::MoveLocal(card->gameObject(), {50, 0, 0}, 0.3f).SetDelay(0.2f);
    Frames(1);
    EXPECT_NEAR(eng().SecondsUntilDue(10), 0.2 - 1 / 60.0, 1e-6) << "a tween waiting for its delay";
    // Together with the frame above this makes 13 frames, about 0.217 s, so the 0.2 s delay is
    // over and the tween is moving.
    Frames(12);
    EXPECT_EQ(eng().SecondsUntilDue(10), 0) << "a running tween moves every frame";
    // Brings the tween to 34 frames, past the 30 that its delay and length need, so it no longer
    // demands a redraw in every frame.
    Frames(20);
    Frames(1);
    EXPECT_GT(eng().SecondsUntilDue(10), 0) << "the tween is over";

    // Game time stands still under a time scale of 0: a scaled wait is never due.
    Time::SetTimeScale(0);
    Frames(2);
    auto* nudge = card->gameObject()->GetComponent<LateNudge>();
    // Leaves the scaled wait as the one thing pending. A real-time wait would still come due at a
    // scale of 0 and shorten the answer.
    nudge->StopAllSequences();
    struct Scaled : Component {
        Sequence Run() { co_await Wait(0.1); }
    };
    auto* s = card->gameObject()->AddComponent<Scaled>();
    s->StartSequence(s->Run());
    Frames(1);
    // A wait that cannot come due must not shorten the sleep, and must not be reported as 0
    // either, which would keep the loop awake.
    EXPECT_DOUBLE_EQ(eng().SecondsUntilDue(0.25), 0.25);
    Time::SetTimeScale(1);
}

TEST(DrawCost, ABindIsCountedWhereTheTextureChanges) {
    TextureSheet sheet{"sheet.png", 64, 64};
    // Two sprites share a sheet and "own" has none, so it counts as a texture by itself. The tall
    // one is cut into three bands of 100 pixels, each a texture of its own.
    SpriteAsset a, b, own, tall;
    a.sheet = b.sheet = &sheet;
    tall.pixelHeight = 300;
    tall.tiles = {{"t0", 0, 100, 0}, {"t1", 100, 100, 1}, {"t2", 200, 100, 1}};
    Font font("Arial.ttf");
    auto sprite = [](const SpriteAsset* s, float v0 = 0, float v1 = 1) {
        DrawCommand c;
        c.sprite = s;
        DrawQuad q;
        q.v0 = v0;
        q.v1 = v1;
        c.quads.push_back(q);
        return c;
    };
    // All texts use one font, and one quad is enough for a command to count as a draw call.
    auto text = [&font](const char* t) {
        DrawCommand c;
        c.font = &font;
        c.text = t;
        c.pixelSize = 20;
        c.quads.emplace_back();
        return c;
    };
    struct Case {
        const char* what;
        std::vector<DrawCommand> list;
        int calls, binds;
    };
    // Binds depend on the order of the list: going back to a sheet after another texture costs a
    // new bind, so sheet, own file, sheet makes 3, while two texts in a row share one. In the
    // banded picture, 0 to 0.6 of 300 pixels is 180, which touches two bands and so takes two
    // calls and two binds.
    const Case cases[] = {
        {"two sprites of one sheet", {sprite(&a), sprite(&b), sprite(&a)}, 3, 1},
        {"a sheet, its own file, the sheet", {sprite(&a), sprite(&own), sprite(&b)}, 3, 3},
        {"texts come from their own sheet", {sprite(&a), text("1"), text("2"), sprite(&b)}, 4, 3},
        {"a picture in bands, its top two thirds", {sprite(&tall, 0, 0.6f)}, 2, 2},
        {"nothing", {}, 0, 0},
    };
    for (const Case& c : cases) {
        const DrawCost cost = CountDrawCost(c.list);
        EXPECT_EQ(cost.drawCalls, c.calls) << c.what;
        EXPECT_EQ(cost.textureBinds, c.binds) << c.what;
    }
}
