// Frame cost of the game table while cards fly (the opening deal, also with four-colour
// suits in large print; a stock deal onto long columns), the hint search on a late-game
// board and saving a late-game board.
#include <benchmark/benchmark.h>

#include "BoardLayout.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayOptions.h"
#include "data/PlayerData.h"
#include "shell/GameRoot.h"
#include "support/HeadlessApp.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"

namespace {

std::unique_ptr<HeadlessApp> OpenTable(int width = 1280, int height = 720) {
    HeadlessApp::Options o;
    o.width = width;
    o.height = height;
    auto app = std::make_unique<HeadlessApp>(o);
    CommonSetting::Instance().LaunchCount = 1;
    PlayerData::Instance().NotFirstGame = true;
    app->RunFrames(1);
    return app;
}

void ShowNewGame(int mode) {
    GameData::Instance().playMode = mode;
    GameData::Instance().IsContinue = false;
    GamePage::Instance()->Show(true);
}

// Columns of `perColumn` face-up cards (a face-down card on top), the rest in the stock.
void LateGameBoard(HeadlessApp& app, int perColumn) {
    GamePage& p = *GamePage::Existing();
    p.ClearLists();
    app.RunFrames(1);
    LayColumns(p, perColumn, 104 - 10 * perColumn);
    app.RunFrames(2);
}

void OpeningDealFrames(benchmark::State& state, bool draw, bool faces = false) {
    auto app = OpenTable();
    // Four-colour suits in large print: the faces from a sheet of their own.
    PlayOptions::Instance().FourColourSuits = PlayOptions::Instance().LargePrint = faces;
    ShowNewGame(3);
    app->RunFrames(1);
    if (draw) app->backend().DrawEveryFrame(true);
    for (auto _ : state) {
        app->Frame();
        if (GameData::Instance().state == GameState::Playing) {
            state.PauseTiming();
            GameData::Instance().IsRestart = true;
            GamePage::Existing()->Show(true);
            app->RunFrames(1);
            state.ResumeTiming();
        }
    }
    app->backend().DrawEveryFrame(false);
}

void BM_OpeningDealFrame(benchmark::State& state) {
    OpeningDealFrames(state, false);
}
BENCHMARK(BM_OpeningDealFrame)->Unit(benchmark::kMicrosecond);

void BM_OpeningDealFrameWithSoftwareDraw(benchmark::State& state) {
    OpeningDealFrames(state, true);
}
BENCHMARK(BM_OpeningDealFrameWithSoftwareDraw)->Unit(benchmark::kMillisecond);

void BM_OpeningDealFrameWithSoftwareDrawFourColourLargePrint(benchmark::State& state) {
    OpeningDealFrames(state, true, /*faces=*/true);
}
BENCHMARK(BM_OpeningDealFrameWithSoftwareDrawFourColourLargePrint)->Unit(benchmark::kMillisecond);

// Frames of a stock deal onto ten columns of 20 cards; between deals the deal is undone.
void StockDealFrames(benchmark::State& state, bool draw) {
    auto app = OpenTable();
    ShowNewGame(1);
    app->RunSeconds(4.5);
    LateGameBoard(*app, 9);
    GamePage& p = *GamePage::Existing();
    for (int c = 0; c < 10; ++c)
        while (p.Column(c)->size() < 20 && !p.washedCardsList.empty()) {
            PokerCard* card = p.washedCardsList.back();
            p.washedCardsList.pop_back();
            card->CardColumn = c;
            card->IsInGamePool = true;
            card->SetIsBack(true);
            p.Column(c)->insert(p.Column(c)->begin(), card);
        }
    p.RefreshAllColumnMask();
    p.RefreshAllColumnSite(true);
    app->RunSeconds(0.5);
    if (draw) app->backend().DrawEveryFrame(true);
    int frame = 0;
    for (auto _ : state) {
        if (frame == 0) {
            state.PauseTiming();
            p.popStepTime = 0;
            if (!p.StepActions->empty()) {
                p.OnPopStepRelease(nullptr);
                app->RunSeconds(0.6);
            }
            p.ClickCardBackToOpen(nullptr);
            state.ResumeTiming();
        }
        app->Frame();
        frame = (frame + 1) % 45;
    }
    app->backend().DrawEveryFrame(false);
}

void BM_StockDealFrame(benchmark::State& state) {
    StockDealFrames(state, false);
}
BENCHMARK(BM_StockDealFrame)->Unit(benchmark::kMicrosecond);

void BM_StockDealFrameWithSoftwareDraw(benchmark::State& state) {
    StockDealFrames(state, true);
}
BENCHMARK(BM_StockDealFrameWithSoftwareDraw)->Unit(benchmark::kMillisecond);

void BM_OperateHintLateGame(benchmark::State& state) {
    auto app = OpenTable();
    ShowNewGame(3);
    app->RunFrames(2);
    LateGameBoard(*app, 10);
    GamePage& p = *GamePage::Existing();
    for (auto _ : state) {
        p.OperateHint();
        benchmark::DoNotOptimize(p.HintObjList.data());
    }
}
BENCHMARK(BM_OperateHintLateGame)->Unit(benchmark::kMicrosecond);

void BM_SaveLateGame(benchmark::State& state) {
    auto app = OpenTable();
    ShowNewGame(3);
    app->RunFrames(2);
    LateGameBoard(*app, 9);
    GamePage& p = *GamePage::Existing();
    for (int i = 0; i < 200; ++i)
        p.StepActions->push_back({i % 10, (i + 3) % 10, i % 2 == 0, 1});
    for (auto _ : state) {
        p.GameDataSave();
        GameRoot::Instance()->DataSave("");
    }
}
BENCHMARK(BM_SaveLateGame)->Unit(benchmark::kMillisecond);

// The whole table laid out again at 20:9, where the long columns are compressed, fitted to
// show every corner and drawn smaller: what a continued game and a resize pay once.
void BM_LayOutTheLateTable(benchmark::State& state) {
    auto app = OpenTable(2400, 1080);
    ShowNewGame(3);
    app->RunFrames(2);
    LateGameBoard(*app, 10);
    GamePage& p = *GamePage::Existing();
    for (auto _ : state) {
        p.RefreshAllColumnMask();
        p.RefreshAllColumnSite(/*quick=*/true);
    }
}
BENCHMARK(BM_LayOutTheLateTable)->Unit(benchmark::kMicrosecond);

// A window changing between 16:9 and 21:9 with a late game on the table: the page laid out
// again for each shape (the frame that follows draws it).
void BM_FollowAResizedWindow(benchmark::State& state) {
    auto app = OpenTable();
    ShowNewGame(3);
    app->RunFrames(2);
    LateGameBoard(*app, 10);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        app->engine().SetScreenSize(wide ? 2560 : 1280, wide ? 1080 : 720);
        app->Frame();
    }
}
BENCHMARK(BM_FollowAResizedWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
