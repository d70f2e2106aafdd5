/*
 * Lays out the home page in units 800 wide and serves its statistics tabs and its buttons.
 * Initialize() creates the widgets once; RefreshSite() then sets the places that depend on the
 * screen's height, on showing and again when Update() sees a new size. A tab press runs through
 * SelectTab(), which sets three flags that RefreshStatisticsBoard() turns into the highlight and
 * the numbers. The start row's height depends on whether a game can be continued, so Show() and
 * RefreshSite() take it from StartRowY(). While the page is current, Update() also drives the
 * search for winnable deals.
 */
#include "screens/HomePage.h"

#include <algorithm>
#include <cmath>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "effects/ShakeEff.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tween.h"
#include "rules/WinnableDeals.h"
#include "screens/HelpPop.h"
#include "screens/ModeSelectPop.h"
#include "screens/MoregamePop.h"
#include "screens/QuitPop.h"
#include "screens/RatePop.h"
#include "screens/ResetPop.h"
#include "screens/ScreenParts.h"
#include "screens/SettingPop.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/LabelButtonEle.h"
#include "shell/Pop.h"
#include "shell/ScreenSingleton.h"
#include "shell/Settings.h"
#include "table/GamePage.h"

using engine::GameObject;
using engine::Label;
using engine::Pivot;

engine::ObjRef<HomePage> HomePage::_instance;

namespace {

constexpr engine::Color kTabColor{0.24218f, 0.5664f, 0.3632f, 1};
// Indexed by tab and equal to the x of the tab labels made in Initialize(); the highlight slides
// to these, so both have to change together.
constexpr float kTabX[3] = {-152, 7, 167};

// The pivot is the centre but the text is left-aligned, so the text starts at pos.x - width / 2:
// the 138 wide label at -25 begins at -94.
Label* ValueLabel(GameObject* board, const char* name, engine::Vec2 pos, float width) {
    Label* l = Extension::AddTTLabel(board, name, Res::Arial(), 20, pos, 2,
                                     Extension::Overflow::ClampContent, Extension::Alignment::Left,
                                     Pivot::Center);
    if (l) {
        l->SetSize(width, 20);
        l->color = engine::Color::White();  // the board's lower half is dark
    }
    return l;
}

void Wiggle(ButtonEle* b) {
    if (b) b->gameObject()->AddComponent<ShakeEff>();
}

}  // namespace

HomePage* HomePage::Instance() {
    return ScreenSingleton(_instance, "HomePage", GameRoot::UI);
}

void HomePage::Initialize() {
    GameObject* page = gameObject();
    const float H = ScreenParts::H();
    bg = ScreenParts::FullScreen(page, "bg", "MenuScreen", "bg_homepage", 0);
    GameObject* bgGo = bg ? bg->gameObject() : Extension::AddGo(page, "bg");

    logo = Extension::AddUISprite(bgGo, "logo", "MenuScreen", "logo", 0, {0, 0});
    titlebg = Extension::AddUISprite(bgGo, "titlebg", "MenuScreen", "titlebg", 0, {5, 167});
    statisticsBoard = Extension::AddGo(bgGo, "statisticsBoard");
    shadowBackground = Extension::AddUISprite(statisticsBoard, "shadowBackground", "MenuScreen",
                                              "bg_wordlight", 1, {-152, 206});

    auto tab = [&](const char* name, float x, void (HomePage::*handler)(Label*)) {
        GameObject* go = Extension::AddGo(statisticsBoard, name);
        auto* t = go->AddComponent<LabelButtonEle>();
        t->Initialize(2, {x, 210}, 20, "");
        t->OnRelease = [this, handler](Label* l) { (this->*handler)(l); };
        return t;
    };
    // The names do not match the titles: ThreeCard is the second tab, which RefreshTitle() labels
    // Two Suits and fills from the TwoPairs counts.
    contentOnePairUILabel = tab("OneCard", -152, &HomePage::OnOneCardRelease);
    contentTwoPairsUILabel = tab("ThreeCard", 7, &HomePage::OnThreeCardsRelease);
    contentFourPairsUILabel = tab("FourCard", 167, &HomePage::OnFourCardsRelease);

    contentGameWonCountUILabel =
        ValueLabel(statisticsBoard, "contentGameWonCountUILabel", {-25, 158}, 138);
    contentGamePlayCountUILabel =
        ValueLabel(statisticsBoard, "contentGamePlayCountUILabel", {246, 158}, 100);
    contentHighScoreUILabel =
        ValueLabel(statisticsBoard, "contentHighScoreUILabel", {-46, 106}, 114);
    contentWinningStreakUILabel =
        ValueLabel(statisticsBoard, "contentWinningStreakUILabel", {-14, 132}, 100);
    contentBestTimeUILabel = ValueLabel(statisticsBoard, "contentBestTimeUILabel", {196, 132}, 90);

    auto on = [this](void (HomePage::*handler)(GameObject*)) {
        return [this, handler](GameObject* go) { (this->*handler)(go); };
    };
    const engine::Color tint = ScreenParts::kPressTint;
    btnReset = ScreenParts::AddButton(statisticsBoard, "btnReset", 2, {139, 109}, "MenuScreen",
                                      "btn_reset", "", on(&HomePage::OnResetRelease), false, tint);
    btnNewGame =
        ScreenParts::AddButton(bgGo, "btnNewGame", 2, {-150, -64 * H / 480}, "PauseScreen",
                               "btn_newgame", "btn_newgame_on", on(&HomePage::OnNewGameRelease));
    btnContinue =
        ScreenParts::AddButton(bgGo, "btnContinue", 2, {150, -64 * H / 480}, "MenuScreen",
                               "btn_continue", "btn_continueOn", on(&HomePage::OnContinueRelease));
    btnRateUs = ScreenParts::AddButton(bgGo, "btnRateUs", 2, {-306, 18}, "MenuScreen", "btn_rate",
                                       "", on(&HomePage::OnRateUsRelease), false, tint);
    // PlaceRateButton() puts back this same scale and position when a screen grows again, so the
    // values there must match these.
    btnRateUs->gameObject()->localScale = {0.9f, 0.9f, 0.9f};
    btnMoreGame =
        ScreenParts::AddButton(bgGo, "btnMoreGame", 2, {-272, -198 * H / 480}, "MenuScreen",
                               "btn_more", "btn_moreOn", on(&HomePage::OnMoreRelease));
    btnHelp = ScreenParts::AddButton(bgGo, "btnHelp", 2, {-354, -149 * H / 480}, "MenuScreen",
                                     "btn_help", "btn_helpOn", on(&HomePage::OnHelpRelease));
    btnSetting =
        ScreenParts::AddButton(bgGo, "btnSetting", 2, {354, -149 * H / 480}, "MenuScreen",
                               "btn_setting", "btn_settingOn", on(&HomePage::OnSettingRelease));
    btnMoregame2 =
        ScreenParts::AddButton(bgGo, "btnMoregame", 2, {272, -198 * H / 480}, "MenuScreen",
                               "moregame", "", on(&HomePage::OnMoregameRelease), false, tint);
    for (ButtonEle* b : {btnRateUs, btnMoreGame, btnHelp, btnSetting, btnMoregame2})
        Wiggle(b);

    // The board hangs from the title: re-parented where it stands, then the title moves.
    if (titlebg) {
        GameObject* title = titlebg->gameObject();
        statisticsBoard->SetParent(title);
        // The subtraction turns the board's place from the background's frame into the title's:
        // with the title at (5, 167) the board goes from (0, 0) to (-5, -167) and does not move on
        // screen. It has to come before the title moves, so that the board is carried along.
        statisticsBoard->localPosition = statisticsBoard->localPosition - title->localPosition;
        title->localPosition = {0, 167 * H / 480, 0};
    }
    RefreshTitle();
}

void HomePage::Awake() {
    OriginWidth = static_cast<float>(engine::Screen::width());
    OriginHeigh = static_cast<float>(engine::Screen::height());
}

void HomePage::Show(bool dispaly) {
    PageBase::Show(dispaly);
    // The buttons that lead to another screen deactivate the page, so showing it has to undo that.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    RefreshSite();
    if (!dispaly) return;
    if (GameRoot* root = GameRoot::Instance()) root->InPlayScene = false;

    const bool canContinue = GameData::Instance().IsContinue;
    const float y = StartRowY(ScreenParts::H());
    if (btnNewGame) {
        btnNewGame->gameObject()->SetActive(true);
        btnNewGame->gameObject()->localPosition = {canContinue ? -150.f : 0.f, y, 0};
    }
    if (btnContinue) {
        btnContinue->gameObject()->SetActive(canContinue);
        if (canContinue) btnContinue->gameObject()->localPosition = {150, y, 0};
    }
    const CommonSetting& settings = CommonSetting::Instance();
    if (settings.LaunchCount >= 5 && !settings.IsRateScreenShow)
        if (GameRoot* root = GameRoot::Instance()) root->DataSave("CommonSetting");
    SelectTab(0);
}

void HomePage::RefreshSite() {
    const int w = engine::Screen::width(), hPx = engine::Screen::height();
    // Stored before the early return, so Update() does not call this again every frame while the
    // window has no width.
    OriginWidth = static_cast<float>(w);
    OriginHeigh = static_cast<float>(hPx);
    if (w <= 0) return;
    // Screen height in units where the width is 800. The division is on integers and drops the
    // fraction: 1920 x 1080 gives 450, and 1366 x 768 gives 449, not 449.78.
    const float h = static_cast<float>(800 * hPx / w);
    if (titlebg) titlebg->gameObject()->localPosition = {0, h * 0.5f - 72, 0};
    if (logo) {
        // Between the board's lower edge and the top of the New Game button, shrunk when a
        // wide screen leaves less room.
        const float top = h * 0.5f - 152, bottom = StartRowY(h) + 32;
        // With h = 480 and no game to continue, top is 88 and bottom -49, which leaves 137 - 6 =
        // 131; a taller logo is scaled down and a smaller one keeps its size. The floor of 20
        // keeps the scale above zero when the two edges meet.
        const float room = std::max(20.f, top - bottom - 6);
        const float k = std::min(1.f, room / logo->height());
        logo->gameObject()->localScale = {k, k, 1};
        logo->gameObject()->localPosition = {0, (top + bottom) / 2, 0};
    }
    // These heights are counted from the lower edge and replace the ones from Initialize(): at h =
    // 480 the help row stays at -149 and the more-games row goes from -198 to -188.
    for (ButtonEle* b : {btnHelp, btnSetting})
        if (b) b->gameObject()->localPosition.y = -h * 0.5f + 91;
    for (ButtonEle* b : {btnMoreGame, btnMoregame2})
        if (b) b->gameObject()->localPosition.y = -h * 0.5f + 52;
    PlaceRateButton(h);
    for (ButtonEle* b : {btnNewGame, btnContinue})
        if (b) b->gameObject()->localPosition.y = StartRowY(h);
}

float HomePage::StartRowY(float h) {
    // Beside Continue, New Game reaches over the more-games button: on short screens the
    // pair then rises above that row (its top at -h / 2 + 86).
    if (!GameData::Instance().IsContinue) return -81;
    // The second term wins only below h = 402: 450 gives max(-81, -105) = -81, while 360 gives
    // max(-81, -60) = -60.
    return std::max(-81.f, -h * 0.5f + 120);
}

void HomePage::PlaceRateButton(float h) {
    if (!btnRateUs || !btnRateUs->_backSprite) return;
    // On screens wider than 16:9 the board's lower edge comes down over the rate button:
    // there it sits in the room between the board and the help button below it, left of
    // the New Game button, drawn smaller when the room is short (its wiggle keeps that
    // size).
    const float half = btnRateUs->_backSprite->height() / 2;
    const float boardBottom = h * 0.5f - 152, helpTop = -h * 0.5f + 91 + 34;
    const float top = boardBottom - 2, bottom = helpTop + 2;
    GameObject* go = btnRateUs->gameObject();
    auto* shake = go->GetComponent<ShakeEff>();
    // Tests whether the button fits under the board at its usual y of 18, with 2 units to spare
    // and its full height counted, not the 0.9 scale. With half = 40 it fits from h = 424 up.
    if (18 + half + 2 <= boardBottom) {
        if (!rateMoved_) return;
        rateMoved_ = false;
        go->localPosition = {-306, 18, 0};
        go->localScale = {0.9f, 0.9f, 0.9f};
        if (shake) shake->ScaleIntial = 1;
        return;
    }
    rateMoved_ = true;
    const float k = std::clamp((top - bottom) / (2 * half), 0.1f, 0.9f);
    // With half = 40 and h = 400, top is 46 and bottom -73. The room of 119 would allow a scale of
    // 1.49, cut to 0.9, so the button reaches 36 up and down and y = max(-37, min(18, 10)) = 10,
    // just under the board. The outer max lets the lower limit win when even the smallest scale
    // does not fit.
    const float y = std::max(bottom + k * half, std::min(18.f, top - k * half));
    go->localPosition = {-340, y, 0};
    go->localScale = {k, k, k};
    if (shake) shake->ScaleIntial = k;
}

std::string HomePage::WinTitle(const std::string& name, int won, int played) {
    float percent = 0;
    // With no game played the share stays 0, which avoids dividing by zero. Otherwise it is
    // rounded to the nearest percent, so 2 of 3 gives 67%, and counts with more wins than games
    // are held at 100%.
    if (played >= 1) percent = static_cast<float>(won) / static_cast<float>(played) * 100;
    percent = std::clamp(percent, 0.f, 100.f);
    return name + "\n" + std::to_string(std::lround(percent)) + "%";
}

void HomePage::RefreshTitle() {
    const PlayerData& p = PlayerData::Instance();
    const std::pair<LabelButtonEle*, std::string> tabs[] = {
        {contentOnePairUILabel, WinTitle("One Suits", p.OnePairWonCounts, p.OnePairPlayCounts)},
        {contentTwoPairsUILabel, WinTitle("Two Suits", p.TwoPairsWonCounts, p.TwoPairsPlayCounts)},
        {contentFourPairsUILabel,
         WinTitle("Four Suits", p.FourPairsWonCounts, p.FourPairsPlayCounts)}};
    for (const auto& [tab, text] : tabs)
        if (tab && tab->LabelButton) tab->LabelButton->SetText(text);
}

// Takes seconds and gives at least two digits of minutes, without splitting off hours: 65 gives
// 01:05, 600 gives 10:00 and 3725 gives 62:05.
std::string HomePage::FloatToTime(int value) {
    const int minutes = value / 60, seconds = value % 60;
    return (value < 600 ? "0" : "") + std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") +
           std::to_string(seconds);
}

void HomePage::RefreshStatisticsBoard() {
    LabelButtonEle* tabs[] = {contentOnePairUILabel, contentTwoPairsUILabel,
                              contentFourPairsUILabel};
    for (LabelButtonEle* t : tabs)
        if (t && t->LabelButton) t->LabelButton->color = kTabColor;
    RefreshTitle();

    // No flag set means no tab is chosen: the titles are refreshed, but the highlight and the
    // numbers stay as they are.
    const int tab = isModeOneCard ? 0 : isModeThreeCards ? 1 : isModeFourCard ? 2 : -1;
    if (tab < 0) return;
    if (tabs[tab] && tabs[tab]->LabelButton) tabs[tab]->LabelButton->color = engine::Color::White();
    if (shadowBackground)
        engine::Tweens::MoveLocal(shadowBackground->gameObject(), {kTabX[tab], 207, 0}, 0.4f);

    const ScreenParts::VariantStats s = ScreenParts::Stats(tab + 1);
    auto show = [](Label* l, const std::string& text) {
        if (l) l->SetText(text);
    };
    show(contentGameWonCountUILabel, std::to_string(*s.won));
    show(contentGamePlayCountUILabel, std::to_string(*s.played));
    show(contentHighScoreUILabel, std::to_string(*s.highScore));
    show(contentWinningStreakUILabel, std::to_string(*s.streak));
    // Until a game of this variant is won there is no best time, so the field is left blank.
    show(contentBestTimeUILabel, *s.won >= 1 ? FloatToTime(*s.bestTime) : "");
}

// Sets the flag of the given tab and clears the other two, so a press never leaves two tabs
// chosen.
void HomePage::SelectTab(int tab) {
    isModeOneCard = tab == 0;
    isModeThreeCards = tab == 1;
    isModeFourCard = tab == 2;
    RefreshStatisticsBoard();
}

void HomePage::OnOneCardRelease(Label*) {
    SelectTab(0);
}
void HomePage::OnThreeCardsRelease(Label*) {
    SelectTab(1);
}
void HomePage::OnFourCardsRelease(Label*) {
    SelectTab(2);
}

void HomePage::OnResetRelease(GameObject*) {
    ResetPop::Instance()->Show(true);
}

void HomePage::OnNewGameRelease(GameObject*) {
    gameObject()->SetActive(false);
    ModeSelectPop::Instance()->Show(true);
}

void HomePage::OnContinueRelease(GameObject*) {
    gameObject()->SetActive(false);
    GamePage::Instance()->Show(true);
}

void HomePage::OnRateUsRelease(GameObject*) {
    RatePop::Instance()->Show(true);
}

void HomePage::OnMoreRelease(GameObject* go) {
    if (go) go->localScale = {0.8f, 0.8f, 0.8f};
    engine::Application::OpenURL(FENNICK_MOREGAMES_URL);
}

void HomePage::OnMoregameRelease(GameObject*) {
    gameObject()->SetActive(false);
    MoregamePop::Instance()->Show(true);
}

void HomePage::OnHelpRelease(GameObject*) {
    gameObject()->SetActive(false);
    HelpPop::Instance()->Show(true);
}

void HomePage::OnSettingRelease(GameObject*) {
    gameObject()->SetActive(false);
    SettingPop::Instance()->Show(true);
}

// The condition is the one under which Update() calls Prove(), and the two have to stay alike: if
// this said kNever while deals were wanted, a still page would not wake to prove them. The outer
// min brings the infinity given when no work is left down to kNever.
double HomePage::SecondsUntilUpdateDue() const {
    if (CurPage() != this || !CommonSetting::Instance().WinnableDeal) return kNever;
    return std::min(kNever, WinnableDeals::Instance().SecondsUntilDue());
}

void HomePage::Update() {
    if (static_cast<float>(engine::Screen::height()) != OriginHeigh ||
        static_cast<float>(engine::Screen::width()) != OriginWidth)
        RefreshSite();
    // Only the page on show offers to quit: a page parked off-screen stays active.
    GameRoot* root = GameRoot::Instance();
    // The back key is asked for last, so it is taken only when this page is in front, and a press
    // meant for a pop-up is left alone here.
    if (root && root->CurLayer() == GameRoot::UI && CurPage() == this && Pop::TakeBackKey())
        QuitPop::Instance()->Show(true);
    // Deals for the "Winnable deal" switch are proved while the player is here.
    if (CurPage() == this && CommonSetting::Instance().WinnableDeal)
        WinnableDeals::Instance().Prove();
}
