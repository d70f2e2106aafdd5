/*
 * Builds the win page, writes the win into the statistics and leads on to the next screen.
 * Show(true) takes the result from GameData, fills the labels, records the win and hides the
 * table. Both exits call Close, which clears the singleton reference before destroying the object,
 * and then destroy the table page as well. The layout is made once for one design height; when the
 * window changes, Update only rescales the whole page.
 */
#include "screens/WinPop.h"

#include <algorithm>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "device/Debugger.h"
#include "engine/core/Math.h"
#include "engine/platform/Application.h"
#include "screens/HomePage.h"
#include "screens/RatePop.h"
#include "screens/ScreenParts.h"
#include "screens/StepGirlEle.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/Pop.h"
#include "shell/ScreenSingleton.h"
#include "table/GamePage.h"

using engine::GameObject;
using engine::Pivot;

engine::ObjRef<WinPop> WinPop::_instance;

WinPop* WinPop::Instance() {
    return ScreenSingleton(_instance, "WinPop", GameRoot::UI);
}

void WinPop::Initialize() {
    GameObject* page = gameObject();
    // Drawn smaller on wide screens like the pop-ups, its mask and felt still covering the
    // screen.
    const float fit = Pop::FitScale();
    page->localScale = {fit, fit, 1};
    const float H = ScreenParts::PopH();
    // Kept for Update, which compares later screen heights with the one these positions were
    // worked out for.
    layoutHeight = H;
    fittedWidth = engine::Screen::width();
    fittedHeight = engine::Screen::height();
    bgMask = ScreenParts::ScreenMask(page, "bgMask", 0.01f, 0);
    if (bgMask) Extension::AddCollider(bgMask);
    bg = ScreenParts::FullScreen(page, "bg", "HelpScreen", "help_bg", 1);
    GameObject* b = bg ? bg->gameObject() : page;

    GameObject* girl = Extension::AddGo(b, "winGirlEle");
    girl->localPosition = {290, -17, 0};
    winGirlEle = girl->AddComponent<StepGirlEle>();
    winGirlEle->Initialize(2);

    newRecordSprite = Extension::AddUISprite(b, "newRecordSprite", "GameOver", "newrecord", 3,
                                             {-254, H * 68 / 480});
    // RecordWin can only switch this on, so it has to start hidden for a win that sets no record.
    if (newRecordSprite) newRecordSprite->gameObject()->SetActive(false);
    Extension::AddUISprite(b, "scorebg", "GameOver", "scorebg", 3, {-94, 84});
    Extension::AddUISprite(b, "timebg", "GameOver", "timebg", 3, {-87, 13});
    // Heights given as a share of H move with the screen's shape: the title is at y = 197 for H =
    // 480 and at 246.25 for H = 600.
    Extension::AddUISprite(b, "winbg", "GameOver", "youwin", 3, {0, H * 197 / 480});

    // Light text: the art puts both values on the felt.
    scoreUILabel = Extension::AddTTLabel(b, "Score", Res::Arial(), 45, {11, 78}, 3,
                                         Extension::Overflow::ResizeFreely,
                                         Extension::Alignment::Automatic, Pivot::Left);
    if (scoreUILabel) scoreUILabel->SetText("1");
    totalTimeUILabel = Extension::AddTTLabel(b, "totalTime", Res::Arial(), 45, {86, 9}, 3);
    if (totalTimeUILabel) totalTimeUILabel->SetText("00:00:00");

    // The two buttons keep left of the fox figure (its picture starts at x = 190).
    btnNewGame = ScreenParts::AddButton(b, "btnNewGame", 4, {-216, H * -125 / 480}, "PauseScreen",
                                        "btn_newgame", "btn_newgame_on",
                                        [this](GameObject* go) { OnNewGameRelease(go); });
    btnMenu =
        ScreenParts::AddButton(b, "btnMenu", 4, {54, H * -125 / 480}, "PauseScreen", "btn_menu",
                               "btn_menuOn", [this](GameObject* go) { OnMenuRelease(go); });
    btnRateUs = ScreenParts::AddButton(b, "btnResume", 4, {-338, -184}, "PauseScreen", "btn_rate",
                                       "", [this](GameObject* go) { OnRateUsRelease(go); });
    btnRateUs->gameObject()->SetActive(false);
}

// Call it with true once per win, since each such call adds to the wins, the streak and the rating
// count.
void WinPop::Show(bool autoClose) {
    if (!autoClose) {
        PageBase::Show(false);
        return;
    }
    PageBase::Show(true);
    if (GameRoot* root = GameRoot::Instance()) root->InPlayScene = false;
    GameData& game = GameData::Instance();
    // The game is won, so there is nothing left to continue.
    game.IsContinue = false;
    if (scoreUILabel) scoreUILabel->SetText(std::to_string(game.score));
    if (totalTimeUILabel) totalTimeUILabel->SetText(game.playTimeShow.value_or("00:00:00"));
    RecordWin();
    ScreenParts::HideGamePage();
    if (GameRoot* root = GameRoot::Instance()) root->PlayOneShot("win");

    CommonSetting& settings = CommonSetting::Instance();
    // Once rated, wins are no longer counted and no offer comes. Otherwise the count goes 1, 2, 3,
    // and the third win resets it to 0 and opens the offer.
    if (!settings.IsRated) {
        settings.WinCount = engine::SaturatingAdd(settings.WinCount, 1);
        if (settings.WinCount % 3 == 0) {
            settings.WinCount = 0;
            RatePop::Instance()->Show(true);
        }
    }
}

// Stats hands back pointers into the counters of the played variant, so the writes below change
// the statistics directly. The number of games played is not touched here; OnNewGameRelease raises
// it when the next game starts.
void WinPop::RecordWin() {
    const GameData& game = GameData::Instance();
    const ScreenParts::VariantStats s = ScreenParts::Stats(game.playMode);
    // An unknown mode has no counters to point to, so this check must come before the first
    // dereference.
    if (!s) {
        Debugger::Error("a win in unknown variant {0} is not recorded", game.playMode);
        return;
    }
    *s.won = engine::SaturatingAdd(*s.won, 1);
    *s.streak = engine::SaturatingAdd(*s.streak, 1);
    // Strictly less: equalling the high score is no new record and leaves the sprite hidden.
    if (*s.highScore < game.score) {
        *s.highScore = game.score;
        if (newRecordSprite) newRecordSprite->gameObject()->SetActive(true);
    }
    // A best time of 0 or less means none is stored yet. From 0, a win in 95 is stored; a later
    // 120 leaves it, and 80 replaces it.
    if (*s.bestTime <= 0 || game.playTotalTime < *s.bestTime) *s.bestTime = game.playTotalTime;
}

void WinPop::Close() {
    gameObject()->SetActive(false);
    // Cleared only if it still points to this page, so closing an old page cannot drop the
    // reference to a newer one.
    if (_instance == this) _instance.Reset(nullptr);
    GameObject::Destroy(gameObject());
}

void WinPop::OnNewGameRelease(GameObject*) {
    // Close hands this page's object to Destroy, so the lines after it use only statics and shared
    // data, no members.
    Close();
    GamePage::DestroyPage();
    // Counts the game about to start. A mode without statistics skips the count but is still
    // dealt.
    if (const auto s = ScreenParts::Stats(GameData::Instance().playMode))
        *s.played = engine::SaturatingAdd(*s.played, 1);
    GamePage::Instance()->Show(true);
}

void WinPop::OnMenuRelease(GameObject*) {
    Close();
    GamePage::DestroyPage();
    HomePage::Instance()->Show(true);
}

void WinPop::OnRateUsRelease(GameObject*) {}

void WinPop::Update() {
    // A window that changes shape: drawn smaller where the screen is now shorter.
    if (fittedWidth != engine::Screen::width() || fittedHeight != engine::Screen::height()) {
        fittedWidth = engine::Screen::width();
        fittedHeight = engine::Screen::height();
        // The scale never exceeds 1: a page laid out for 600 is drawn at 0.8 when the height drops
        // to 480, and at 1 again from 600 up.
        const float k = std::min(1.f, ScreenParts::H() / layoutHeight);
        gameObject()->localScale = {k, k, 1};
    }
    // A pop-up over the page (the rating offer) takes the back key first.
    GameRoot* root = GameRoot::Instance();
    // The layer test stands before TakeBackKey so that the key is not used up while a pop-up lies
    // on top.
    if (root && root->CurLayer() == GameRoot::UI && Pop::TakeBackKey()) OnMenuRelease(nullptr);
}
