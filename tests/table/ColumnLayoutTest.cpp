#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

#include "app/Dump.h"
#include "data/Board.h"
#include "data/GameData.h"
#include "data/PlayOptions.h"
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
    EXPECT_NEAR(page()->PokerCardList_Deal_ParaList[1].showDescendingShow, 48.45f, 1e-4);
    const std::vector<float> expected{49, 44.155f, 39.31f, 34.465f, 29.62f, 24.775f};
    const auto slots = SlotsY(*page(), 0);
    ASSERT_EQ(slots.size(), expected.size());
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_NEAR(slots[i], expected[i], 1e-3);
    EXPECT_NEAR(page()->PokerCardList_Deal_ParaList[0].notShowSpace, 4.845f, 1e-4);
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
    Open();  // design height 450: the limit is 49 - 225 = -176
    std::string column;
    for (int i = 0; i < 50; ++i)
        column += "s5 ";
    column += "H4 S9";
    Arrange({column});
    // 50 face-down gaps and one face-up gap: 50 x 4.845 + 21.318 = 263.568 at first, 95 %,
    // 90 % and 85 % of it after one, two and three steps; 224.0328 is the first to fit in
    // the 225 units. The run is the S9 alone, so its gap stays 85 % of 48.45.
    const PokerCardList_Deal_Para& para = page()->PokerCardList_Deal_ParaList[0];
    EXPECT_NEAR(para.notShowSpace, 4.11825f, 1e-3);
    EXPECT_NEAR(para.showSpace, 18.1203f, 1e-3);
    EXPECT_NEAR(para.showDescendingShow, 41.1825f, 1e-3);
    EXPECT_NEAR(SlotsY(*page(), 0).back(), -175.0328f, 1e-3);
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

namespace {

// A column of `length` cards, `down` of them face down; `run`: it ends in a 13-card run,
// else in face-up cards that never extend one another (its run is its last card).
std::string LongColumn(int length, int down, bool run) {
    static const char* const kBroken[] = {"H9", "S4", "D7", "C2", "HQ", "S6", "D10",
                                          "C5", "HJ", "S3", "D8", "CK", "H2"};
    static const char* const kRun[] = {"SK", "SQ", "SJ", "S10", "S9", "S8", "S7",
                                       "S6", "S5", "S4", "S3",  "S2", "SA"};
    std::string out;
    const int tail = run ? 13 : 0;
    for (int i = 0; i < length; ++i) {
        const std::string card = i < down             ? "s5"
                                 : i >= length - tail ? kRun[i - (length - tail)]
                                                      : kBroken[(i - down) % 13];
        out += card + " ";
    }
    return out;
}

}  // namespace

// Every face-up card of a column shows at least its corner (scaled with the card), and the
// whole column lies on the screen below its top: long late-game columns on every shape,
// with the usual corner and with large print's, 1.4 times as tall.
TEST_F(TableTest, EveryFaceUpCardOfALongColumnShowsItsCornerOnEveryScreen) {
    struct Size {
        int width, height;
    };
    struct Column {
        int length, down;
        bool run;
    };
    const Size sizes[] = {{2400, 1080}, {2560, 1080}, {1600, 720}, {1280, 720}, {1024, 768}};
    const Column columns[] = {{22, 5, false}, {22, 5, true},  {28, 5, false},
                              {28, 5, true},  {36, 5, false}, {36, 5, true}};
    for (const bool large : {false, true})
        for (const Size& size : sizes) {
            Launch launch;
            launch.width = size.width;
            launch.height = size.height;
            Open(launch);
            PlayOptions::Instance().LargePrint = large;
            const float corner =
                GameConfig::CardCornerHeight * (large ? GameConfig::LargeCornerScale : 1);
            const float half = Config::CalcWidth() / 2;
            const float cardHalf = GameConfig::CardHeight * GameConfig::CardCommonScale.y / 2;
            for (const Column& column : columns) {
                const std::string where =
                    std::to_string(size.width) + "x" + std::to_string(size.height) + ", " +
                    std::to_string(column.length) + " cards" +
                    (column.run ? " ending in a run" : "") + (large ? ", large print" : "");
                // In column 0 and, lifted and put back, in column 9 (the lift goes home).
                Arrange({LongColumn(column.length, column.down, column.run), "", "", "", "", "", "",
                         "", "", LongColumn(column.length, column.down, column.run)});
                page()->SelectedCardColumn = 9;
                page()->OnPlayerSelected(Col(9).back());
                ASSERT_FALSE(page()->SelectedCardsList.empty()) << where;
                page()->CancelSelectedCardList(/*quick=*/false);
                Settle(0.5);
                for (int c : {0, 9}) {
                    const auto& col = Col(c);
                    ASSERT_EQ(static_cast<int>(col.size()), column.length) << where;
                    EXPECT_EQ(col.back()->CardNumberSprite->spriteName().rfind(
                                  large ? "cardL_" : "card_", 0),
                              0u)
                        << where;
                    const float scale =
                        col[0]->gameObject()->localScale.y / GameConfig::CardCommonScale.y;
                    for (std::size_t i = 0; i < col.size(); ++i) {
                        const PokerCard* card = col[i];
                        EXPECT_FLOAT_EQ(
                            card->gameObject()->localScale.y / GameConfig::CardCommonScale.y, scale)
                            << where << " card " << i;
                        if (card->IsBack() || i + 1 == col.size()) continue;
                        const float strip = card->gameObject()->localPosition.y -
                                            col[i + 1]->gameObject()->localPosition.y;
                        EXPECT_GE(strip, corner * scale - 1e-3f)
                            << where << " column " << c << " card " << i;
                    }
                    const float top = col.front()->gameObject()->localPosition.y + cardHalf * scale;
                    const float bottom =
                        col.back()->gameObject()->localPosition.y - cardHalf * scale;
                    EXPECT_LE(top, GamePage::ColumnTopY() + cardHalf + 1e-3f) << where;
                    EXPECT_GE(bottom, -half) << where << " column " << c;
                }
            }
        }
}

// Where the compression would cover a corner, face-down cards give up their room first
// (down to a thin edge), then the widest face-up gaps, the run's no wider than the cards'
// above it; only when even that cannot show every corner are the cards drawn smaller.
TEST_F(TableTest, AColumnTooLongToReadGivesUpFaceDownRoomFirstThenShrinksItsCards) {
    Launch launch;
    launch.width = 2400;
    launch.height = 1080;
    Open(launch);
    // Five face down, nine face up above a four-card run.
    Arrange({"s5 s5 s5 s5 s5 H9 S4 D7 C2 HQ S6 D10 C5 HJ H4 H3 H2 HA", LongColumn(36, 5, true)});
    const PokerCardList_Deal_Para& fits = page()->PokerCardList_Deal_ParaList[0];
    EXPECT_FLOAT_EQ(fits.cardScale, 1);
    EXPECT_FLOAT_EQ(fits.notShowSpace, GameConfig::CardThinEdge);
    EXPECT_GE(fits.showSpace, GameConfig::CardCornerHeight);
    EXPECT_FLOAT_EQ(fits.showDescendingShow, fits.showSpace);
    EXPECT_NEAR(Col(0).back()->TargetPosByTween.y, GamePage::BottomLimit(), 1e-3);
    EXPECT_TRUE(page()->ShowsEveryCorner(0));

    const PokerCardList_Deal_Para& small = page()->PokerCardList_Deal_ParaList[1];
    EXPECT_LT(small.cardScale, 0.6f);
    EXPECT_GT(small.cardScale, 0.4f);
    EXPECT_FLOAT_EQ(small.notShowSpace, GameConfig::CardThinEdge * small.cardScale);
    EXPECT_FLOAT_EQ(small.showSpace, GameConfig::CardCornerHeight * small.cardScale);
    EXPECT_FLOAT_EQ(small.showDescendingShow, small.showSpace);
    EXPECT_TRUE(page()->ShowsEveryCorner(1));
    // The dump tells the size each card is drawn at; lifted cards are drawn larger.
    page()->SelectedCardColumn = 0;
    page()->RefreshSelected(/*sound=*/false);
    const nlohmann::json dump = nlohmann::json::parse(BuildDump(app().engine()));
    for (const auto& card : dump["game"]["columns"][1])
        EXPECT_NEAR(card["scale"].get<double>(), small.cardScale, 1e-4);
    EXPECT_NEAR(dump["game"]["columns"][0][0]["scale"].get<double>(), 1, 1e-6);
    ASSERT_EQ(dump["game"]["selection"].size(), 4u);
    for (const auto& card : dump["game"]["selection"])
        EXPECT_NEAR(card["scale"].get<double>(),
                    GameConfig::CardSelectScale.y / GameConfig::CardCommonScale.y, 1e-4);
    page()->CancelSelectedCardList(/*quick=*/true);
    // Moves off the column give its cards their full size back as they settle.
    for (int target = 2; target < 10; ++target) {
        page()->SelectedCardColumn = 1;
        page()->RefreshSelected(/*sound=*/false);
        ASSERT_FALSE(page()->SelectedCardsList.empty()) << target;
        page()->OnPlayerReleased(Board::NoColumn, target);
        Settle(0.5);
    }
    EXPECT_EQ(Col(1).size(), 16u);
    EXPECT_FLOAT_EQ(page()->ColumnScale(1), 1);
    for (const PokerCard* card : Col(1))
        EXPECT_FLOAT_EQ(card->gameObject()->localScale.y, GameConfig::CardCommonScale.y);
}

// A lifted or hinted run is drawn enlarged: in a column that reaches the bottom, or in the
// outer columns, its pictures move as one to stay within the table's own edges.
TEST_F(TableTest, ALiftedOrHintedRunStaysWithinTheTable) {
    Launch launch;
    launch.width = 2400;
    launch.height = 1080;
    launch.dpi = 400;
    Open(launch);
    const std::string tall =
        "s5 s5 s5 s5 s5 H9 S4 D7 C2 HQ S6 D10 C5 HJ S9 S8 S7 S6 S5 S4 S3 S2 SA";
    const float half = Config::CalcWidth() / 2;
    const float cardW = 80 * GameConfig::CardCommonScale.x / 2;
    const float left = GamePage::ColumnPoint(0).x - cardW;
    const float right = GamePage::ColumnPoint(9).x + cardW;
    auto drawn = [&](const PokerCard* card) {
        engine::Rect r;
        EXPECT_TRUE(engine::Anchor::WorldRectOf(card->CardBgSprite->gameObject(), r));
        return r;
    };
    auto expectInside = [&](const GamePage::CardList& cards, const std::string& what) {
        ASSERT_FALSE(cards.empty()) << what;
        const float lift = cards.front()->gameObject()->localPosition.y - drawn(cards.front()).top;
        for (const PokerCard* card : cards) {
            const engine::Rect r = drawn(card);
            EXPECT_GT(card->gameObject()->localScale.y, card->RestScale().y * 1.2f) << what;
            EXPECT_GE(r.left, left - 1e-3f) << what << " " << CardText(card);
            EXPECT_LE(r.right, right + 1e-3f) << what << " " << CardText(card);
            EXPECT_GE(r.bottom, -half) << what << " " << CardText(card);
            // As one: every card moved alike, so the run keeps its spacing.
            EXPECT_NEAR(card->gameObject()->localPosition.y - r.top, lift, 1e-3f) << what;
        }
    };
    for (int column : {0, 9}) {
        std::array<std::string, 10> columns{};
        columns[static_cast<std::size_t>(column)] = tall;
        columns[static_cast<std::size_t>(column == 0 ? 1 : 8)] = "H10";
        Arrange(columns);
        page()->checkHint = false;
        page()->SelectedCardColumn = column;
        page()->OnPlayerSelected(Col(column).back());
        app().RunFrames(2);
        expectInside(page()->SelectedCardsList, "lifted from " + std::to_string(column));
        page()->CancelSelectedCardList(/*quick=*/true);
        app().RunFrames(2);
        for (const PokerCard* card : Col(column))
            EXPECT_EQ(card->CardBgSprite->gameObject()->localPosition, engine::Vec3{})
                << "at rest the picture lies on the card";
        page()->OnHintRelease(nullptr);
        Settle(0.3);
        expectInside(page()->SelectedCardsList, "hinted in " + std::to_string(column));
        page()->CheckEffectSetFalse();
        page()->CancelSelectedCardList(/*quick=*/true);
    }
}
