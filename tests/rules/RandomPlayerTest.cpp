// A seeded random player: legal and illegal moves, deals, double taps, placeholder drops,
// hints and undos through the page's handlers, in each variant. After every step all 104
// cards are in exactly one place; undoing everything brings back the opening layout.
#include <random>

#include "data/GameData.h"
#include "shell/ButtonEle.h"
#include "table/TableFixture.h"

namespace {

class RandomPlayerTest : public TableTest, public ::testing::WithParamInterface<int> {
  protected:
    // Lets the timers of the last action run out, as a player waits for the table.
    void Wait() {
        app().RunFrames(9);
        for (int i = 0; i < 40 && page()->IsBusy(); ++i)
            app().RunFrames(3);
    }
};

}  // namespace

TEST_P(RandomPlayerTest, KeepsEveryCardInOnePlaceAndUndoesBackToTheOpening) {
    const int mode = GetParam();
    Launch launch;
    launch.seed = 1000 + static_cast<std::uint64_t>(mode);
    Open(launch);
    CaptureScreens();
    StartGame(mode);
    GamePage& p = *page();
    const auto opening = Board();
    std::mt19937 rng(static_cast<unsigned>(mode) * 7919u);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto lift = [&](int c) {
        if (p.Column(c)->empty()) return false;
        p.SelectedCardColumn = c;
        p.OnPlayerSelected(p.Column(c)->back());
        return !p.SelectedCardsList.empty();
    };
    int moves = 0;
    for (int step = 0; step < 2000; ++step) {
        const int action = pick(20);
        if (action < 8) {
            p.checkHint = false;
            p.OperateHint();
            if (!p.HintObjList.empty()) {
                const HintObj h = p.HintObjList[static_cast<std::size_t>(
                    pick(static_cast<int>(p.HintObjList.size())))];
                if (lift(h.From)) p.OnPlayerReleased(-1, h.To, false);
                ++moves;
            }
        } else if (action < 11) {
            if (lift(pick(10))) p.OnPlayerReleased(pick(10), -1, true);
        } else if (action < 12) {
            if (lift(pick(10))) p.DoubleClickToMove();
        } else if (action < 13) {
            if (lift(pick(10))) {
                engine::GameObject* slot =
                    p.dealcardbgground[static_cast<std::size_t>(pick(10))]->gameObject();
                p.OnCardAreaRelease(slot);
            }
        } else if (action < 15) {
            p.ClickCardBackToOpen(nullptr);
        } else if (action < 18) {
            p.OnPopStepRelease(nullptr);
        } else {
            p.Hint();
        }
        p.CancelSelectedCardList(true);
        Wait();
        ASSERT_TRUE(BoardIsWhole()) << "step " << step << " action " << action;
        for (int c = 0; c < 10; ++c)
            ASSERT_EQ(p.AbleToMove(c) < 0, p.Column(c)->empty()) << "step " << step;
    }
    EXPECT_GT(moves, 100);
    for (int guard = 0; guard < 5000 && !p.StepActions->empty(); ++guard) {
        p.OnPopStepRelease(nullptr);
        Wait();
    }
    app().RunSeconds(0.5);
    EXPECT_TRUE(p.StepActions->empty());
    EXPECT_EQ(Board(), opening);
    EXPECT_TRUE(BoardIsWhole());
}

INSTANTIATE_TEST_SUITE_P(Variants, RandomPlayerTest, ::testing::Values(1, 2, 3));
