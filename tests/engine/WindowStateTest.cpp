// The desktop window's remembered size and full-screen state: its stored text, a damaged
// value, and the window itself (SDL's dummy video driver) answering F11 and Alt+Enter and
// writing what changed to the preference store.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/platform/WindowState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

using engine::WindowState;

// Checks the remembered window state at three levels: its text form, its place in the preference
// store, and a real window that writes it. Parsing and formatting are tested as exact inverses.
// The store tests go through the engine fixture and restart the engine to prove what was kept. The
// window tests push SDL events or resize the window, call PollEvents to have them handled, and
// then read the window, the engine and the stored text. That order matters, because the
// expectations on size and mode are made after PollEvents has run.
TEST(WindowStateText, ReadsOnlyItsOwnFormWithASaneSize) {
    struct Case {
        const char* text;
        std::optional<WindowState> state;
    };
    // The size limits are tested on both sides: 64 and 16384 are accepted, 63 and 16385 refused.
    // The eleven-digit width does not fit in 32 bits and must be refused rather than wrap to some
    // plausible number.
    for (const Case& c : {
             Case{"1280x720 windowed", WindowState{1280, 720, false}},
             Case{"1600x900 fullscreen", WindowState{1600, 900, true}},
             Case{"64x16384 windowed", WindowState{64, 16384, false}},
             Case{"", std::nullopt},
             Case{"1280x720", std::nullopt},
             Case{"1280x720 windowed ", std::nullopt},
             Case{" 1280x720 windowed", std::nullopt},
             Case{"1280X720 windowed", std::nullopt},
             Case{"1280x720 Fullscreen", std::nullopt},
             Case{"-1280x720 windowed", std::nullopt},
             Case{"63x720 windowed", std::nullopt},
             Case{"1280x16385 windowed", std::nullopt},
             Case{"99999999999x720 windowed", std::nullopt},
             Case{"x720 windowed", std::nullopt},
             Case{"1280x windowed", std::nullopt},
         }) {
        EXPECT_EQ(engine::ParseWindowState(c.text), c.state) << '"' << c.text << '"';
        // An accepted text must format back to the same characters, so a state has one spelling
        // and a load followed by a store leaves the value as it was.
        if (c.state) {
            EXPECT_EQ(engine::FormatWindowState(*c.state), c.text);
        }
    }
}

class WindowStateStore : public EngineFixture {};

TEST_F(WindowStateStore, SurvivesARestartBesideTheRecordsWithoutTouchingThem) {
    auto& prefs = engine().prefs();
    prefs.SetString("CommonSetting", "scrambled settings");
    engine::StoreWindowState(prefs, {1500, 800, true});
    // Written out before StartEngine, so that the restarted engine has something to read back. The
    // checks below fetch the store through engine() again instead of using the earlier reference.
    ASSERT_TRUE(prefs.Flush());
    StartEngine();
    EXPECT_EQ(engine::LoadWindowState(engine().prefs(), {}), (WindowState{1500, 800, true}));
    EXPECT_EQ(engine().prefs().GetString("CommonSetting"), "scrambled settings");
    // Storing the window's state must not create a game record as a side effect.
    EXPECT_FALSE(engine().prefs().HasKey("GameData"));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(WindowStateStore, NothingStoredGivesTheDefaultsQuietlyADamagedValueLoudly) {
    const WindowState defaults{1024, 600, false};
    EXPECT_EQ(engine::LoadWindowState(engine().prefs(), defaults), defaults);
    EXPECT_TRUE(ErrorLines().empty());

    // The last character of the height is the letter O, not a zero, so the text looks right but
    // does not parse.
    engine().prefs().SetString(engine::kWindowStateKey, "1280x72O windowed");
    EXPECT_EQ(engine::LoadWindowState(engine().prefs(), defaults), defaults);
    // Error lines add up within the test: one after this value, two after the next.
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("1280x72O windowed"), std::string::npos) << ErrorLines()[0];

    // A crafted value reaches the log escaped and cut, not as a terminal's escape sequence
    // or a line of megabytes.
    engine().prefs().SetString(engine::kWindowStateKey,
                               "\x1b]0;owned\x07\x1b[2J" + std::string((4u << 20) - 64, 'x'));
    EXPECT_EQ(engine::LoadWindowState(engine().prefs(), defaults), defaults);
    ASSERT_EQ(ErrorLines().size(), 2u);
    const std::string line = ErrorLines()[1];
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line.substr(0, 300);
    EXPECT_NE(line.find("\\x1b]0;owned\\x07"), std::string::npos) << line.substr(0, 300);
    // The stored value is about 4 MiB, yet its log line stays under 400 characters. The failure
    // messages above print at most 300 characters for the same reason.
    EXPECT_LT(line.size(), 400u);
}

// A real SdlWindow on SDL's dummy video driver (set by the test environment).
class SdlWindowState : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string error;
        window_ = engine::SdlWindow::Open("Fennick Solitaire", 1280, 720, error);
        ASSERT_TRUE(window_) << error;
    }
    void TearDown() override {
        // The window goes before the fixture's engine, the reverse of SetUp.
        window_.reset();
        EngineFixture::TearDown();
    }
    static void PushKey(SDL_Keycode sym, Uint16 mod, bool repeat = false) {
        // The event starts zeroed and waits in SDL's queue; nothing happens to the window until a
        // test calls PollEvents.
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = sym;
        ev.key.keysym.mod = mod;
        ev.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&ev);
    }
    std::string Stored() { return engine().prefs().GetString(engine::kWindowStateKey, "<none>"); }

    std::unique_ptr<engine::SdlWindow> window_;
};

TEST_F(SdlWindowState, F11AndAltEnterToggleFullScreenOtherKeysDoNot) {
    window_->Restore({1000, 600, false}, false);
    window_->Show();
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        bool repeat;
        bool toggles;
    };
    // The cases run on one window and build on each other: the first three go windowed, full,
    // windowed, full, and the last four must leave it full.
    for (const Case& c :
         {Case{SDLK_F11, KMOD_NONE, false, true}, Case{SDLK_RETURN, KMOD_LALT, false, true},
          Case{SDLK_KP_ENTER, KMOD_RALT, false, true}, Case{SDLK_RETURN, KMOD_NONE, false, false},
          Case{SDLK_RETURN, KMOD_LCTRL, false, false}, Case{SDLK_F10, KMOD_NONE, false, false},
          Case{SDLK_F11, KMOD_NONE, true, false}}) {
        const bool before = window_->fullscreen();
        PushKey(c.sym, c.mod, c.repeat);
        window_->PollEvents(engine());
        // For two bools, != is exclusive or: a toggling key expects the opposite of before,
        // another key expects before itself.
        EXPECT_EQ(window_->fullscreen(), before != c.toggles)
            << SDL_GetKeyName(c.sym) << " mod " << c.mod << " repeat " << c.repeat;
    }
    EXPECT_FALSE(engine().KeyDown(engine::KeyCode::Escape));
}

TEST_F(SdlWindowState, KeysReachTheGameWithTheirModifiersOnceAPress) {
    window_->Show();
    PushKey(SDLK_z, KMOD_LCTRL);
    PushKey(SDLK_KP_7, KMOD_NUM);
    PushKey(SDLK_h, KMOD_NONE, /*repeat=*/true);  // a held key does not act again
    PushKey(SDLK_RETURN, KMOD_LALT);              // the window's own key
    window_->PollEvents(engine());
    engine().Step(1.0 / 60);
    // A chord is matched with its modifiers, so Ctrl+Z must not also count as a plain Z.
    EXPECT_TRUE(engine().KeyDown(engine::KeyChord{engine::KeyCode::Z, engine::Ctrl}));
    EXPECT_FALSE(engine().KeyDown(engine::KeyChord{engine::KeyCode::Z, engine::NoMods}));
    // The keypad's 7 arrives as the ordinary digit, with Num Lock set among its modifiers.
    EXPECT_TRUE(engine().KeyDown(engine::KeyCode::Digit7));
    EXPECT_FALSE(engine().KeyDown(engine::KeyCode::H));
    EXPECT_FALSE(engine().KeyDown(engine::KeyCode::Return));
}

TEST_F(SdlWindowState, FullScreenKeepsTheWindowedSizeAndEveryChangeReachesTheStore) {
    window_->Restore({1000, 600, false}, false);
    window_->Show();
    window_->PollEvents(engine());
    // No key or drag was needed: the restored size is in the store after the first poll.
    EXPECT_EQ(Stored(), "1000x600 windowed");

    PushKey(SDLK_F11, KMOD_NONE);
    window_->PollEvents(engine());
    ASSERT_TRUE(window_->fullscreen());
    EXPECT_EQ(Stored(), "1000x600 fullscreen") << "the display's size is not the window's";

    PushKey(SDLK_F11, KMOD_NONE);
    window_->PollEvents(engine());
    EXPECT_EQ(Stored(), "1000x600 windowed");

    // The player drags the window's edge.
    SDL_SetWindowSize(window_->handle(), 1100, 700);
    window_->PollEvents(engine());
    EXPECT_EQ(Stored(), "1100x700 windowed");
    EXPECT_EQ(engine().screenWidth(), 1100) << "the layout follows the window";

    ASSERT_TRUE(engine().prefs().Flush());
    StartEngine();
    EXPECT_EQ(engine::LoadWindowState(engine().prefs(), {}), (WindowState{1100, 700, false}));
}

TEST_F(SdlWindowState, RestoreKeepsTheMinimumAndFitsARememberedSizeToTheDisplay) {
    // The bounds are asked from SDL, so the test does not depend on the size of the driver's
    // display.
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    window_->Restore({usable.w + 500, usable.h + 500, false}, true);
    EXPECT_EQ(window_->State(), (WindowState{usable.w, usable.h, false}));
    window_->Restore({100, 100, false}, true);
    EXPECT_EQ(window_->State(),
              (WindowState{engine::SdlWindow::kMinWidth, engine::SdlWindow::kMinHeight, false}));
    // A full-screen state restored with false keeps its windowed size, even 10 pixels wider than
    // the display.
    window_->Restore({usable.w + 10, 700, true}, false);
    EXPECT_EQ(window_->State(), (WindowState{usable.w + 10, 700, true}));
}

TEST_F(SdlWindowState, TakesItsIconFromTheAssetsAndSurvivesAMissingOne) {
    EXPECT_TRUE(window_->SetIcon(std::string(FENNICK_ASSETS_DIR) + "/Icons/128.png"));
    EXPECT_FALSE(window_->SetIcon(dataDir().string() + "/no-such-icon.png"));
}

// The game's screen is the whole window whatever its shape (the game lays itself out for
// it).
TEST_F(SdlWindowState, AResizedWindowIsTheGamesWholeScreenDrawnAfresh) {
    window_->Restore({1280, 720, false}, false);
    window_->Show();
    window_->PollEvents(engine());
    EXPECT_EQ(engine().screenWidth(), 1280);
    // The shapes go from 16:9 to a wider 20:9 and then to a taller 64:45, so both directions are
    // covered.
    for (const auto& [w, h] : {std::pair{1600, 720}, std::pair{1280, 900}}) {
        engine().Step(1 / 60.0);
        SDL_SetWindowSize(window_->handle(), w, h);
        window_->PollEvents(engine());
        EXPECT_EQ(engine().screenWidth(), w);
        EXPECT_EQ(engine().screenHeight(), h);
    }
    // The store holds the last size of the loop.
    EXPECT_EQ(Stored(), "1280x900 windowed");
}
