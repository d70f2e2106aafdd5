#include "screens/GameOverPop.h"

#include "data/GameData.h"
#include "engine/core/Math.h"
#include "screens/ModeSelectPop.h"
#include "screens/ScreenParts.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/ScreenSingleton.h"
#include "table/GamePage.h"

using engine::GameObject;

engine::ObjRef<GameOverPop> GameOverPop::_instance;

GameOverPop* GameOverPop::Instance() {
    return ScreenSingleton(_instance, "GameOverPop", GameRoot::POP);
}

void GameOverPop::Initialize() {
    Pop::Initialize();
    ScreenParts::ScreenMask(gameObject(), "bgMask", 0.52156866f, 0);
    auto* bg = Extension::AddUISprite(gameObject(), "bg", "GameOver", "bg_nomoremove", 1, {0, 0});
    GameObject* b = bg ? bg->gameObject() : gameObject();
    auto on = [this](void (GameOverPop::*handler)(GameObject*)) {
        return [this, handler](GameObject* go) { (this->*handler)(go); };
    };
    struct Choice {
        const char* name;
        engine::Vec2 front, caption;
        const char* sprite;
        void (GameOverPop::*handler)(GameObject*);
    };
    const Choice choices[] = {
        {"btnReplayTheSameGame", {-194, -17}, {5, -19}, "replay", &GameOverPop::OnReStartRelease},
        {"btnStartANewGame", {-194, -77}, {-34, -79}, "start", &GameOverPop::OnNewGameRelease},
        {"btnContinueAndTryUndos",
         {-194, -137},
         {12, -139},
         "continue",
         &GameOverPop::OnContinueAndTryUndosRelease}};
    // Each choice is a wide backing and a caption, both bound to the same action.
    for (const Choice& c : choices) {
        const std::string name = c.name;
        ScreenParts::AddButton(b, name + "Front", 2, c.front, "GameOver", "btn", "btn_on",
                               on(c.handler));
        ScreenParts::AddButton(b, name, 2, c.caption, "GameOver", c.sprite,
                               std::string(c.sprite) + "_on", on(c.handler));
    }
    Extension::AddUISprite(b, "loseGirlSprite", "GameOver", "girl_losegame", 2, {260, -13});
}

void GameOverPop::Show(bool autoClose) {
    Showup(autoClose);
    _backPending = false;
    if (Panel) Panel->sortingOrder = 2;
    GameData::Instance().IsContinue = false;
    if (GameRoot* root = GameRoot::Instance()) root->PlayOneShot("lost");
}

void GameOverPop::OnContinueAndTryUndosRelease(GameObject*) {
    ScreenParts::ReactivateGamePage();
    Close();
}

void GameOverPop::OnReStartRelease(GameObject*) {
    Close();
    GameData& game = GameData::Instance();
    if (const auto s = ScreenParts::Stats(game.playMode))
        *s.played = engine::SaturatingAdd(*s.played, 1);
    GamePage::IsGamePageShow = false;
    GameOverAction();
    game.IsContinue = false;
    game.IsRestart = true;
    GamePage::Instance()->Show(true);
}

void GameOverPop::OnNewGameRelease(GameObject*) {
    GameOverAction();
    GamePage::IsGamePageShow = false;
    Close();
    GamePage::DestroyPage();
    ModeSelectPop::Instance()->Show(true);
}

void GameOverPop::GameOverAction() {
    if (const auto s = ScreenParts::Stats(GameData::Instance().playMode)) *s.streak = 0;
}

void GameOverPop::Update() {
    if (_backPending) {
        _backPending = false;
        OnContinueAndTryUndosRelease(nullptr);
    } else if (ScreenParts::TakeBackKey(this)) {
        _backPending = true;
    }
}
