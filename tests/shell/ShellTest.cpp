/*
 * Drives the shell around the game (root object, layers, sound, saving, pop-ups, pages, back key,
 * resources and buttons) through a headless app and reads the results back. Each test builds a
 * RootApp, whose first frame has already run, then acts on GameRoot, a pop-up, a page or a button
 * and checks the state that follows. What was saved is read from the preference file through a
 * second store, so those checks cover what reached the disk and not what the singletons hold.
 * CommonSetting and PlayerData are singletons, so tests set the values they need after the app is
 * built. Time passes only when a test runs frames or seconds or makes a gesture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/CommonSetting.h"
#include "data/PlayerData.h"
#include "data/Security.h"
#include "data/SerializerHelper.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Layers.h"
#include "shell/AngleHelper.h"
#include "shell/BackKeyManager.h"
#include "shell/BezierHelper.h"
#include "shell/ButtonEle.h"
#include "shell/Config.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/PageBase.h"
#include "shell/Pop.h"
#include "shell/Res.h"
#include "shell/ScreenSingleton.h"
#include "support/HeadlessApp.h"

using engine::LayerMask;

namespace {

// The app up to its first frame, with the first screen replaced by a recorder, so these
// tests see the root alone whatever screens the game shows.
class RootApp {
  public:
    // The hook goes in once the scene exists and before the first frame, in which the root asks
    // for its first screen. It captures this, so a RootApp has to stay where it was built.
    explicit RootApp(HeadlessApp::Options o = {}) : app(o) {
        GameRoot::hooks().showFirstScreen = [this](bool first) { shown.push_back(first); };
        app.RunFrames(1);
    }
    HeadlessApp app;
    std::vector<bool> shown;
};

unsigned Mask() {
    return GameRoot::Instance()->TheUICamera->eventReceiverMask;
}
unsigned Bit(const char* layer) {
    return LayerMask::Bit(LayerMask::NameToLayer(layer));
}

// Opens its own store on the app's file, decrypts the text under the key and rebuilds the record.
// Null means the text could not be decrypted; the tests dereference the result at once, so the
// record must have been written before they ask.
template <class T>
std::unique_ptr<T> StoredRecord(const std::string& dataDir, const char* key) {
    engine::PrefStore store(dataDir + "/prefs.sqlite3");
    auto plain = Security::Decrypt(store.GetString(key));
    if (!plain) return nullptr;
    return SerializerHelper::Deserialize<T>(*plain);
}

// Counts the calls to Close before passing them on. Close is virtual, so the count includes the
// calls Pop makes itself, such as when another pop-up opens with auto-close.
class TestPop : public Pop {
  public:
    int closes = 0;
    void Close() override {
        ++closes;
        Pop::Close();
    }
};

// The pop-up is initialized while active and then switched off, so a test starts with it closed
// and Show is what puts it on the stack.
TestPop* MakePop(const char* name) {
    auto* go = Extension::AddGo(GameRoot::Instance()->gameObject(), name, "POP");
    auto* p = go->AddComponent<TestPop>();
    p->Initialize();
    go->SetActive(false);
    return p;
}

}  // namespace

TEST(GameRootStartup, FirstLaunchShowsTheFirstLaunchScreenAndTheNextOneDoesNot) {
    const std::string dir = MakeTempDir();
    HeadlessApp::Options o;
    // A folder named by the test is not removed by the app, which lets two apps run on it in turn;
    // the test deletes it at the end.
    o.dataDir = dir;
    {
        RootApp first(o);
        EXPECT_EQ(first.shown, std::vector<bool>{true});
        EXPECT_EQ(CommonSetting::Instance().LaunchCount, 1);
        EXPECT_EQ(GameRoot::Instance()->CurLayer(), "UI");
        EXPECT_EQ(Mask(), Bit("UI"));
        // Quitting runs the save, and the end of the scope destroys this engine before the second
        // one opens the same folder. The count of 2 below depends on the 1 having been stored
        // here.
        first.app.Quit();
    }
    RootApp second(o);
    EXPECT_EQ(second.shown, std::vector<bool>{false});
    EXPECT_EQ(CommonSetting::Instance().LaunchCount, 2);
    std::filesystem::remove_all(dir);
}

TEST(GameRootStartup, ImportedPlayCountsMakeAReturningPlayer) {
    const std::string dir = MakeTempDir();
    // The old file has to be in the data folder before the app starts, because the import has
    // happened by the end of the first frame.
    std::ofstream(dir + "/old.UserDefault.xml")
        << "<is_show_help>false</is_show_help>\n<onesuit_game_states_played>3</"
           "onesuit_game_states_played>\n";
    HeadlessApp::Options o;
    o.dataDir = dir;
    {
        RootApp app(o);
        EXPECT_EQ(app.shown, std::vector<bool>{false});
        // The same count as a real second launch gives, which is why the first-launch screen is
        // skipped although this folder has no earlier run of its own.
        EXPECT_EQ(CommonSetting::Instance().LaunchCount, 2);
        EXPECT_TRUE(PlayerData::Instance().NotFirstGame);
        EXPECT_EQ(PlayerData::Instance().OnePairPlayCounts, 3);
    }
    std::filesystem::remove_all(dir);
}

TEST(GameRootStartup, BasePanelAndCalcWidthFollowTheScreen) {
    struct Case {
        int w, h;
        float design;
    };
    // The design width stays 800 and the height is 800 * h / w: 720 / 1280 gives 450 and 800 /
    // 1280 gives 500. For 2560 by 1080 the result is 337.5, and the expected 337 shows that the
    // fraction is dropped.
    for (Case c : {Case{1280, 720, 450}, Case{1280, 800, 500}, Case{2560, 1080, 337}}) {
        HeadlessApp::Options o;
        o.width = c.w;
        o.height = c.h;
        RootApp app(o);
        EXPECT_FLOAT_EQ(GameRoot::Instance()->BasePanel->LocalRect().height(), c.design);
        EXPECT_FLOAT_EQ(GameRoot::Instance()->BasePanel->LocalRect().width(), 800);
        EXPECT_FLOAT_EQ(Config::CalcWidth(), c.design);
    }
}

// The design height follows the window, so that every screen can lay itself out again.
TEST(GameRootStartup, WindowResizeRefreshesThePanelAndCalcWidth) {
    RootApp app;
    EXPECT_FLOAT_EQ(Config::CalcWidth(), 450);
    app.app.engine().SetScreenSize(1280, 800);
    // One frame is enough for the root to notice the new size and lay the panel out again.
    app.app.RunFrames(1);
    EXPECT_FLOAT_EQ(GameRoot::Instance()->BasePanel->LocalRect().height(), 500);
    EXPECT_FLOAT_EQ(Config::CalcWidth(), 500);
    // This one is in window pixels, whereas the panel height of 500 is in design units (800 * 800
    // / 1280).
    EXPECT_FLOAT_EQ(GameRoot::Instance()->OriginHeigh, 800);
}

TEST(GameRootSave, TheFilterWritesOnlyTheNamedRecordsAndAlwaysFlushes) {
    RootApp app;
    const std::string dir = app.app.dataDir();
    PlayerData::Instance().Coins = 4321;
    CommonSetting::Instance().WinCount = 2;
    GameRoot::Instance()->DataSave("CommonSetting");
    EXPECT_EQ(StoredRecord<CommonSetting>(dir, "CommonSetting")->WinCount, 2);
    // Coins changed before the filtered save, so an old value in the file proves that PlayerData
    // was left out. The record itself must already exist from startup.
    EXPECT_NE(StoredRecord<PlayerData>(dir, "PlayerData")->Coins, 4321);
    GameRoot::Instance()->DataSave("");
    EXPECT_EQ(StoredRecord<PlayerData>(dir, "PlayerData")->Coins, 4321);
}

TEST(GameRootSave, PausingSavesAndResumingDoesNot) {
    RootApp app;
    const std::string dir = app.app.dataDir();
    PlayerData::Instance().Coins = 77;
    // Resume also steps a frame, so a save on resuming would show up in the file by the next
    // check.
    app.app.Resume();
    EXPECT_NE(StoredRecord<PlayerData>(dir, "PlayerData")->Coins, 77);
    app.app.Pause();
    EXPECT_EQ(StoredRecord<PlayerData>(dir, "PlayerData")->Coins, 77);
    PlayerData::Instance().Coins = 78;
    // Quitting saves as well, without a pause before it; 78 is set after the last save so that
    // only this one can store it.
    app.app.Quit();
    EXPECT_EQ(StoredRecord<PlayerData>(dir, "PlayerData")->Coins, 78);
}

TEST(GameRootLayers, BusyBlocksEveryTouchForAFifthOfASecondThenRestores) {
    RootApp app;
    GameRoot* root = GameRoot::Instance();
    root->SetCurLayer(GameRoot::POP);
    // BUSY changes the camera's mask but not the current layer. CurLayer still says POP, and that
    // is the layer the mask returns to when the timer runs out.
    root->SetCurLayer(GameRoot::BUSY);
    EXPECT_EQ(Mask(), Bit("BUSY"));
    EXPECT_EQ(root->CurLayer(), "POP");
    // Twelve frames of 1/60 s make 0.2 s, and the thirteenth takes the timer past its end.
    app.app.RunFrames(12);  // 0.2 s: still busy until the timer goes below zero
    EXPECT_EQ(Mask(), Bit("BUSY"));
    app.app.RunFrames(1);
    EXPECT_EQ(Mask(), Bit("POP"));
    root->SetCurLayer(GameRoot::UI);
    // RESET is no layer of its own: the mask stays on UI, the last real layer set.
    root->SetCurLayer(GameRoot::RESET);
    EXPECT_EQ(Mask(), Bit("UI"));
}

TEST(GameRootSound, OneShotsNeedTheSoundSettingAndAKnownClip) {
    RootApp app;
    app.app.ClearSounds();
    CommonSetting::Instance().IsSound = true;
    GameRoot::Instance()->PlayOneShot("select");
    // An unknown clip name is ignored without an error, so it adds nothing to the list checked
    // below.
    GameRoot::Instance()->PlayOneShot("no such clip");
    CommonSetting::Instance().IsSound = false;
    GameRoot::Instance()->PlayOneShot("put");
    EXPECT_EQ(app.app.Sounds(), std::vector<std::string>{"select"});
}

TEST(GameRootSound, MusicFollowsItsSettingAndTheTimerPlaysOnlyWithMusicOn) {
    RootApp app;
    GameRoot* root = GameRoot::Instance();
    EXPECT_TRUE(root->AudioManager->isPlaying());
    EXPECT_TRUE(root->AudioManager->loop);
    app.app.ClearSounds();
    // Sound effects are switched off to show that the timed clip depends on the music setting
    // alone.
    CommonSetting::Instance().IsSound = false;
    // Just over ten seconds, long enough for the timer to fire once and too short for a second
    // time. Either of the two clips may be picked, so both are accepted.
    app.app.RunSeconds(10.1);
    ASSERT_EQ(app.app.Sounds().size(), 1u);
    EXPECT_TRUE(app.app.Sounds()[0] == "background_1" || app.app.Sounds()[0] == "deal_one");
    CommonSetting::Instance().IsMusic = false;
    // PlayMusic reads the setting again, and with music off it leaves the source stopped.
    root->PlayMusic();
    EXPECT_FALSE(root->AudioManager->isPlaying());
    app.app.ClearSounds();
    app.app.RunSeconds(10.1);
    EXPECT_TRUE(app.app.Sounds().empty());
}

TEST(PopStack, StackedPopUpsGetRisingDrawOrderAndTheLayerFollowsTheStack) {
    RootApp app;
    TestPop* a = MakePop("A");
    TestPop* b = MakePop("B");
    a->Show(false);
    b->Show(false);
    // Each open pop-up adds 10 to both values: the first gets queue 6000 and depth 10, the second
    // 6010 and 20. The later one is therefore drawn above the earlier.
    EXPECT_EQ(a->Panel->startingRenderQueue, 6000);
    EXPECT_EQ(a->Panel->depth, 10);
    EXPECT_EQ(b->Panel->startingRenderQueue, 6010);
    EXPECT_EQ(b->Panel->depth, 20);
    EXPECT_EQ(GameRoot::Instance()->CurPop, b);
    EXPECT_EQ(Mask(), Bit("POP"));
    // Closing the top hands CurPop back to the one below, and the layer stays POP until the last
    // pop-up has gone.
    b->Close();
    EXPECT_EQ(GameRoot::Instance()->CurPop, a);
    EXPECT_EQ(GameRoot::Instance()->CurLayer(), "POP");
    a->Close();
    EXPECT_EQ(GameRoot::Instance()->CurPop, nullptr);
    EXPECT_EQ(GameRoot::Instance()->CurLayer(), "UI");
    a->Close();  // not open: still recomputes, no crash
    EXPECT_EQ(GameRoot::Instance()->CurLayer(), "UI");
}

TEST(PopStack, AutoCloseClosesTheOpenOnesAndReshowingTheTopKeepsItsOrder) {
    RootApp app;
    TestPop* a = MakePop("A");
    TestPop* b = MakePop("B");
    a->Show(false);
    // With true, Show closes what is open before it places the new pop-up. The stack is empty by
    // then, so b gets the base queue of 6000 and not 6010.
    b->Show(true);
    EXPECT_EQ(a->closes, 1);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(b->Panel->startingRenderQueue, 6000);
    EXPECT_EQ(Pop::PopList(), std::vector<Pop*>{b});
    a->Show(false);
    // Showing the pop-up that is already on top neither lists it twice nor raises it: it keeps
    // 6010 and does not move to 6020.
    a->Show(false);
    EXPECT_EQ(a->Panel->startingRenderQueue, 6010);
    EXPECT_EQ(Pop::PopList(), (std::vector<Pop*>{b, a}));
}

TEST(PopStack, TheBackKeyClosesOnlyTheTopPopUpOncePerPress) {
    RootApp app;
    TestPop* a = MakePop("A");
    TestPop* b = MakePop("B");
    a->Show(false);
    b->Show(false);
    // The press must reach b alone. If it also went to the pop-up uncovered by the close,
    // a->closes would be 1 here.
    app.app.Back();
    EXPECT_EQ(b->closes, 1);
    EXPECT_EQ(a->closes, 0);
    app.app.Back();
    EXPECT_EQ(a->closes, 1);
}

TEST(PopStack, CloseRunsAndClearsTheCloseDelegate) {
    RootApp app;
    TestPop* a = MakePop("A");
    a->Show();
    int runs = 0;
    a->DoCloseDelegate = [&] { ++runs; };
    a->Close();
    // The second round sets no delegate, so a count still at 1 shows that the first Close dropped
    // the old one after running it.
    a->Show();
    a->Close();
    EXPECT_EQ(runs, 1);
}

namespace {
// The caller supplies the slot that remembers the page, so this one class can stand for two
// separate pages in the same test.
class TestPage : public PageBase {
  public:
    static TestPage* Instance(engine::ObjRef<TestPage>& slot, const char* name) {
        return ScreenSingleton(slot, name, "UI");
    }
};
}  // namespace

TEST(Pages, ShowingAPageHidesTheCurrentOneAndParksItOffScreen) {
    RootApp app;
    engine::ObjRef<TestPage> s1, s2;
    TestPage* one = TestPage::Instance(s1, "One");
    TestPage* two = TestPage::Instance(s2, "Two");
    EXPECT_EQ(one->gameObject()->layer, LayerMask::NameToLayer("UI"));
    one->Show(true);
    two->Show(true);
    EXPECT_EQ(PageBase::CurPage(), two);
    EXPECT_FALSE(one->IsActive());
    // Hidden pages are parked at x = 1600, twice the design width of 800, as well as being
    // switched off.
    EXPECT_FLOAT_EQ(one->gameObject()->localPosition.x, 1600);
    two->gameObject()->localPosition.x = 5;
    // Showing the page that is already current must not hide it; it only brings it back to x = 0.
    two->Show(true);
    EXPECT_EQ(PageBase::CurPage(), two);
    EXPECT_FLOAT_EQ(two->gameObject()->localPosition.x, 0);
}

// A handler returns true to let the key go on to the one below and false to keep it. The stack
// also carries a time scale for the handler that asked for one.
TEST(BackKeyStack, HandlersRunTopDownWhileTheyLetTheKeyPass) {
    RootApp app;
    auto* mgr = Extension::AddGo(GameRoot::Instance()->gameObject(), "BackKeys")
                    ->AddComponent<BackKeyManager>();
    std::vector<std::string> calls;
    // Registering without a key makes the manager invent one and return it, which is the name the
    // handler later receives.
    EXPECT_EQ(mgr->ReceiveDelegateArgsFunc("",
                                           [&](const std::string& k) {
                                               calls.push_back(k);
                                               return true;
                                           }),
              "DefaultName0");
    mgr->ReceiveDelegateArgsFunc(
        "top",
        [&](const std::string& k) {
            calls.push_back(k);
            return false;
        },
        false, 0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    // The refused call returns an empty string and leaves the stack at two entries, so the first
    // handler for that key stays in place.
    EXPECT_EQ(mgr->ReceiveDelegateArgsFunc("top", nullptr), "") << "a taken key is refused";
    EXPECT_EQ(mgr->Stack.size(), 2u);
    app.app.Back();
    EXPECT_EQ(calls, std::vector<std::string>{"top"});
    // Removing the handler restores the normal time scale and uncovers DefaultName0, which gets
    // the next press.
    mgr->RescindDelegate("top");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    app.app.Back();
    EXPECT_EQ(calls, (std::vector<std::string>{"top", "DefaultName0"}));
}

TEST(Resources, DirectoryKeysNameTheirFoldersAndMissingNamesAreNull) {
    RootApp app;
    EXPECT_NE(Res::SpriteGet("SelectSuitsScreen", "Spade"), nullptr);
    EXPECT_NE(Res::SpriteGet("RateScreen", "bg_rate"), nullptr);
    // The lookup goes by directory key, so an unknown or empty key gives null even when the sprite
    // name exists under another key.
    EXPECT_EQ(Res::SpriteGet("RatePop", "bg_rate"), nullptr);
    EXPECT_EQ(Res::SpriteGet("", "bg_rate"), nullptr);
    EXPECT_EQ(Res::SpriteGet("GameScreen", ""), nullptr);
    EXPECT_EQ(Res::SpriteGet("GameScreen", "bg_green", true),
              Res::SpriteGet("GameScreen", "bg_green"));
    EXPECT_EQ(Res::WordsGet("Home", "title"), "");
    EXPECT_EQ(Res::WordsCultureSuffixGet(), "_en");
    for (const char* clip : {"background", "background_1", "deal_one", "button_click", "select",
                             "put", "move", "hint", "undo", "collect", "win", "lost"})
        EXPECT_EQ(Res::AudioClips().count(clip), 1u) << clip;
    EXPECT_NE(Res::Arial(), nullptr);
}

namespace {
// The app is a member, so it is running before a test makes its button, and the two counters start
// at zero for each test.
class ButtonTest : public ::testing::Test {
  protected:
    RootApp app;
    // Places the button at the design origin, so a press at (0, 0) hits it. Sounds are cleared
    // last, leaving only those made by the test's own gestures.
    ButtonEle* MakeButton(engine::Color press = engine::Color::Clear(), bool autoEffect = false) {
        auto* go = Extension::AddGo(GameRoot::Instance()->gameObject(), "btn", "UI");
        auto* b = go->AddComponent<ButtonEle>();
        b->Initialize(5, {0, 0}, Res::SpriteGet("PauseScreen", "btn_resume"),
                      Res::SpriteGet("PauseScreen", "btn_resume_on"), "", autoEffect, press);
        b->OnRelease = [this](engine::GameObject*) { ++releases; };
        b->OnDragOut = [this] { ++dragOuts; };
        app.app.ClearSounds();
        return b;
    }
    int releases = 0, dragOuts = 0;
};
}  // namespace

TEST_F(ButtonTest, PressShowsThePressedStateAndReleaseActsOnce) {
    CommonSetting::Instance().IsSound = true;
    ButtonEle* b = MakeButton(engine::Color(0.8f, 0.8f, 0.8f, 1), true);
    app.app.Press(0, 0);
    EXPECT_EQ(b->_backSprite->sprite, Res::SpriteGet("PauseScreen", "btn_resume_on"));
    EXPECT_EQ(b->_backSprite->color, engine::Color(0.8f, 0.8f, 0.8f, 1));
    EXPECT_FLOAT_EQ(b->_buttonGo->localScale.x, 0.86f);
    app.app.Release(0, 0);
    // Release has to undo all three signs of the press: the sprite, the tint and the scale of
    // 0.86.
    EXPECT_EQ(b->_backSprite->sprite, Res::SpriteGet("PauseScreen", "btn_resume"));
    EXPECT_EQ(b->_backSprite->color, engine::Color::White());
    EXPECT_FLOAT_EQ(b->_buttonGo->localScale.x, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(app.app.Sounds(), std::vector<std::string>{"button_click"});
}

TEST_F(ButtonTest, DraggingOutCancelsTheReleaseEvenWhenTheFingerComesBack) {
    MakeButton();
    app.app.Press(0, 0);
    app.app.Move(60, 0);
    // Two moves, yet OnDragOut runs once: leaving the button is reported as one event, not per
    // move.
    app.app.Move(300, 0);
    EXPECT_EQ(dragOuts, 1);
    // Coming back over the button does not undo the cancel, so the release that follows is not
    // counted.
    app.app.Move(0, 0);
    app.app.Release(0, 0);
    EXPECT_EQ(releases, 0);
    app.app.Tap(0, 0);
    EXPECT_EQ(releases, 1) << "the next press clears the cancel";
}

TEST_F(ButtonTest, SoundOffOrSoundSwitchedOffIsSilentAndDisabledButtonsDoNothing) {
    CommonSetting::Instance().IsSound = false;
    ButtonEle* b = MakeButton();
    app.app.Tap(0, 0);
    EXPECT_TRUE(app.app.Sounds().empty());
    CommonSetting::Instance().IsSound = true;
    b->IsPlaySound = false;
    app.app.Tap(0, 0);
    EXPECT_TRUE(app.app.Sounds().empty());
    b->SetEnabled(false);
    app.app.Tap(0, 0);
    // The two silent taps still act and make 2; the tap on the disabled button adds nothing.
    EXPECT_EQ(releases, 2);
}

TEST(ExtensionHelpers, LabelDefaultsColoursAndCurves) {
    RootApp app;
    auto* l = Extension::AddTTLabel(GameRoot::Instance()->gameObject(), "label", Res::Arial(),
                                    23.6f, {5, 6});
    EXPECT_EQ(l->depth, 100);
    // The size of 23.6 is rounded to the nearest whole number, not cut to 23.
    EXPECT_EQ(l->fontSize(), 24);
    EXPECT_EQ(l->overflow(), engine::Label::Overflow::ResizeFreely);
    EXPECT_EQ(l->alignment, engine::Label::Alignment::Automatic);
    EXPECT_EQ(l->pivot, engine::Pivot::Center);
    EXPECT_EQ(l->gameObject()->tag, "Game");
    const engine::Color c = Extension::ParseColor("ff8000aa");
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_NEAR(c.g, 128 / 255.f, 1e-6);
    EXPECT_FLOAT_EQ(c.b, 0);
    // The last two digits, aa, would give an alpha of about 0.67; they are ignored and the colour
    // is opaque.
    EXPECT_FLOAT_EQ(c.a, 1);
    // At t = 0.5 the three points weigh 0.25, 0.5 and 0.25, so x = 0.5 * 10 + 0.25 * 20 = 10 and y
    // = 0.5 * 10 = 5. That is the top of the arch, hence the slope of 0.
    const engine::Vec2 mid = BezierHelper::Bezier({{0, 0}, {10, 10}, {20, 0}}, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 10);
    EXPECT_FLOAT_EQ(mid.y, 5);
    EXPECT_NEAR(BezierHelper::BezierSlope({{0, 0}, {10, 10}, {20, 0}}, 0.5f), 0, 1e-6);
    // Angle returns degrees, whereas DeltaXYFromAngle below takes radians.
    EXPECT_FLOAT_EQ(BezierHelper::Angle({0, 1}), 90);
    EXPECT_NEAR(AngleHelper::DeltaXYFromAngle(2, 3.14159265358979 / 2).Y, 2, 1e-9);
    EXPECT_DOUBLE_EQ(Extension::ToUnixTimestamp(std::chrono::system_clock::time_point{} +
                                                std::chrono::seconds(90)),
                     90);
}

TEST(ExtensionHelpers, TouchAreasOnObjectsWithoutAWidgetAddOnlyTheCollider) {
    RootApp app;
    auto* go = Extension::AddGo(GameRoot::Instance()->gameObject(), "bare");
    auto* t = go->AddComponent<engine::EventTrigger>();
    // Without a widget there is nothing to return, so the result is null and the callback is not
    // attached, though the collider is still added.
    EXPECT_EQ(Extension::AddClickTrigger(t, [] {}), nullptr);
    EXPECT_NE(go->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(t->onClick.empty());
}
