/*
 * Checks where a lifted run of cards lands after a tap, double tap, drag or drop, and when it goes
 * home instead. Every test opens a table and lays out its columns as text, then sends pointer
 * input through the app or calls the page's handlers directly, in which case it sets the selected
 * column first. In that text a lower-case suit letter is a face-down card and the last card lies
 * on top. Lifted cards leave their column, so column and selection texts are read together. The
 * uncovered card turns up later, hence the waits.
 */
#include <cmath>

#include "data/Board.h"
#include "data/GameData.h"
#include "engine/ui/UIRoot.h"
#include "table/DoubleClickButtonEle.h"
#include "table/TableFixture.h"

namespace {

// A two takes nothing but an ace, so the sevens and nines lifted here fit no column until a test
// overwrites one in its own copy.
const std::array<std::string, 10> kNoFits = {"D2", "D2", "D2", "D2", "D2",
                                             "D2", "D2", "D2", "D2", "D2"};

}  // namespace

TEST_F(TableTest, TappingARunThenAnotherColumnMovesItThere) {
    Open();
    Arrange({"D2", "D2", "s3 H9", "D2", "D2", "S10", "D2", "D2", "D2", "D2"});
    app().ClearSounds();
    TapCard(Col(2).back());
    EXPECT_EQ(SelectionText(), "H9");
    TapCard(Col(5).back());
    EXPECT_EQ(ColumnText(5), "S10 H9");
    EXPECT_TRUE(page()->SelectedCardsList.empty());
    const auto sounds = app().Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "put"), sounds.end());
    Settle(0.5);
    EXPECT_EQ(ColumnText(2), "S3");
}

// S4 cannot take H9, so the tap counts as a new choice: H9 returns to column 2, where it covers s3
// again, and S4 is lifted.
TEST_F(TableTest, ATapOnAColumnThatDoesNotFitSelectsThatColumnInstead) {
    Open();
    Arrange({"D2", "D2", "s3 H9", "D2", "D2", "S4", "D2", "D2", "D2", "D2"});
    TapCard(Col(2).back());
    TapCard(Col(5).back());
    EXPECT_EQ(ColumnText(2), "s3 H9");
    EXPECT_EQ(SelectionText(), "S4");
    EXPECT_TRUE(page()->StepActions->empty());
}

TEST_F(TableTest, ATapOnTheLiftedRunKeepsItLifted) {
    Open();
    Arrange({"D2", "D2", "s3 H9 H8", "D2", "D2", "S4", "D2", "D2", "D2", "D2"});
    TapCard(Col(2).back());
    ASSERT_EQ(SelectionText(), "H9 H8");
    const PokerCard* h9 = page()->SelectedCardsList.front();
    // Aims 30 units above the nine's position, clear of the eight that is laid over its lower
    // part.
    app().Tap(Pos(h9).x, Pos(h9).y + 30);
    EXPECT_EQ(SelectionText(), "H9 H8");
    EXPECT_GT(h9->CurrentDepth(), 350);
}

// A finger's tap drifts a little: within the touch slop (8 dp) it still lifts the run and
// keeps it lifted; a real move drags it, and a drag that reaches no column puts it back.
TEST_F(TableTest, ADriftingTapIsStillATapAndAMoveIsADrag) {
    // The slop in pixels is 8 * dpi / 160, so 8 px at 160 dpi and 20 px at 400. A drift of 12 px
    // is therefore a drag in the second case and a tap in the fourth.
    struct Case {
        int width, height;
        float dpi;
        float drift;  // pixels
        bool tap;
    };
    const Case cases[] = {
        {1280, 720, 160, 5, true},   {1280, 720, 160, 12, false},  {1280, 720, 400, 5, true},
        {1280, 720, 400, 12, true},  {1280, 720, 400, 40, false},  {2400, 1080, 400, 8, true},
        {2400, 1080, 400, 12, true}, {2400, 1080, 400, 40, false},
    };
    for (const Case& c : cases) {
        Launch launch;
        launch.width = c.width;
        launch.height = c.height;
        launch.dpi = c.dpi;
        Open(launch);
        Arrange({"D2", "D2", "s3 H9", "D2", "D2", "S4", "D2", "D2", "D2", "D2"});
        const engine::Vec3 at = Pos(Col(2).back());
        const engine::Vec2 px = engine::UIRoot::DesignToScreen({at.x, at.y});
        // 0.6 and 0.8 form a unit vector, so dx is the real distance: 12 px becomes 7.2 in x and
        // 9.6 in y. Each event gets its own frame, so the phases are handled one after another.
        auto finger = [&](engine::PointerPhase phase, float dx) {
            app().engine().QueuePointer({phase, px.x + dx * 0.6f, px.y + dx * 0.8f, true});
            app().Frame();
        };
        finger(engine::PointerPhase::Down, 0);
        for (int step = 1; step <= 4; ++step)
            finger(engine::PointerPhase::Move, c.drift * static_cast<float>(step) / 4);
        finger(engine::PointerPhase::Up, c.drift);
        Settle(0.5);
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                                  std::to_string(static_cast<int>(c.dpi)) + " dpi, " +
                                  std::to_string(static_cast<int>(c.drift)) + " px";
        // After a tap H9 is still in the hand and s3 lies alone; after a drag the hand is empty
        // and H9 covers s3 again.
        EXPECT_EQ(SelectionText(), c.tap ? "H9" : "") << where;
        EXPECT_EQ(ColumnText(2), c.tap ? "s3" : "s3 H9") << where;
    }
}

// The second tap of a double tap lands a little beside the first.
TEST_F(TableTest, ADoubleTapWhoseTapsDriftApartWithinTheSlopStillMoves) {
    Launch launch;
    launch.width = 2400;
    launch.height = 1080;
    launch.dpi = 400;
    Open(launch);
    Arrange({"D2", "D2", "s3 H9", "D2", "D2", "H10", "D2", "D2", "D2", "D2"});
    const engine::Vec3 at = Pos(Col(2).back());
    const engine::Vec2 px = engine::UIRoot::DesignToScreen({at.x, at.y});
    auto tap = [&](float dx, float dy) {
        for (auto phase :
             {engine::PointerPhase::Down, engine::PointerPhase::Move, engine::PointerPhase::Up}) {
            const float k = phase == engine::PointerPhase::Down ? 0.f : 1.f;
            app().engine().QueuePointer({phase, px.x + dx + 3 * k, px.y + dy + 4 * k, true});
            app().Frame();
        }
    };
    tap(0, 0);
    app().RunFrames(4);
    // The second press is 10 and 9 px off the first, about 13.5 px. That is inside the 20 px slop
    // at 400 dpi, though it would exceed the 8 px of a 160 dpi screen.
    tap(10, -9);
    Settle(0.5);
    EXPECT_EQ(ColumnText(5), "H10 H9");
    EXPECT_EQ(ColumnText(2), "S3");
}

TEST_F(TableTest, BackgroundTapsFarApartAreTwoSingleTapsEachWhereItWas) {
    Open();
    Arrange(kNoFits);
    DoubleClickButtonEle* surface = page()->bgDoubleClickButton;
    std::vector<engine::Vec3> taps;
    int doubles = 0;
    // Both callbacks are replaced by counters, so these taps are recorded here. The half-second
    // waits let a single tap be reported, which happens only once no second tap can join it.
    surface->OnClick = [&](engine::Vec3 at) { taps.push_back(at); };
    surface->OnBgDoubleClick = [&](engine::SpriteWidget*) { ++doubles; };
    app().Tap(-300, -150);
    app().RunFrames(4);
    app().Tap(100, -150);
    app().RunSeconds(0.5);
    EXPECT_EQ(doubles, 0);
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_NEAR(taps[0].x, -300, 0.5);
    EXPECT_NEAR(taps[1].x, 100, 0.5);

    taps.clear();
    app().Tap(-300, -150);
    app().RunFrames(4);
    app().Tap(-297, -148);  // 5 px from the first at 1280 wide
    app().RunSeconds(0.5);
    EXPECT_EQ(doubles, 1);
    EXPECT_TRUE(taps.empty());

    // Just beyond the finger's 8 px slop: two taps again.
    app().Tap(-300, -150);
    app().RunFrames(4);
    app().Tap(-294, -148);  // 10 px
    app().RunSeconds(0.5);
    // The count still stands at 1 from the pair before, while the list was empty and now holds
    // both taps.
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(taps.size(), 2u);
}

TEST_F(TableTest, ADragDropsOnTheNearestAcceptingColumnWithin66Units) {
    struct Case {
        float distance;
        bool moves;
    };
    for (const Case& c : {Case{60, true}, Case{70, false}}) {
        Open();
        auto columns = kNoFits;
        columns[0] = "s4 S9";
        columns[3] = "H10";
        Arrange(columns);
        const engine::Vec3 from = Pos(Col(0).back());
        // Stopping 60 units short of column 3 leaves the card nearer to column 2, but that D2
        // refuses S9, so the farther H10 gets it. At 70 units H10 is out of reach too and the run
        // goes home.
        const float toX = GamePage::ColumnPoint(3).x - c.distance;
        app().Drag(from.x, from.y, toX, from.y, 12);
        Settle(0.5);
        EXPECT_EQ(ColumnText(3), c.moves ? "H10 S9" : "H10") << c.distance;
        EXPECT_EQ(ColumnText(0), c.moves ? "S4" : "s4 S9") << c.distance;
        if (!c.moves) {
            EXPECT_FLOAT_EQ(Pos(Col(0).back()).x, GamePage::ColumnPoint(0).x);
        }
    }
}

TEST_F(TableTest, ADragNoColumnAcceptsTriesTheColumnUnderTheCardAndFliesBack) {
    Open();
    auto columns = kNoFits;
    columns[0] = "S9";
    Arrange(columns);
    app().Drag(-353, 49, GamePage::ColumnPoint(5).x, 49, 12);
    Settle(0.5);
    EXPECT_EQ(ColumnText(0), "S9");
    EXPECT_EQ(ColumnText(5), "D2");
    EXPECT_TRUE(page()->SelectedCardsList.empty());
}

TEST_F(TableTest, ADragFarOffTheScreenIsTakenAtItsEdgeAndTheRunFliesBack) {
    Open();
    auto columns = kNoFits;
    columns[4] = "S9";
    Arrange(columns);
    const PokerCard* card = Col(4).back();
    const engine::Vec3 from = Pos(card);
    app().Press(from.x, from.y);
    // -1e38 fits a float but its square does not, and -1e300 fits only a double. The held card
    // must still stay within 800 units of its start on both axes; a NaN position would fail those
    // comparisons as well.
    for (double far : {-1e5, -1e38, -1e300})
        app().Move(far, far);
    const engine::Vec3 held = card->gameObject()->localPosition;
    EXPECT_LT(std::fabs(held.x - from.x), 800.f);
    EXPECT_LT(std::fabs(held.y - from.y), 800.f);
    app().Release(-1e38, -1e38);
    Settle(0.5);
    EXPECT_EQ(ColumnText(4), "S9");
    EXPECT_TRUE(page()->SelectedCardsList.empty());
}

TEST_F(TableTest, ADropOverTheStockRowNeverMoves) {
    Open();
    auto columns = kNoFits;
    columns[0] = "S9";
    columns[1] = "H10";
    Arrange(columns);
    // H10 would take S9 at this x. Only the height refuses the drop: 105 is up in the stock row,
    // while the column's first card lies at 49.
    app().Drag(-353, 49, GamePage::ColumnPoint(1).x, 105, 12);
    Settle(0.5);
    EXPECT_EQ(ColumnText(0), "S9");
    EXPECT_EQ(ColumnText(1), "H10");
}

TEST_F(TableTest, EquallyNearAcceptingColumnsGoToTheLowerOne) {
    Open();
    auto columns = kNoFits;
    columns[0] = "S9";
    columns[2] = "H10";
    columns[3] = "D10";
    Arrange(columns);
    GamePage& p = *page();
    p.SelectedCardColumn = 0;
    p.OnPlayerSelected(Col(0).back());
    PokerCard* card = p.SelectedCardsList.front();
    // The position is set by hand to get an exact tie, which pointer input could miss by a
    // rounding error. Both tens accept S9 and are equally far away, so the lower column number
    // must decide.
    card->gameObject()->localPosition.x =
        (GamePage::ColumnPoint(2).x + GamePage::ColumnPoint(3).x) / 2;
    card->DragOrNot = true;
    p.SelectedCardTransform.Reset(card->gameObject());
    p.OnPlayerReleased(0, -1, {.reselect = true});
    EXPECT_EQ(ColumnText(2), "H10 S9");
}

TEST_F(TableTest, BackgroundTapsTargetTheColumnBandBelowTheCards) {
    struct Case {
        float x, y;
        bool moves;
    };
    // The first x lies left of column 0's band, which starts at -400, and still counts as column
    // 0. The other three pin the upper limit: y = 49 is accepted and 49.5 is not.
    const Case cases[] = {
        {-430, 0, true}, {-353, 49, true}, {-353, 49.5f, false}, {-353, 50, false}};
    for (const Case& c : cases) {
        Open();
        auto columns = kNoFits;
        columns[0] = "H10";
        columns[4] = "S9";
        Arrange(columns);
        page()->SelectedCardColumn = 4;
        page()->OnPlayerSelected(Col(4).back());
        page()->OnBgClick({c.x, c.y, 0});
        EXPECT_EQ(ColumnText(0), c.moves ? "H10 S9" : "H10") << c.x << "," << c.y;
    }
}

// Each column owns an 80-unit band: a background tap's runs from 80c - 400 to 80c - 320,
// a tap on a card is judged 7 units further left. Both edges of every band, a quarter unit
// inside.
TEST_F(TableTest, EveryColumnsBandReachesBothItsEdges) {
    Open();
    for (const bool onCard : {false, true}) {
        for (int c = 0; c < 10; ++c) {
            // For column 3 the felt band starts at 240 - 400 = -160, so x is -159.75 and -80.25.
            // For a card it starts at 240 - 393 = -153, and taking off the 7 units gives the same
            // two points.
            const float left = 80.f * static_cast<float>(c) - (onCard ? 393 : 400);
            for (const float x : {left + 0.25f, left + 79.75f}) {
                // The run must come from a column other than the one tested. All the others show
                // H10 and would accept S9, so a wrong band puts the run on a neighbour and the
                // check on column c fails.
                const int source = c == 4 ? 5 : 4;
                std::array<std::string, 10> columns;
                columns.fill("H10");
                columns[static_cast<std::size_t>(source)] = "S9";
                Arrange(columns);
                GamePage& p = *page();
                p.SelectedCardColumn = source;
                p.OnPlayerSelected(Col(source).back());
                if (onCard) {
                    PokerCard* card = p.SelectedCardsList.front();
                    card->gameObject()->localPosition.x = x;
                    p.SelectedCardTransform.Reset(card->gameObject());
                    p.OnPlayerReleased(Board::NoColumn, Board::NoColumn);
                } else {
                    p.OnBgClick({x, 0, 0});
                }
                EXPECT_EQ(ColumnText(c), "H10 S9")
                    << (onCard ? "a card" : "the felt") << " at x = " << x;
            }
        }
    }
}

TEST_F(TableTest, ARealBackgroundTapMovesTheRunThreeTenthsOfASecondLater) {
    Open();
    auto columns = kNoFits;
    columns[0] = "H10";
    columns[4] = "S9";
    Arrange(columns);
    TapCard(Col(4).back());
    app().Tap(-353, -150);
    // The felt holds a tap back until it can no longer become a double tap. After 0.2 s the run
    // has not moved; after 0.35 s in all it has.
    app().RunSeconds(0.2);
    EXPECT_EQ(ColumnText(0), "H10");
    app().RunSeconds(0.15);
    EXPECT_EQ(ColumnText(0), "H10 S9");
}

TEST_F(TableTest, ADoubleTapSendsTheRunToTheLowestSameSuitCardOneHigher) {
    struct Case {
        const char* col3;
        const char* col6;
        const char* col3After;
    };
    // In the first case both clubs eights fit and column 3 wins as the lower one. In the second
    // the eights have the right rank but another suit, which a double tap does not accept, so
    // neither column gains a card.
    for (const Case& c : {Case{"C8", "C8", "C8 C7 C6"}, Case{"D8", "H8", "D8"}}) {
        Open();
        auto columns = kNoFits;
        columns[1] = "s5 C7 C6";
        columns[3] = c.col3;
        columns[6] = c.col6;
        Arrange(columns);
        app().DoubleTap(Pos(Col(1)[1]).x, Pos(Col(1)[1]).y + 30);
        Settle(0.5);
        EXPECT_EQ(ColumnText(3), c.col3After);
        EXPECT_EQ(ColumnText(6), c.col6);
    }
}

TEST_F(TableTest, ReleasingOnAnEmptyColumnsPlaceholderMovesTheRunThere) {
    Open();
    auto columns = kNoFits;
    columns[0] = "s4 S9";
    columns[7] = "";
    Arrange(columns);
    TapCard(Col(0).back());
    app().Tap(GamePage::ColumnPoint(3).x, 53 + 48);  // column 3's placeholder holds cards
    EXPECT_EQ(ColumnText(3), "D2");
    EXPECT_EQ(ColumnText(0), "s4");
    EXPECT_EQ(SelectionText(), "S9");
    app().Tap(GamePage::ColumnPoint(7).x, 53);
    Settle(0.5);
    EXPECT_EQ(ColumnText(7), "S9");
    EXPECT_EQ(ColumnText(0), "S4");
    EXPECT_TRUE(page()->SelectedCardsList.empty());
    // The step reads source, target, number of cards, and whether the card above was turned up:
    // one card from 0 to 7, with s4 turned to S4.
    EXPECT_EQ(page()->StepActions->back().ToString(), "0_7_1_True");
}

TEST_F(TableTest, ABackgroundDragEndReadsThePreviousDragsDirection) {
    struct Case {
        float x;
        bool left;
        int target;
    };
    // The same x of -310 gives column 1 or column 0 depending on the direction flag alone. With
    // the flag set, the border between the two columns lies somewhere between -310 and -300.
    for (const Case& c : {Case{-310, false, 1}, Case{-310, true, 0}, Case{-300, true, 1}}) {
        Open();
        auto columns = kNoFits;
        columns[0] = "H10";
        columns[1] = "H10";
        columns[5] = "S9";
        Arrange(columns);
        GamePage& p = *page();
        p.SelectedCardColumn = 5;
        p.OnPlayerSelected(Col(5).back());
        p.OnBgDragStart({c.x, 0, 0});
        // Set between start and end, because no drag movement happens here that would supply a
        // direction.
        p.SelectedCardsList.front()->DragLeft = c.left;
        p.OnBgDragEnd();
        EXPECT_EQ(ColumnText(c.target), "H10 S9") << c.x << " left " << c.left;
        EXPECT_TRUE(p.SelectedCardsList.empty());
    }
}

// Whichever way it was dropped, a run that fits nowhere flies home above the other columns
// and lands at its resting depth.
TEST_F(TableTest, ARunDroppedWhereNothingFitsFliesHomeAboveTheTable) {
    for (const bool fromBackground : {true, false}) {
        Open();
        auto columns = kNoFits;
        columns[5] = "s4 S9";
        Arrange(columns);
        GamePage& p = *page();
        if (fromBackground) {
            p.SelectedCardColumn = 5;
            p.OnPlayerSelected(Col(5).back());
            p.OnBgDragStart({-300, 0, 0});
            p.OnBgDragEnd();  // over column 1, whose D2 takes no S9
        } else {
            const engine::Vec3 from = Pos(Col(5).back());
            app().Drag(from.x, from.y, GamePage::ColumnPoint(1).x, from.y, 12);
        }
        ASSERT_EQ(ColumnText(5), "s4 S9") << fromBackground;
        const PokerCard* s9 = Col(5).back();
        // This must be read before the wait: the column already lists the nine again, while the
        // card itself is still in flight and raised. Its resting depth is two steps, as it is the
        // second card of its column.
        EXPECT_GT(s9->CurrentDepth(), Board::LiftRaise) << fromBackground;
        Settle(0.5);
        EXPECT_EQ(s9->CurrentDepth(), 2 * Board::DepthStep) << fromBackground;
        EXPECT_FLOAT_EQ(Pos(s9).x, GamePage::ColumnPoint(5).x) << fromBackground;
    }
}
