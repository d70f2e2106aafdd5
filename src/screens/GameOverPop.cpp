/*
 * Builds the dialog for a lost table, carries out its three choices and reports whether the deal
 * could have been won from its start. Show() asks AskAboutDeal() for an answer, which starts a
 * solver search or keeps the answer already held for the same deck order. Update() ticks that
 * search and stores its verdict and winning line. ShowAnswer() turns the two into the label's text
 * and the watch button's visibility, so it has to run after either changes.
 */
#include "screens/GameOverPop.h"

#include <algorithm>

#include "data/GameData.h"
#include "engine/core/Math.h"
#include "model/SolverTask.h"
#include "screens/ModeSelectPop.h"
#include "screens/ScreenParts.h"
#include "shell/ButtonEle.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/Res.h"
#include "shell/ScreenSingleton.h"
#include "table/GamePage.h"

using engine::GameObject;

engine::ObjRef<GameOverPop> GameOverPop::_instance;

namespace {

// A second or two on a phone's thread; the node budget makes the answer the same on every
// machine.
SolveLimits DealLimits() {
    SolveLimits limits;
    limits.nodes = 300000;
    limits.seconds = 2;
    return limits;
}

}  // namespace

// Defined here, where SolverTask is a complete type: the header only forward-declares it, and the
// unique_ptr member cannot be destroyed without the full definition.
GameOverPop::GameOverPop() = default;
GameOverPop::~GameOverPop() = default;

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
    // Each row gives the object name, the places of backing and caption, the caption's sprite and
    // the action. The rows stand 60 units apart (-17, -77, -137), and the pressed sprite is the
    // name plus _on, so replay pairs with replay_on.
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
    // Between the question and the first choice.
    winnableLabel = Extension::AddTTLabel(b, "winnableLabel", Res::Arial(), 19, {-95, 32}, 3);
    if (winnableLabel) {
        winnableLabel->color = {0.36f, 0.22f, 0.1f, 1};
        winnableLabel->gameObject()->SetActive(false);
    }
    btnWatch = ScreenParts::AddButton(b, "btnWatch", 3, {92, 32}, "GameOver", "btn_watch",
                                      "btn_watch_on", on(&GameOverPop::OnWatchRelease));
    if (btnWatch) btnWatch->gameObject()->SetActive(false);
}

// The answer is keyed by the deck order, so reopening the pop-up on the same deal keeps a finished
// answer and also lets a running search go on. Only None asks again for the same deal.
void GameOverPop::AskAboutDeal() {
    const auto& deal = GameData::Instance().PokerCardsListForRestart;
    if (answer_ != Answer::None && deal == askedDeal_) return;
    askedDeal_ = deal;
    line_.clear();
    BoardModel start;
    // Without a start position there is nothing to solve. None leaves the label hidden and makes
    // the next Show() try again, although askedDeal_ already holds this deal.
    if (!GamePage::DealtModel(start)) {
        answer_ = Answer::None;
        return;
    }
    if (!task_) task_ = std::make_unique<SolverTask>();
    task_->Start(start, DealLimits());
    answer_ = Answer::Looking;
}

void GameOverPop::ShowAnswer() {
    const char* text = nullptr;
    switch (answer_) {
        case Answer::None:
            break;
        case Answer::Looking:
            text = "Could this deal be won? Looking...";
            break;
        case Answer::Winnable:
            text = "This deal could be won from its start.";
            break;
        case Answer::NotWinnable:
            text = "This deal could not be won from its start.";
            break;
        case Answer::Unknown:
            text = "Whether this deal could be won was not found in time.";
            break;
    }
    // A winnable verdict with an empty line still gets its text, but no button, as there would be
    // nothing to play.
    const bool watchable = answer_ == Answer::Winnable && !line_.empty();
    if (winnableLabel) {
        winnableLabel->gameObject()->SetActive(text != nullptr);
        if (text) winnableLabel->SetText(text);
        // Left of the watch button when there is one.
        winnableLabel->gameObject()->localPosition.x = watchable ? -150 : -95;
    }
    if (btnWatch) btnWatch->gameObject()->SetActive(watchable);
}

void GameOverPop::OnWatchRelease(GameObject*) {
    if (answer_ != Answer::Winnable || line_.empty()) return;
    GamePage* page = GamePage::Existing();
    if (!page) return;
    ScreenParts::ReactivateGamePage();
    Close();
    page->WatchWinningLine(line_);
}

void GameOverPop::Show(bool autoClose) {
    Showup(autoClose);
    // A press left pending from an earlier showing would otherwise close the pop-up on its first
    // update.
    _backPending = false;
    if (Panel) Panel->sortingOrder = 2;
    GameData::Instance().IsContinue = false;
    if (GameRoot* root = GameRoot::Instance()) root->PlayOneShot("lost");
    AskAboutDeal();
    ShowAnswer();
}

void GameOverPop::OnContinueAndTryUndosRelease(GameObject*) {
    ScreenParts::ReactivateGamePage();
    Close();
}

// A replay counts as one more played game and ends the streak. The flags are set before Show(), so
// the page opens with them in place.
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
    if (answer_ == Answer::Looking && task_) {
        task_->Tick();
        if (auto r = task_->Take()) {
            answer_ = r->verdict == Verdict::Winnable      ? Answer::Winnable
                      : r->verdict == Verdict::NotWinnable ? Answer::NotWinnable
                                                           : Answer::Unknown;
            line_ = std::move(r->line);
            ShowAnswer();
        }
    }
    // The press seen in one update is acted on in the next: the pending flag is tested first, so
    // the branch that sets it cannot also close the pop-up in the same frame.
    if (_backPending) {
        _backPending = false;
        OnContinueAndTryUndosRelease(nullptr);
    } else if (ScreenParts::TakeBackKey(this)) {
        _backPending = true;
    }
}

double GameOverPop::SecondsUntilUpdateDue() const {
    // The pending press needs another update at once; a still window would otherwise sit on it
    // until something else woke it.
    if (_backPending) return 0;
    // The answer about the deal is picked up as soon as the search gives it.
    if (answer_ == Answer::Looking && task_) return std::min(kNever, task_->SecondsUntilDue());
    return kNever;
}
