/*
 * Builds widgets, panels, anchors and a scroll view in a headless app and checks their sizes,
 * places and drawing order, then how sprites load from a packed index. The pictures and the font
 * come from a temporary assets folder made for each test and removed after it. Sizes are in design
 * units: the screen is 800 units wide and its height follows from the window's shape, 450 at 1280
 * x 720. After a change of screen size the tests set the base panel's rectangle themselves and run
 * frames, so that anchors can follow.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/EngineTestUtil.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Render.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An assets folder with a few solid PNGs drawn at 2x.
class AssetsDir {
  public:
    AssetsDir() : dir_(MakeTempDir("fennick-assets")) {
        fs::create_directories(fs::path(dir_) / "Textures" / "Box");
        Png("Textures/Box/red", 40, 20, 0xFF0000FF);
        Png("Textures/Box/tall", 10, 60, 0x00FF00FF);
        fs::create_directories(fs::path(dir_) / "Fonts");
        // The font is copied from the system under the name the tests load. copy_file throws if it
        // is not there, so these tests need Liberation Sans installed at this path.
        fs::copy_file("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                      fs::path(dir_) / "Fonts" / "Arial.ttf");
    }
    ~AssetsDir() { fs::remove_all(dir_); }
    const std::string& path() const { return dir_; }

  private:
    void Png(const std::string& rel, int w, int h, Uint32 rgba) {
        // In this format red is the highest byte and alpha the lowest, so the colour can go to
        // SDL_FillRect as it is: 0xFF0000FF is opaque red.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
        SDL_FillRect(s, nullptr, rgba);
        engine::SavePngFile(s, (fs::path(dir_) / (rel + ".png")).string());
        SDL_FreeSurface(s);
    }
    std::string dir_;
};

class WidgetTest : public ::testing::Test {
  protected:
    // Must be declared before app: members are built in order, so the folder is there when the
    // app's options read its path, and destroyed in reverse, so the app is gone before the folder
    // is removed.
    AssetsDir assets;
    std::unique_ptr<HeadlessApp> app = std::make_unique<HeadlessApp>([this] {
        auto o = HeadlessApp::Options::Bare();
        o.assetsDir = assets.path();
        return o;
    }());
    GameObject* Root() { return app->uiRoot(); }
    ResourceStore& Res() { return app->engine().resources(); }
};

}  // namespace

TEST_F(WidgetTest, SpritesAreRegisteredAtHalfTheirPixelSize) {
    const auto& box = Res().Sprites("Textures/Box");
    ASSERT_EQ(box.count("red"), 1u);
    // The PNG is 40 x 20 pixels, drawn at 2x, so it counts as 20 x 10 units; the 10 x 60 one below
    // gives 5 x 30.
    EXPECT_FLOAT_EQ(box.at("red")->width, 20);
    EXPECT_FLOAT_EQ(box.at("red")->height, 10);
    // A folder that does not exist gives an empty set, not a failure.
    EXPECT_TRUE(Res().Sprites("Textures/Missing").empty());
    GameObject* go = GameObject::Create("s", Root());
    auto* s = go->AddComponent<SpriteWidget>();
    s->sprite = box.at("tall");
    s->MakePixelPerfect();
    EXPECT_FLOAT_EQ(s->width(), 5);
    EXPECT_FLOAT_EQ(s->height(), 30);
}

TEST_F(WidgetTest, FreelyResizingLabelsMeasureTheirTextAndPivotPlacesTheRect) {
    GameObject* go = GameObject::Create("l", Root());
    auto* l = go->AddComponent<Label>();
    l->font = Res().LoadFont("Fonts/Arial.ttf");
    l->SetFontSize(24);
    l->SetText("00:00:00");
    const float oneLine = l->height();
    EXPECT_GT(l->width(), 60);
    EXPECT_GT(oneLine, 20);
    l->SetText("One Suits\n42%");
    // The line break alone doubles the height, with no extra space between the lines.
    EXPECT_NEAR(l->height(), 2 * oneLine, 0.01);
    l->pivot = Pivot::Left;
    // With a left pivot the text starts at the object's position and runs to the right, and the
    // alignment follows the pivot without being set.
    EXPECT_FLOAT_EQ(l->LocalRect().left, 0);
    EXPECT_EQ(l->EffectiveAlignment(), Label::Alignment::Left);
}

TEST_F(WidgetTest, DrawOrderIsPanelsBySortingQueueDepthThenWidgetsByDepthThenCreation) {
    GameObject* back = GameObject::Create("back", Root());
    back->AddComponent<Panel>()->startingRenderQueue = 1000;
    GameObject* front = GameObject::Create("front", Root());
    front->AddComponent<Panel>()->startingRenderQueue = 4000;
    GameObject* pop = GameObject::Create("pop", Root());
    auto* popPanel = pop->AddComponent<Panel>();
    popPanel->startingRenderQueue = 6000;
    GameObject* tip = GameObject::Create("tip", Root());
    auto* tipPanel = tip->AddComponent<Panel>();
    tipPanel->startingRenderQueue = 4000;
    // The sorting order is compared before the queue, so this panel comes after pop although its
    // queue, 4000, is below 6000.
    tipPanel->sortingOrder = 2;
    auto add = [&](const char* name, GameObject* parent, int depth) {
        auto* w = GameObject::Create(name, parent)->AddComponent<SpriteWidget>();
        w->depth = depth;
        return w;
    };
    // Added almost in reverse of the expected order, so creation order alone cannot pass. Only
    // backLow and backLow2, equal in depth, are drawn in the order they were made.
    add("tipW", tip, 0);
    add("popW", pop, 0);
    add("frontW", front, 0);
    // Depth 500 does not lift it over frontW at depth 0: depths are compared only between widgets
    // of the same panel.
    add("rootW", Root(), 500);  // the base panel starts at 3000
    add("backHigh", back, 50);
    add("backLow", back, 5);
    add("backLow2", back, 5);
    std::vector<std::string> order;
    for (Widget* w : CollectWidgets(app->engine()))
        order.push_back(w->gameObject()->name);
    EXPECT_EQ(order, (std::vector<std::string>{"backLow", "backLow2", "backHigh", "rootW", "frontW",
                                               "popW", "tipW"}));
}

TEST_F(WidgetTest, AnchoredWidgetsFollowTheBasePanelWhenTheWindowResizes) {
    auto* base = Root()->GetComponent<Panel>();
    GameObject* go = GameObject::Create("mask", Root());
    auto* w = go->AddComponent<SpriteWidget>();
    w->SetSize(10, 10);
    auto* a = go->AddComponent<Anchor>();
    a->SetStretch(Root());
    // Checked with no frame run in between: SetStretch fits the widget to the base panel at once,
    // in place of its 10 x 10.
    EXPECT_FLOAT_EQ(w->width(), 800);
    EXPECT_FLOAT_EQ(w->height(), 450);
    app->engine().SetScreenSize(1280, 800);
    base->SetRect(0, 0, 800, static_cast<float>(UIRoot::DesignHeight()));
    app->RunFrames(2);
    // At 1280 x 800 the design height is 800 * 800 / 1280 = 500, and the anchor has followed by
    // itself during the frames.
    EXPECT_FLOAT_EQ(w->height(), 500);
    EXPECT_FLOAT_EQ(go->localPosition.y, 0);
}

// A bar inset from the screen's edges keeps its insets on every side at every size.
TEST_F(WidgetTest, AnAnchorKeepsEachSidesInsetAsTheScreenChanges) {
    auto* base = Root()->GetComponent<Panel>();
    GameObject* go = GameObject::Create("bar", Root());
    auto* w = go->AddComponent<SpriteWidget>();
    auto* a = go->AddComponent<Anchor>();
    a->target.Reset(Root());
    // Each side is a fraction of the way across the target and an offset in units: left is -400 +
    // 0 * 800 + 10 = -390, and bottom is -225 + 0.5 * 450 + 5 = 5.
    a->left = {0, 10};
    a->right = {1, -30};
    a->bottom = {0.5f, 5};
    a->top = {1, -20};
    a->Apply();
    // 800 x 450: left -390, right 370, bottom 5, top 205.
    EXPECT_FLOAT_EQ(w->width(), 760);
    EXPECT_FLOAT_EQ(w->height(), 200);
    // The widget is placed by its centre: (-390 + 370) / 2 = -10 across and (5 + 205) / 2 = 105
    // up.
    EXPECT_FLOAT_EQ(go->localPosition.x, -10);
    EXPECT_FLOAT_EQ(go->localPosition.y, 105);
    app->engine().SetScreenSize(1280, 800);
    base->SetRect(0, 0, 800, static_cast<float>(UIRoot::DesignHeight()));
    app->RunFrames(2);
    // 800 x 500: bottom 5, top 230.
    EXPECT_FLOAT_EQ(w->height(), 225);
    // The bottom hangs on the middle of the screen and stays at 5, while the top moves up by 25,
    // so the centre rises by half of that.
    EXPECT_FLOAT_EQ(go->localPosition.y, 117.5f);
}

TEST_F(WidgetTest, DesignHeightIsAnIntegerDivision) {
    struct Case {
        int w, h, design;
    };
    // The height is 800 * h / w with the fraction dropped: 800 * 1080 / 2560 = 337.5 gives 337.
    for (Case c :
         {Case{1280, 720, 450}, Case{1280, 800, 500}, Case{2560, 1080, 337}, Case{800, 480, 480}}) {
        app->engine().SetScreenSize(c.w, c.h);
        EXPECT_EQ(UIRoot::DesignHeight(), c.design) << c.w << "x" << c.h;
    }
    // The last case left the screen at 800 x 480, so the size is set back before a pixel is
    // converted. Pixel (1280, 0), the top right corner, is (400, 225) from the centre with y
    // upwards.
    app->engine().SetScreenSize(1280, 720);
    const Vec2 p = UIRoot::ScreenToDesign({1280, 0});
    EXPECT_FLOAT_EQ(p.x, 400);
    EXPECT_FLOAT_EQ(p.y, 225);
}

TEST_F(WidgetTest, ScrollViewDragsWithMomentumAndSpringsBackInsideThePanel) {
    GameObject* sv = GameObject::Create("scroll", Root());
    auto* panel = sv->AddComponent<Panel>();
    panel->clipping = Panel::Clipping::SoftClip;
    panel->clipSize = {200, 100};
    auto* view = sv->AddComponent<ScrollView>();
    GameObject* content = GameObject::Create("content", sv);
    auto* w = content->AddComponent<SpriteWidget>();
    w->pivot = Pivot::Top;
    w->SetSize(200, 400);
    // The clip is 100 high around the centre, so its top is at 50, and the top pivot puts the
    // content's upper edge there. The content is 400 high, which leaves 300 to scroll.
    content->localPosition = {0, 50, 0};  // top aligned with the clip
    app->RunFrames(1);
    view->Press(true);
    view->Drag({0, -20});  // finger up 20 px: content moves up
    view->Drag({0, -20});
    view->Press(false);
    const float afterDrag = sv->localPosition.y;
    // Drags come in pixels with y downwards, so two of -20 move the view up by 40 * 800 / 1280 =
    // 25 units.
    EXPECT_NEAR(afterDrag, 40 * 800.f / 1280, 1e-3);
    app->RunFrames(5);
    EXPECT_GT(sv->localPosition.y, afterDrag) << "momentum carries on";
    app->RunSeconds(3);
    const float settled = sv->localPosition.y;
    // Pulling the top down past the clip springs it back to the top.
    view->Press(true);
    // 400 pixels down are 250 units; after the release the view must come to rest at 0, where the
    // content's top meets the clip's.
    view->Drag({0, 400});
    view->Press(false);
    app->RunSeconds(3);
    EXPECT_NEAR(sv->localPosition.y, 0, 0.5);
    EXPECT_GT(settled, 0);
}

// The packed index is read where it enters: a line it cannot read, or a sprite whose record
// does not fit it, is logged and that sprite is drawn from its own file; so is a sprite
// whose sheet cannot be read.
TEST(PackedIndex, BadRecordsAndAMissingSheetLeaveSpritesToTheirOwnFiles) {
    AssetsDir assets;
    const fs::path packed = fs::path(assets.path()) / "Packed";
    fs::create_directories(packed);
    // The stream is a temporary, closed at the end of this statement, so the whole index is on
    // disk before the app is built and reads it. The box/red record has the PNG's true size, 40 x
    // 20, while Box/tall claims 99 rows for a picture of 60.
    std::ofstream(packed / "index.txt") << "# test\n"
                                        << "sheet\tgone.png\t64\t64\n"
                                        << "sprite\tBox/red\tgone.png\t2\t2\t0\t0\t40\t20\t1\n"
                                        << "sprite\tBox/tall\tgone.png\t2\t2\t0\t0\t10\t99\t1\n"
                                        << "sprite\tBox/x\tgone.png\tnot numbers\n";
    auto o = HeadlessApp::Options::Bare();
    o.assetsDir = assets.path();
    HeadlessApp app(o);
    const auto& box = app.engine().resources().Sprites("Textures/Box");
    const SpriteAsset* red = box.at("red");
    const SpriteAsset* tall = box.at("tall");
    // The sheet's file does not exist, yet the sprite keeps its record: the index is checked for
    // whether the box fits, and the missing picture only matters when the sprite is drawn.
    ASSERT_NE(red->sheet, nullptr);
    EXPECT_EQ(red->sheetX, 2);
    EXPECT_EQ(tall->sheet, nullptr) << "a box taller than the sprite is refused";
    std::size_t errors = 0;
    for (const auto& line : app.LogLines(LogLevel::Error))
        errors += line.find("packed texture index") != std::string::npos;
    EXPECT_EQ(errors, 2u) << "the unreadable line and the misfit";

    GameObject* go = GameObject::Create("red", app.uiRoot());
    auto* w = go->AddComponent<SpriteWidget>();
    w->sprite = red;
    // Larger than the 800 x 450 screen, so the pixel read at the centre is sure to belong to this
    // sprite.
    w->SetSize(800, 480);
    SDL_Surface* s = app.backend().Draw().surface();
    Uint8 r = 0, g = 0, b = 0;
    PixelRgb(s, s->w / 2, s->h / 2, r, g, b);
    EXPECT_EQ(r, 255) << "drawn from its own file although its sheet is missing";
    EXPECT_EQ(g, 0);
}
