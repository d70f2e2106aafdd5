/*
 * Runs the app from the UI root object. Start finds the camera and panel, brings in old data,
 * loads resources, starts the music and hands over to the first screen through a hook. From then
 * on Update counts down two timers and watches the window size, while SecondsUntilUpdateDue
 * reports when the next timer needs it. Pages and pop-ups share SetCurLayer, which picks the one
 * layer that receives touches. Saving goes through DataSave, and the pause, quit and low-memory
 * notices use it to write every record.
 */
#include "shell/GameRoot.h"

#include <algorithm>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/OldDataConfig.h"
#include "data/PlayerData.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Layers.h"
#include "shell/Extension.h"
#include "shell/Pop.h"
#include "shell/Res.h"

using engine::GameObject;

GameRoot* GameRoot::instance_ = nullptr;

// Built at the first call, so the hooks can be wired before any root exists.
GameRoot::Hooks& GameRoot::hooks() {
    static Hooks h;
    return h;
}

void GameRoot::Awake() {
    instance_ = this;
    engine::Application::SetTargetFrameRate(60);
}

void GameRoot::OnDestroy() {
    // A newer root may have taken the pointer already, and it must keep it.
    if (instance_ == this) instance_ = nullptr;
}

void GameRoot::Start() {
    instance_ = this;
    GameObject* root = gameObject();
    TheUICamera = root->GetComponentInChildren<engine::UICamera>();
    TheCamera = TheUICamera ? TheUICamera->gameObject() : nullptr;
    BasePanel = root->GetComponent<engine::Panel>();
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    if (BasePanel) BasePanel->SetRect(0, 0, w, h);
    OriginWidth = w;
    OriginHeigh = h;
    RefreshWindow();

    OldDataConfig::RetrieveDataFromOldVersion([this] { DataSave(""); });

    PlayerData& player = PlayerData::Instance();
    CommonSetting& settings = CommonSetting::Instance();
    // Recorded games prove that the app has run before, so a launch count of 0 is raised to 1 and
    // the first screen is not told that this is a first launch.
    if (player.OnePairPlayCounts > 0 || player.TwoPairsPlayCounts > 0 ||
        player.FourPairsPlayCounts > 0) {
        player.NotFirstGame = true;
        if (settings.LaunchCount <= 0) settings.LaunchCount = 1;
    }
    _curLayer = UI;
    // RESET applies the remembered layer, here UI, to the camera's mask.
    SetCurLayer(RESET);
    Res::Intial();
    if (hooks().prepareEffects) hooks().prepareEffects();

    GameObject* audio = Extension::AddGo(root, "AudioManager");
    AudioManager = audio->AddComponent<engine::AudioSource>();
    AudioSound = audio->AddComponent<engine::AudioSource>();
    auto clips = Res::AudioClips();
    if (auto it = clips.find("background"); it != clips.end()) AudioManager->clip = it->second;
    PlayMusic();

    // Read before the count goes up below, or no launch would look like the first. The sum
    // saturates, so the count cannot wrap round to a negative number.
    const bool firstLaunch = settings.LaunchCount <= 0;
    if (hooks().showFirstScreen) hooks().showFirstScreen(firstLaunch);
    settings.LaunchCount = engine::SaturatingAdd(settings.LaunchCount, 1);
}

void GameRoot::Update() {
    const float dt = engine::Time::deltaTime();
    if (_busyTimer > 0) {
        _busyTimer -= dt;
        if (_busyTimer < 0) SetCurLayer(RESET);
    }
    if (bgmusicDelayTime > 0) {
        bgmusicDelayTime -= dt;
        if (bgmusicDelayTime < 0) {
            // The countdown starts again even with music off, so turning music on needs no restart
            // of the timer.
            bgmusicDelayTime = 10;
            if (CommonSetting::Instance().IsMusic && AudioManager) {
                const auto& clips = Res::AudioClips();
                auto it =
                    clips.find(engine::Random::Range(0, 2) == 1 ? "background_1" : "deal_one");
                if (it != clips.end()) AudioManager->PlayOneShot(it->second);
            }
        }
    }
    // RefreshWindow stores the new size, so one change of the window leads to one refresh.
    if (static_cast<float>(engine::Screen::height()) != OriginHeigh ||
        static_cast<float>(engine::Screen::width()) != OriginWidth)
        RefreshWindow();
}

double GameRoot::SecondsUntilUpdateDue() const {
    // The countdowns act once below 0; a new window size comes with an event.
    double due = kNever;
    // The countdown that ends first decides: with 0.2 s of busy time and 7 s to the next clip, the
    // busy time does. One at 0 or below is not running and is left out.
    if (_busyTimer > 0) due = std::min(due, engine::Time::Until(_busyTimer));
    if (bgmusicDelayTime > 0) due = std::min(due, engine::Time::Until(bgmusicDelayTime));
    return due;
}

// BUSY moves touches to its own layer for 0.2 s and leaves _curLayer alone, so the RESET from
// Update returns to the layer in use before. A real layer set during that time applies at once,
// and the later RESET merely applies it again.
void GameRoot::SetCurLayer(const std::string& value) {
    const std::string& name = value == RESET ? _curLayer : value;
    const unsigned bit = engine::LayerMask::Bit(engine::LayerMask::NameToLayer(name));
    if (TheUICamera) TheUICamera->eventReceiverMask = bit;
    if (value == RESET) return;
    if (value == BUSY)
        _busyTimer = 0.2f;
    else
        _curLayer = value;
}

void GameRoot::RefreshWindow() {
    const int h = engine::Screen::height(), w = engine::Screen::width();
    // The panel is 800 units wide and its height keeps the screen's shape: 1920 x 1080 gives 1080
    // * 800 / 1920 = 450. The division is between integers, so a fraction is dropped, and a width
    // of 0 must not reach it.
    if (BasePanel && w > 0) BasePanel->SetRect(0, 0, 800, static_cast<float>(h * 800 / w));
    OriginWidth = static_cast<float>(w);
    OriginHeigh = static_cast<float>(h);
    // The pages follow in their own step; the open pop-ups are fitted here.
    for (Pop* pop : Pop::PopList())
        pop->FitScreen();
}

void GameRoot::DataSave(const std::string& type) {
    // An empty type selects every record; otherwise the type may hold several names in one string,
    // as in "PlayerData,GameData".
    auto wants = [&](const char* name) {
        return type.empty() || type.find(name) != std::string::npos;
    };
    const Hooks& h = hooks();
    // Each hook is tested before its call, because calling an empty std::function throws.
    auto inPlay = [&h] {
        return h.isGamePageShow && h.isGamePageShow() && h.gamePageExists && h.gamePageExists() &&
               GameData::Instance().state == GameState::Playing;
    };
    // Before any record is written: a step that ends now may end the game and change the
    // statistics.
    if (wants("GameData") && inPlay() && h.finishPendingSteps) h.finishPendingSteps();
    if (wants("PlayerData")) PlayerData::Instance().Save();
    if (wants("GameData")) {
        GameData& game = GameData::Instance();
        // Asked afresh, since finishing the pending steps may have ended the game; the board is
        // then not copied and the game is not marked to be continued.
        if (inPlay()) {
            game.IsContinue = true;
            if (h.gameDataSave) h.gameDataSave();
        }
        game.Save();
    }
    if (wants("CommonSetting")) CommonSetting::Instance().Save();
    engine::PlayerPrefs::Save();
}

void GameRoot::PlayOneShot(const std::string& sound) {
    if (!CommonSetting::Instance().IsSound || !AudioSound) return;
    const auto& clips = Res::AudioClips();
    auto it = clips.find(sound);
    // An unknown name or an empty clip plays nothing.
    if (it != clips.end() && it->second) AudioSound->PlayOneShot(it->second);
}

// Call this again after IsMusic changes: it pauses or starts the music to match. Music that is
// already playing is left alone, not started over.
void GameRoot::PlayMusic() {
    if (!AudioManager) return;
    if (!CommonSetting::Instance().IsMusic) {
        AudioManager->Pause();
    } else if (!AudioManager->isPlaying()) {
        AudioManager->loop = true;
        AudioManager->Play();
    }
}

void GameRoot::OnApplicationPause(bool paused) {
    if (paused) DataSave("");
}

void GameRoot::OnApplicationQuit() {
    DataSave("");
}

// The system may end the app next without a pause or quit notice.
void GameRoot::OnApplicationLowMemory() {
    DataSave("");
}
