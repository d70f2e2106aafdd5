// Preparing a game when the page is shown, the game-state machine and the opening deal.
#include <algorithm>
#include <cmath>

#include "data/Board.h"
#include "data/GameData.h"
#include "data/PlayOptions.h"
#include "data/PlayerData.h"
#include "data/SavedGameCheck.h"
#include "device/Debugger.h"
#include "engine/core/Time.h"
#include "model/SolverTask.h"
#include "shell/ButtonEle.h"
#include "table/GameConfig.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"

using engine::GameObject;

void GamePage::IntialGame() {
    // A replay on the same page: the old game's timers must not act on the new one, and its
    // columns' spacing does not fit the new deal.
    StopAllSequences();
    winPending = false;
    // A line being played or watched ends with the game it was played in.
    StopAutoPlay();
    watch.reset();
    for (int c = 0; c < Board::Columns; ++c)
        ResetCardSpace(c);
    GameData& data = GameData::Instance();
    if (data.IsContinue && !SavedGameCheck::BoardFits(data.PokerCardOptionsLists)) {
        // A damaged board never reaches the table: a new game of the same variant instead.
        Debugger::Error("Saved game cannot be continued; starting a new game of variant {0}",
                        data.playMode);
        data.IsContinue = false;
        StepActions->clear();
        ClearLists();
        InitCards();
    } else if (data.IsContinue) {
        GameDataGet();
        for (int c = 0; c < Board::Columns; ++c)
            RefreshColumnMask(c, /*maskenable=*/true);
        RefreshAllColumnSite(/*quick=*/true);
        PlaceStockAndFoundation();
    } else {
        StepActions->clear();
        if (data.IsRestart) {
            score = 0;
            clockTime = 0;
            if (stepCountsNumber) stepCountsNumber->SetText("0");
            ShowScore();
            CaculateTime(clockTime);
            SetMaskShown(maskForDealCard, true);
            CheckEffectSetFalse();
            if (SavedGameCheck::RestartListFits(data.PokerCardsListForRestart)) {
                ClearLists();
                InitialRestartCards();
            } else {
                ClearLists();
                InitCards();
            }
            data.Intial();
        } else {
            InitCards();
        }
    }
    score = data.score;
    ShowScore();
    ShowHighScore();
}

void GamePage::GameUpdate() {
    const float dt = engine::Time::deltaTime();
    popStepTime -= dt;
    GameData& data = GameData::Instance();
    // A full stock is a deal still to start; the very first game waits for its tip to be
    // tapped away.
    if (washedCardsList.size() == Board::Cards) {
        initialCardsList.clear();
        if (PlayerData::Instance().NotFirstGame) data.state = GameState::Start;
    }
    if (data.state == GameState::Start) {
        DealCards();
        if (dealCardTime > 0) {
            dealCardTime -= dt;
        } else {
            for (int c = 0; c < Board::Columns; ++c)
                CardListAbleToMoveNumber[static_cast<std::size_t>(c)] =
                    static_cast<int>(ColumnAt(c).size()) - 1;
            data.state = GameState::Playing;
            SetMaskShown(maskForDealCard, false);
        }
    }
    if (data.state == GameState::Playing) {
        AdvanceClock(dt);
        AutoPlayUpdate();
        FinishUpdate();
    }
}

double GamePage::SecondsUntilUpdateDue() const {
    // A full stock starts its deal; the deal counts down; the clock shows whole seconds.
    const GameData& data = GameData::Instance();
    if (washedCardsList.size() == Board::Cards && PlayerData::Instance().NotFirstGame &&
        data.state != GameState::Start)
        return 0;
    if (data.state == GameState::Start) return engine::Time::Until(dealCardTime);
    if (data.state != GameState::Playing) return kNever;
    // A line played out steps on its beats, and Finish's search wants its slices.
    if (autoPlay.active) return 0;
    const double second = engine::Time::Until(std::floor(clockTime) + 1 - clockTime);
    return finishAsked && finishTask ? std::min(second, finishTask->SecondsUntilDue()) : second;
}

void GamePage::DealCards() {
    if (washedCardsList.size() != Board::Cards) return;
    float d = 0;
    for (int i = 0; i < Board::OpeningDealCards; ++i) {
        PokerCard* card = washedCardsList.back();
        const int c = i % Board::Columns;
        const int r = i / Board::Columns;
        CardList& column = ColumnAt(c);
        card->CardColumn = c;
        card->CardIndex = r;
        if (card->CardBackBoxCollider2D) card->CardBackBoxCollider2D->SetEnabled(false);
        card->IsInGamePool = true;
        card->SetDraggable(false);
        card->DragOrNot = false;
        card->SetMoveDelay(d);
        const engine::Vec3 target =
            ColumnPoint(c) -
            engine::Vec3{0, GameConfig::DealNotShowSpace * static_cast<float>(r), 0};
        const bool lastRow = i >= Board::OpeningDealFaceDown;
        card->SetCurrentDepth(Board::OpeningDealFlight - Board::DepthStep * i);
        card->DealCard(target, d, /*opencard=*/lastRow,
                       Board::DepthStep * static_cast<int>(column.size()) + Board::DepthStep,
                       /*refreshSite=*/false, /*refreshMask=*/lastRow);
        column.push_back(card);
        washedCardsList.pop_back();
        d += 0.07f;
    }
    dealCardTime = PlayOptions::MotionTime(d);
    GameData::Instance().IsContinue = false;
    GameData::Instance().IsRestart = false;
}

void GamePage::OnBtnTipRelease(GameObject*) {
    PlayerData::Instance().NotFirstGame = true;
    GameData::Instance().state = GameState::Start;
    if (btnTips) {
        GameObject::Destroy(btnTips->gameObject());
        btnTips = nullptr;
    }
}
