// The phone's life cycle through the real window: SDL's system events are pushed as the
// phone sends them, and the records on disk are read back after each.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "data/Security.h"
#include "data/SerializerHelper.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/prefs/PlayerPrefs.h"
#include "screens/PausePop.h"
#include "shell/GameRoot.h"
#include "table/TableFixture.h"

namespace {

class WindowLifecycleTest : public TableTest {
  protected:
    void SetUp() override {
        launch_.dataDir = MakeTempDir();
        Open(launch_);
        std::string error;
        window_ = engine::SdlWindow::Open("lifecycle", 1280, 720, error);
        ASSERT_NE(window_, nullptr) << error;
    }
    void TearDown() override {
        window_.reset();
        TableTest::TearDown();
    }

    // Pushes `type` as SDL would and runs the frame that handles it; false once the
    // window would close.
    bool Send(Uint32 type, SDL_Keycode key = SDLK_UNKNOWN) {
        SDL_Event ev{};
        ev.type = type;
        if (type == SDL_KEYDOWN || type == SDL_KEYUP) ev.key.keysym.sym = key;
        EXPECT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
        const bool open = window_->PollEvents(app().engine());
        app().RunFrames(1);
        return open;
    }

    // The saved game as it is on disk, read by a store of its own.
    std::unique_ptr<GameData> Stored() {
        engine::PrefStore store(launch_.dataDir + "/prefs.sqlite3");
        const auto xml = Security::Decrypt(store.GetString("GameData"));
        if (!xml) return nullptr;
        return SerializerHelper::Deserialize<GameData>(*xml);
    }

    // A stock deal: a step the saved game must not lose.
    void DealARow() {
        page()->ClickCardBackToOpen(nullptr);
        Settle(1.5);
    }

    Launch launch_;
    std::unique_ptr<engine::SdlWindow> window_;
};

TEST_F(WindowLifecycleTest, BackgroundLowMemoryAndTerminationEachLeaveTheGameOnDisk) {
    StartGame(2);
    ASSERT_EQ(GameData::Instance().state, GameState::Playing);
    const auto before = Stored();
    EXPECT_TRUE(!before || !before->IsContinue);

    // Going to the background mid-game saves it for continuing.
    Send(SDL_APP_WILLENTERBACKGROUND);
    auto stored = Stored();
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->IsContinue);
    EXPECT_EQ(stored->steps, GameData::Instance().steps);
    EXPECT_EQ(stored->playMode, 2);
    // Further signs of leaving while in the background save nothing twice, and the way
    // back saves nothing (a resume is not a save).
    DealARow();
    const int dealt = GameData::Instance().steps;
    Send(SDL_WINDOWEVENT);  // no window event id: ignored
    Send(SDL_APP_DIDENTERBACKGROUND);
    Send(SDL_APP_WILLENTERFOREGROUND);
    Send(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_LT(Stored()->steps, dealt);
    // Back in the foreground, the next trip to the background saves again.
    Send(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_EQ(Stored()->steps, dealt);
    Send(SDL_APP_DIDENTERFOREGROUND);

    // Low memory: the system may end the app next, so the game is saved now.
    DealARow();
    ASSERT_GT(GameData::Instance().steps, dealt);
    Send(SDL_APP_LOWMEMORY);
    EXPECT_EQ(Stored()->steps, GameData::Instance().steps);

    // Android's back button is the back key: the game page pauses.
    Send(SDL_KEYDOWN, SDLK_AC_BACK);
    Send(SDL_KEYUP, SDLK_AC_BACK);
    ASSERT_NE(GameRoot::Instance()->CurPop, nullptr);
    EXPECT_EQ(GameRoot::Instance()->CurPop, PausePop::Instance());
    app().Back();

    // Termination after one more step: the window closes, nothing is lost.
    DealARow();
    const int last = GameData::Instance().steps;
    const int score = GameData::Instance().score;
    EXPECT_FALSE(Send(SDL_APP_TERMINATING));
    EXPECT_FALSE(Send(SDL_QUIT)) << "the quit that follows on Android changes nothing";
    stored = Stored();
    EXPECT_TRUE(stored->IsContinue);
    EXPECT_EQ(stored->steps, last);
    EXPECT_EQ(stored->score, score);

    // The next launch continues that game.
    window_.reset();
    Open(launch_);
    EXPECT_TRUE(GameData::Instance().IsContinue);
    EXPECT_EQ(GameData::Instance().steps, last);
}

}  // namespace
