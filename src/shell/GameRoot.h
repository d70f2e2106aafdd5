#pragma once
// The application root: start-up, touch layers, audio, window size and saving. It lives on
// the UI root object for the app's whole life.
#include <functional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UICamera.h"

class Pop;

class GameRoot : public engine::Component {
  public:
    static constexpr const char* UI = "UI";
    static constexpr const char* POP = "POP";
    static constexpr const char* BUSY = "BUSY";
    static constexpr const char* RESET = "RESET";

    // What the root reaches above itself: the game page and the first screen. The app
    // wires these when it builds the scene.
    struct Hooks {
        std::function<bool()> isGamePageShow;  // a game page is on screen
        std::function<bool()> gamePageExists;
        std::function<void()> gameDataSave;  // the page copies its board into the record
        // the page brings what it is doing to its end (a win that ends now is recorded)
        std::function<void()> finishPendingSteps;
        std::function<void(bool firstLaunch)> showFirstScreen;
        std::function<void()> prepareEffects;  // particle presets
    };
    static Hooks& hooks();

    static GameRoot* Instance() { return instance_; }

    bool InPlayScene = false;
    engine::UICamera* TheUICamera = nullptr;
    engine::GameObject* TheCamera = nullptr;
    Pop* CurPop = nullptr;
    engine::AudioSource* AudioManager = nullptr;
    engine::AudioSource* AudioSound = nullptr;
    engine::Panel* BasePanel = nullptr;
    float bgmusicDelayTime = 10;
    float OriginWidth = 0, OriginHeigh = 0;

    const std::string& CurLayer() const { return _curLayer; }
    void SetCurLayer(const std::string& value);
    float busyTimer() const { return _busyTimer; }

    void RefreshWindow();
    void DataSave(const std::string& type = "");
    void PlayOneShot(const std::string& sound);
    void PlayMusic();

    void Awake() override;
    void Start() override;
    void Update() override;
    double SecondsUntilUpdateDue() const override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnApplicationLowMemory() override;

  private:
    static GameRoot* instance_;
    float _busyTimer = 0;
    std::string _curLayer = UI;
};
