#include <cmath>
#include <utility>

#include "data/Board.h"
#include "data/GameData.h"
#include "device/Assert.h"
#include "engine/core/Log.h"
#include "engine/ui/Anchor.h"
#include "shell/Config.h"
#include "table/GameConfig.h"
#include "table/TableFixture.h"

namespace {

std::vector<float> SlotsY(GamePage& p, int c) {
    std::vector<float> out;
    for (const PokerCard* card : *p.Column(c))
        out.push_back(card->TargetPosByTween.y);
    return out;
}

const char* kFiveDownAndARun = "s1 s2 s3 s4 s5 SK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3 S2 SA";

}  // namespace

TEST_F(TableTest, AFreshColumnNeedsNoCompression) {
    Open();
    Arrange({"s1 s2 s3 s4 s5 H9", "s1 H9 H8 H7"});
    // A run with room to spare keeps its gap: only a run that would not fit is pressed.
    EXPECT_FLOAT_EQ(page()->PokerCardList_Deal_ParaList[1].showDescendingShow,
                    GameConfig::DealDescendingShowSpace);
    const std::vector<float> expected{49, 44.155f, 39.31f, 34.465f, 29.62f, 24.775f};
    const auto slots = SlotsY(*page(), 0);
    ASSERT_EQ(slots.size(), expected.size());
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_NEAR(slots[i], expected[i], 1e-3);
    EXPECT_FLOAT_EQ(page()->PokerCardList_Deal_ParaList[0].notShowSpace,
                    GameConfig::DealNotShowSpace);
}

TEST_F(TableTest, ALongColumnIsCompressedToEndOnTheScreensBottomLimit) {
    struct Case {
        int width, height;
        float limit, runGap;
    };
    for (const Case& c : {Case{800, 480, -191, 19.2934f}, Case{1280, 768, -191, 19.2934f},
                          Case{800, 450, -176, 18.0434f}}) {
        Launch launch;
        launch.width = c.width;
        launch.height = c.height;
        Open(launch);
        ASSERT_FLOAT_EQ(49 - Config::CalcWidth() * 0.5f, c.limit);
        Arrange({kFiveDownAndARun});
        // Loose enough to take any column apart from the full run: keep the run whole.
        page()->RefreshColumnMask(0, true);
        page()->CalcColumnSpace(0);
        page()->RefreshColumnSite(0, true);
        const PokerCardList_Deal_Para& para = page()->PokerCardList_Deal_ParaList[0];
        EXPECT_NEAR(para.notShowSpace, 1.6958f, 1e-3) << c.height;
        EXPECT_NEAR(para.showSpace, 7.4613f, 1e-3) << c.height;
        EXPECT_NEAR(para.showDescendingShow, c.runGap, 1e-3) << c.height;
        const auto slots = SlotsY(*page(), 0);
        EXPECT_NEAR(slots[5], 40.5212f, 1e-3);
        EXPECT_NEAR(slots.back(), c.limit, 1e-3);
    }
}

TEST_F(TableTest, ARunOfOnlyTheLastCardKeepsTheCompressedRunGap) {
    Open();
    std::string column;
    for (int i = 0; i < 50; ++i)
        column += "s5 ";
    column += "H4 S9";
    Arrange({column});
    const PokerCardList_Deal_Para& para = page()->PokerCardList_Deal_ParaList[0];
    EXPECT_LT(para.notShowSpace, GameConfig::DealNotShowSpace);
    // Step 6 does not run: the run gap is the default shrunk by the same 5 % steps.
    const float steps =
        (GameConfig::DealNotShowSpace - para.notShowSpace) / (GameConfig::DealNotShowSpace * 0.05f);
    EXPECT_NEAR(para.showDescendingShow,
                GameConfig::DealDescendingShowSpace * (1 - 0.05f * std::round(steps)), 1e-3);
    EXPECT_GE(SlotsY(*page(), 0).back(), 49 - Config::CalcWidth() * 0.5f - 0.001f);
}

TEST_F(TableTest, TheMovableRunEndsAtTheFirstBreakAndTheRestIsGrey) {
    Open();
    Arrange({"s4 S9 S7 S6"});
    EXPECT_EQ(page()->AbleToMove(0), 2);
    const auto& col = Col(0);
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(col[1]->CardBgSprite->color, grey);
    EXPECT_EQ(col[1]->CardSuitSprite->color, grey);
    EXPECT_EQ(col[1]->CardNumberSprite->color, engine::Color::White());
    EXPECT_EQ(col[2]->CardBgSprite->color, engine::Color::White());
    EXPECT_EQ(col[3]->CardBgSprite->color, engine::Color::White());
}

TEST_F(TableTest, APickedUpRunMayBeDroppedWhereItsRankFits) {
    Open();
    Arrange({"C10", "D6", "S5", "s2 H9 H8 H7 H6 H5", "", "S10", "H3"});
    GamePage& p = *page();
    p.SelectedCardColumn = 3;
    p.RefreshSelected(false);
    const bool expected[] = {true, true, false, false, true, true, false, true, true, true};
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(p.PokerCardList_Deal_ParaList[static_cast<std::size_t>(c)].isMoveIn_Allowed,
                  expected[c])
            << "column " << c;
    p.SetPokerCardList_Deal_ParaList_isMoveIn_Allowed(-1);
    for (const auto& para : p.PokerCardList_Deal_ParaList)
        EXPECT_FALSE(para.isMoveIn_Allowed);
}

TEST_F(TableTest, OnlyTheStocksTopCardTakesTouches) {
    Open();
    Arrange({}, "s1 s2 s3");
    const auto& stock = page()->washedCardsList;
    EXPECT_FALSE(stock[0]->CardBackBoxCollider2D->enabled());
    EXPECT_FALSE(stock[1]->CardBackBoxCollider2D->enabled());
    EXPECT_TRUE(stock[2]->CardBackBoxCollider2D->enabled());
}

TEST_F(TableTest, TheScreenFollowsTheDesignHeightWhileTheTableStays) {
    Launch launch;
    launch.width = 800;
    launch.height = 450;
    Open(launch);
    StartGame(1);
    auto y = [&](const char* path) {
        const engine::GameObject* o = app().Find(std::string("GamePage/BackContainer/bg/") + path);
        return o ? o->localPosition.y : -9999.f;
    };
    EXPECT_FLOAT_EQ(y("stepIcon"), 133.125f);
    EXPECT_FLOAT_EQ(y("scoreValueNumber"), 128.4375f);
    EXPECT_FLOAT_EQ(y("btnPopStep"), 192.1875f);
    EXPECT_FLOAT_EQ(y("btnHint"), 130.3125f);
    EXPECT_FLOAT_EQ(Pos(Col(4)[0]).y, 49);
    EXPECT_FLOAT_EQ(Pos(page()->washedCardsList[0]).y, 163);
}

// The round buttons and the counters stay clear of each other and of the table (stock,
// foundation, placeholders, column cards), from 5:3 screens to 21:9 ones.
TEST_F(TableTest, TheTopBarSitsClearOfTheTableAtEveryAspect) {
    const std::vector<std::string> buttons{"btnPause/_buttonGo", "btnHint/_buttonGo",
                                           "btnPopStep/_buttonGo"};
    const std::vector<std::string> counters{
        "stepIcon",  "stepCountsNumber", "scoreIcon",     "scoreValueNumber",
        "clockIcon", "clockValueNumber", "highScoreIcon", "highScoreValueNumber"};
    for (int height : {480, 450, 400, 369, 337}) {
        Launch launch;
        launch.width = 800;
        launch.height = height;
        Open(launch);
        StartGame(1);
        auto rect = [&](const std::string& path) {
            engine::Rect r;
            EXPECT_TRUE(engine::Anchor::WorldRectOf(app().Find(path), r)) << path;
            return r;
        };
        auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
            return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
        };
        std::vector<std::pair<std::string, engine::Rect>> bar, table;
        for (const auto& n : buttons)
            bar.emplace_back(n, rect("GamePage/BackContainer/bg/" + n));
        for (const auto& n : counters)
            bar.emplace_back(n, rect("GamePage/BackContainer/bg/" + n));
        for (const char* n :
             {"btnResetBackCards/_buttonGo", "cardCollectionFirst", "carddealPosition_0/_buttonGo"})
            table.emplace_back(n, rect(std::string("GamePage/gameContainer/gameContainerGo/") + n));
        std::vector<const PokerCard*> cards(page()->washedCardsList.begin(),
                                            page()->washedCardsList.end());
        for (int c = 0; c < 10; ++c)
            cards.insert(cards.end(), Col(c).begin(), Col(c).end());
        for (const PokerCard* card : cards)
            table.emplace_back(CardText(card),
                               rect(card->CardBackSprite->gameObject()->Path().substr(8)));
        for (const auto& [name, r] : bar) {
            for (const auto& [other, o] : table)
                EXPECT_FALSE(overlap(r, o)) << name << " and " << other << " at height " << height;
            if (name.find("_buttonGo") == std::string::npos) continue;
            for (const auto& [other, o] : bar) {
                if (other != name) {
                    EXPECT_FALSE(overlap(r, o))
                        << name << " and " << other << " at height " << height;
                }
            }
        }
    }
}

// The lettered tip keeps its proportions; on a wide screen the table beside it is dimmed
// too, and the dimmer leaves with the tip.
TEST_F(TableTest, TheFirstGameTipDimsTheWholeTableUntilItIsDismissed) {
    Launch launch;
    launch.width = 2560;
    launch.height = 1080;
    launch.notFirstGame = false;
    Open(launch);
    GameData::Instance().playMode = 1;
    GamePage::Instance()->Show(true);
    app().RunSeconds(0.5);
    const std::string dim = "GamePage/frontContainer/btnTips/tipMask";
    engine::Rect r;
    ASSERT_TRUE(engine::Anchor::WorldRectOf(app().Find(dim), r));
    EXPECT_LE(r.left, -400);
    EXPECT_GE(r.right, 400);
    EXPECT_LE(r.bottom, -168);
    EXPECT_GE(r.top, 168);
    EXPECT_GE(app().Get<engine::SpriteWidget>(dim)->color.a, 0.5f);
    page()->OnBtnTipRelease(nullptr);
    app().RunFrames(2);
    EXPECT_EQ(app().Find(dim), nullptr);
}

TEST_F(TableTest, ABadColumnNumberInAPlayersBuildIsLoggedAndReadsAsAnEmptyColumn) {
    Open();
    Arrange({"SK", "H5"});
    Assert::SetFatal(false);
    engine::Log::Clear();
    GamePage& p = *page();
    for (int c : {Board::Stock, Board::Columns, Board::Foundation}) {
        EXPECT_TRUE(p.ColumnAt(c).empty()) << c;
        EXPECT_TRUE(std::as_const(p).ColumnAt(c).empty()) << c;
    }
    Assert::SetFatal(true);
    EXPECT_EQ(engine::Log::Lines().size(), 6u);
    EXPECT_EQ(ColumnText(0), "SK");
    EXPECT_EQ(&p.ColumnAt(1), p.Column(1));
    EXPECT_TRUE(BoardIsWhole(2));
}

// A slide lands each card back at its resting depth: when the column is refreshed again
// before the first slide ends, when a card is hinted meanwhile (it stays above the hint's
// dimmer), and when the run is lifted and put straight back onto a card still sliding.
TEST_F(TableTest, ASlidingColumnLandsAtItsRestingDepths) {
    enum class During { Refresh, Hint, LiftAndPutBack };
    for (const During during : {During::Refresh, During::Hint, During::LiftAndPutBack}) {
        Open();
        Arrange({"D2", "D2", "D2", "D2", "s3 S9 H8 H7"});
        GamePage& p = *page();
        for (int k = 1; k < 4; ++k) {
            PokerCard* card = Col(4)[static_cast<std::size_t>(k)];
            card->PlaceAt(card->gameObject()->localPosition + engine::Vec3{0, 10, 0});
        }
        p.RefreshColumnSite(4, /*quick=*/false, /*expect=*/-1, /*downUpQuick=*/false, 0);
        app().RunFrames(2);
        if (during == During::LiftAndPutBack) {
            p.SelectedCardColumn = 4;
            p.OnPlayerSelected(Col(4).back());
            ASSERT_EQ(SelectionText(), "H8 H7");
            p.CancelSelectedCardList(/*quick=*/true);
        } else {
            p.RefreshColumnSite(4, /*quick=*/false, /*expect=*/-1, /*downUpQuick=*/false, 0);
            if (during == During::Hint) Col(4).back()->SetIsChecking(true);
        }
        Settle(0.5);
        const int c = static_cast<int>(during);
        ASSERT_EQ(Col(4).size(), 4u) << c;
        for (int k = 0; k < 4; ++k) {
            const PokerCard* card = Col(4)[static_cast<std::size_t>(k)];
            const int raise = during == During::Hint && k == 3 ? Board::HintRaise : 0;
            EXPECT_EQ(card->CurrentDepth(), Board::DepthStep * (k + 1) + raise)
                << "case " << c << " card " << k;
        }
    }
}
