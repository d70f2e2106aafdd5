/*
 * Checks how play time is counted, kept and written as text, and which counters a new game starts
 * with. The table tests open a page, deal through StartGame and let simulated time pass. They then
 * compare the page's running clockTime with the whole seconds held in GameData and with the label
 * texts.
 */
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "table/TableFixture.h"

TEST(ClockText, WritesHoursMinutesAndSecondsInTwoDigits) {
    // The fraction is dropped, so 59.9 reads 59. 360061 s is 100 h 1 min 1 s: the hours stop at 99
    // while minutes and seconds run on.
    const std::pair<float, const char*> cases[] = {
        {0, "00:00:00"},     {59.9f, "00:00:59"},  {61, "00:01:01"},         {3600, "01:00:00"},
        {36000, "10:00:00"}, {360000, "99:00:00"}, {360000 + 61, "99:01:01"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(GamePage::ClockText(seconds), text) << seconds;
}

TEST_F(TableTest, TheClockRunsOnlyWhileThePageIsActiveAndPlaying) {
    Open();
    StartGame(1);
    GamePage& p = *page();
    const double atStart = p.clockTime;
    EXPECT_LT(atStart, 1.f);  // the opening deal does not count
    Settle(2);
    EXPECT_NEAR(p.clockTime, atStart + 2, 0.02);
    EXPECT_EQ(GameData::Instance().playTotalTime, static_cast<int>(p.clockTime));
    EXPECT_EQ(GameData::Instance().playTimeShow.value_or(""), p.clockValueNumber->text());
    // A pop-up that deactivates the page stops the clock.
    p.gameObject()->SetActive(false);
    Settle(60);
    p.SetActive();
    app().RunFrames(1);
    EXPECT_NEAR(p.clockTime, atStart + 2, 0.05);
    EXPECT_TRUE(GamePage::IsGamePageShow);
}

TEST_F(TableTest, AFreshGameShowsItsCountersAndTheVariantsBestScore) {
    Open();
    PlayerData& player = PlayerData::Instance();
    player.TwoPairsHighScore = 777;
    StartGame(2);
    EXPECT_EQ(page()->scoreValueNumber->text(), "500");
    EXPECT_EQ(page()->stepCountsNumber->text(), "0");
    EXPECT_EQ(page()->highScoreValueNumber->text(), "777");
    // The last digit is left open because the clock may already have started.
    EXPECT_EQ(page()->clockValueNumber->text().substr(0, 7), "00:00:0");
}

TEST_F(TableTest, TheClockKeepsTimeAfterHundredsOfHoursOfPlay) {
    Open();
    StartGame(1);
    GamePage& p = *page();
    for (const double hours : {36.0, 300.0}) {
        // The half second keeps the cut to whole seconds clear of a boundary. At 300 hours a float
        // moves in steps of 0.125, so a frame of 1/60 s added to one would be lost.
        const double start = hours * 3600 + 0.5;
        p.clockTime = start;
        Settle(61);
        EXPECT_NEAR(p.clockTime, start + 61, 0.05) << hours << " hours";
        EXPECT_EQ(GameData::Instance().playTotalTime, static_cast<int>(start) + 61);
    }
    EXPECT_EQ(p.clockValueNumber->text(), "99:01:01");
}
