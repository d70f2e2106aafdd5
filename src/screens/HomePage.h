#pragma once
// The page the app rests on between games: the statistics board with a tab per variant,
// and the buttons to a new or continued game, reset, rating, more games, help and settings.
// The back key offers to quit.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
#include "shell/PageBase.h"

class ButtonEle;
class LabelButtonEle;

class HomePage : public PageBase {
  public:
    static HomePage* Instance();

    engine::SpriteWidget* bg = nullptr;
    engine::GameObject* statisticsBoard = nullptr;
    engine::SpriteWidget* shadowBackground = nullptr;
    engine::SpriteWidget* titlebg = nullptr;
    // The game's name, fitted between the statistics board and the New Game button.
    engine::SpriteWidget* logo = nullptr;
    bool isModeOneCard = true;
    LabelButtonEle* contentOnePairUILabel = nullptr;
    bool isModeThreeCards = false;
    LabelButtonEle* contentTwoPairsUILabel = nullptr;
    bool isModeFourCard = false;
    LabelButtonEle* contentFourPairsUILabel = nullptr;
    engine::Label* contentGameWonCountUILabel = nullptr;
    engine::Label* contentGamePlayCountUILabel = nullptr;
    engine::Label* contentHighScoreUILabel = nullptr;
    engine::Label* contentWinningStreakUILabel = nullptr;
    engine::Label* contentBestTimeUILabel = nullptr;
    ButtonEle* btnReset = nullptr;
    ButtonEle* btnNewGame = nullptr;
    ButtonEle* btnContinue = nullptr;
    ButtonEle* btnRateUs = nullptr;
    ButtonEle* btnMoreGame = nullptr;
    ButtonEle* btnMoregame2 = nullptr;
    ButtonEle* btnHelp = nullptr;
    ButtonEle* btnSetting = nullptr;
    float OriginWidth = 0, OriginHeigh = 0;

    void Initialize() override;
    void Show(bool dispaly) override;
    void RefreshSite();
    // The rate button clear of the board and the help button on short screens.
    void PlaceRateButton(float h);
    // The height of the New Game (and Continue) buttons.
    static float StartRowY(float h);
    void RefreshTitle();
    void RefreshStatisticsBoard();
    // Whole seconds as "mm:ss" (minutes keep growing past 99).
    static std::string FloatToTime(int value);
    // The tab text: the variant name, then the win percentage.
    static std::string WinTitle(const std::string& name, int won, int played);

    void OnOneCardRelease(engine::Label* label);
    void OnThreeCardsRelease(engine::Label* label);
    void OnFourCardsRelease(engine::Label* label);
    void OnResetRelease(engine::GameObject* go);
    void OnNewGameRelease(engine::GameObject* go);
    void OnContinueRelease(engine::GameObject* go);
    void OnRateUsRelease(engine::GameObject* go);
    void OnMoreRelease(engine::GameObject* go);
    void OnMoregameRelease(engine::GameObject* go);
    void OnHelpRelease(engine::GameObject* go);
    void OnSettingRelease(engine::GameObject* go);

    void Awake() override;
    void Update() override;
    // It acts on keys, touches and a new screen size, which wake a still window, and proves
    // deals for the "Winnable deal" switch as they want it.
    double SecondsUntilUpdateDue() const override;

  private:
    bool rateMoved_ = false;
    void SelectTab(int tab);
    static engine::ObjRef<HomePage> _instance;
};
