// The options page as a player reaches it: from the settings, each switch and the speed
// choice shown and stored at once, the dump reporting them, and back to the settings.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "app/Dump.h"
#include "data/PlayOptions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "screens/ScreenFixture.h"

using nlohmann::json;

namespace {

// The page is reached through the settings as a player would, so the way back leads through them
// too.
class OptionsTest : public ScreenTest {
  protected:
    void SetUp() override {
        Open();
        TapObj("HomePage/bg/btnSetting");
        TapObj("SettingPop/bg/btnOptions");
    }
    // Builds a new dump on each call, so a result held in a variable does not follow later taps.
    json Options() { return json::parse(BuildDump(app().engine()))["options"]; }
    // A switch's state is read from the picture drawn on its button and not from the stored
    // option, so the tests notice when the two disagree.
    std::string Switch(const std::string& name) {
        return SpriteName("OptionsPop/bg/" + name + "/_buttonGo");
    }
};

}  // namespace

TEST_F(OptionsTest, TheSettingsOpenThePageWithEveryOptionAsTheGameIsWithout) {
    EXPECT_EQ(Pops(), Names{"OptionsPop"});
    for (const char* s : {"btnFourColour", "btnLargePrint", "btnLeftHanded", "btnOneTap"})
        EXPECT_EQ(Switch(s), "switch_off") << s;
    // The three speeds are one choice: the chosen one has a picture ending in _chosen, the others
    // have the plain one.
    EXPECT_EQ(Switch("btn_speed_normal"), "speed_normal_chosen");
    EXPECT_EQ(Switch("btn_speed_fast"), "speed_fast");
    // The whole object is compared, so an option added to the dump must be added here as well.
    EXPECT_EQ(Options(), json::parse(R"({"fourColourSuits": false, "largePrint": false,
        "leftHanded": false, "animationSpeed": "Normal", "oneTapMove": false})"));
    // Looking is not choosing: nothing is stored.
    app().Pause();
    // Pausing writes out what has changed. With no option touched there must be no record at all,
    // not one filled with defaults.
    EXPECT_FALSE(StoredRecord<PlayOptions>(app().dataDir(), "PlayOptions"));
}

TEST_F(OptionsTest, EachTapIsShownDumpedAndStored) {
    TapObj("OptionsPop/bg/btnFourColour");
    TapObj("OptionsPop/bg/btnOneTap");
    TapObj("OptionsPop/bg/btn_speed_reduced");
    EXPECT_EQ(Switch("btnFourColour"), "switch_on");
    EXPECT_EQ(Switch("btnOneTap"), "switch_on");
    EXPECT_EQ(Switch("btnLargePrint"), "switch_off");
    EXPECT_EQ(Switch("btn_speed_reduced"), "speed_reduced_chosen");
    EXPECT_EQ(Switch("btn_speed_normal"), "speed_normal");
    // Taken while one-tap is on. The tap below turns it off again, which is why the stored record
    // expects false where this expects true.
    const json o = Options();
    EXPECT_EQ(o["fourColourSuits"], true);
    EXPECT_EQ(o["oneTapMove"], true);
    EXPECT_EQ(o["animationSpeed"], "Reduced");
    TapObj("OptionsPop/bg/btnOneTap");
    EXPECT_EQ(Switch("btnOneTap"), "switch_off");

    app().Pause();  // the app going to the background writes the store out
    const auto stored = StoredRecord<PlayOptions>(app().dataDir(), "PlayOptions");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->FourColourSuits);
    EXPECT_FALSE(stored->OneTapMove);
    EXPECT_EQ(stored->AnimationSpeed, MotionSpeed::Reduced);
}

// The button and the back key must lead to the same place. A second back then leaves the settings
// for the home page.
TEST_F(OptionsTest, BackAndTheBackKeyReturnToTheSettings) {
    TapObj("OptionsPop/bg/btnBack");
    EXPECT_EQ(Pops(), Names{"SettingPop"});
    TapObj("SettingPop/bg/btnOptions");
    BackAndSettle();
    EXPECT_EQ(Pops(), Names{"SettingPop"});
    EXPECT_EQ(Layer(), "POP");
    BackAndSettle();
    EXPECT_EQ(Pops(), Names{});
    EXPECT_EQ(Page(), "HomePage");
}

TEST_F(OptionsTest, FourColourSuitsShowInThePreviewAndOnTheNextDeal) {
    EXPECT_EQ(SpriteName("OptionsPop/bg/preview/card0/number"), "card_Black10");
    EXPECT_EQ(SpriteName("OptionsPop/bg/preview/card1/mark"), "card_diamond");
    TapObj("OptionsPop/bg/btnFourColour");
    // The preview's ten is a club, which shares black with the spades until four colours are on
    // and then turns green.
    EXPECT_EQ(SpriteName("OptionsPop/bg/preview/card0/number"), "card4_Green10");
    EXPECT_EQ(SpriteName("OptionsPop/bg/preview/card1/mark"), "card4_diamond");
    EXPECT_EQ(SpriteName("OptionsPop/bg/preview/card2/number"), "card4_Black8") << "spades black";
    // One back to the settings and one to the home page, where the new game is started.
    BackAndSettle();
    BackAndSettle();
    NewGameFromHome(3);
    ASSERT_TRUE(page());
    int seen = 0;
    for (const PokerCard* card : page()->washedCardsList) {
        const std::string rank = card->CardNumberSprite->spriteName();
        const std::string mark = card->CardSuitSprite->spriteName();
        const std::string n = std::to_string(card->CardNumber);
        // Above ten the suit picture depends on the rank as well: a queen of hearts has
        // card4_heart12, while a seven of hearts has plain card4_heart.
        const std::string royal = card->CardNumber > 10 ? n : "";
        switch (card->CardSuit) {
            case Suit::Spade:
                EXPECT_EQ(rank, "card4_Black" + n);
                EXPECT_EQ(mark, "card4_spade" + royal);
                break;
            case Suit::Heart:
                EXPECT_EQ(rank, "card4_DeepRed" + n);
                EXPECT_EQ(mark, "card4_heart" + royal);
                break;
            case Suit::Club:
                EXPECT_EQ(rank, "card4_Green" + n);
                EXPECT_EQ(mark, "card4_club" + royal);
                break;
            case Suit::Diamond:
                EXPECT_EQ(rank, "card4_Blue" + n);
                EXPECT_EQ(mark, "card4_diamond" + royal);
                break;
        }
        ++seen;
    }
    // Makes sure the loop checked a full stock and did not pass on an empty list.
    EXPECT_EQ(seen, 50);
}

// The two options combine in the picture's prefix: cardL_ for large print alone, card4_ for four
// colours alone and cardL4_ for both.
TEST_F(OptionsTest, LargePrintShowsInThePreviewAloneAndWithFourColours) {
    TapObj("OptionsPop/bg/btnLargePrint");
    EXPECT_EQ(SpriteName("OptionsPop/bg/preview/card0/number"), "cardL_Black10");
    EXPECT_EQ(SpriteName("OptionsPop/bg/preview/card3/mark"), "cardL_heart");
    TapObj("OptionsPop/bg/btnFourColour");
    EXPECT_EQ(SpriteName("OptionsPop/bg/preview/card0/number"), "cardL4_Green10");
    EXPECT_EQ(SpriteName("OptionsPop/bg/preview/card2/mark"), "cardL4_spade");
    EXPECT_EQ(Options()["largePrint"], true);
}

TEST_F(OptionsTest, LeftHandedTheStockDealsFromTheLeftAndTheButtonsWorkOnTheRight) {
    TapObj("OptionsPop/bg/btnLeftHanded");
    EXPECT_EQ(Options()["leftHanded"], true);
    // The option is set before the table is opened, so this covers a table laid out left-handed
    // from the start and not one switched during play.
    BackAndSettle();
    BackAndSettle();
    NewGameFromHome(1);
    ASSERT_TRUE(page());
    const std::string bar = "GamePage/BackContainer/bg/";
    EXPECT_LT(page()->thirdEndPos.x, -200);
    // A smaller x lies further left, so the foundation is outside the stock.
    EXPECT_LT(page()->fourthEndPos.x, page()->thirdEndPos.x) << "the foundation at the edge";
    EXPECT_GT(Pos(bar + "btnPopStep").x, 300) << "undo in the right-hand corner";
    // One row of ten leaves the stock, 50 to 40, and the undo below must bring all ten back.
    TapStock();
    Settle(1.2);
    EXPECT_EQ(page()->washedCardsList.size(), 40u);
    TapObj(bar + "btnPopStep");
    Settle(1);
    ASSERT_EQ(page()->washedCardsList.size(), 50u);
    // Includes the ten cards just returned, which must fly to the left-hand place and not to the
    // usual one on the right.
    for (const PokerCard* card : page()->washedCardsList)
        EXPECT_LT(card->CurentPosition().x, -200) << "the row went home to the left";
    // The pause button has to work from its new place as well.
    TapObj(bar + "btnPause");
    EXPECT_EQ(Pops(), Names{"PausePop"});
}
