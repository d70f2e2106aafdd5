/*
 * Checks single cards on a small arranged table: the sprites they draw, how depth and scale react
 * to selecting, hinting and moving, and how the game dump writes them. The tests open a fresh game
 * and let Arrange build the board from card texts, so a card is then reached by column and index.
 * A test that starts a move has to run frames before it looks, since position, scale and depth
 * settle only as frames pass.
 */
#include "app/Dump.h"
#include "data/GameData.h"
#include "engine/resources/Resources.h"
#include "table/GameConfig.h"
#include "table/ScaleSpecial.h"
#include "table/TableFixture.h"

namespace {

// A widget or sprite that is absent gives an empty text, so the comparison fails with a readable
// message instead of reading through null.
std::string SpriteOf(const engine::SpriteWidget* w) {
    return w && w->sprite ? w->spriteName() : "";
}

}  // namespace

TEST_F(TableTest, ACardShowsItsRankAndSuitOrPictureSprites) {
    Open();
    Arrange({"H10 HJ SK D3"});
    const auto& col = Col(0);
    EXPECT_EQ(col[0]->gameObject()->name, "Heart10");
    EXPECT_EQ(SpriteOf(col[0]->CardNumberSprite), "card_Red10");
    EXPECT_EQ(SpriteOf(col[0]->CardSuitSprite), "card_heart");
    EXPECT_EQ(SpriteOf(col[1]->CardNumberSprite), "card_Red11");
    EXPECT_EQ(SpriteOf(col[1]->CardSuitSprite), "card_heart11");
    // The jack and the king carry their rank in the suit sprite as well (card_heart11,
    // card_spade13), while the ten above uses the plain card_heart.
    EXPECT_EQ(SpriteOf(col[2]->CardNumberSprite), "card_Black13");
    EXPECT_EQ(SpriteOf(col[2]->CardSuitSprite), "card_spade13");
    EXPECT_EQ(col[3]->CardColor, "Red");
    EXPECT_EQ(SpriteOf(col[0]->CardBgSprite), "card_front");
}

TEST_F(TableTest, ACardTakesTheStoredBackPatternWhenMade) {
    struct Case {
        GamePageCardBack back;
        const char* sprite;
    };
    Open();
    for (const Case& c : {Case{GamePageCardBack::Yellow, "bg_cardback"},
                          Case{GamePageCardBack::Red, "bg_cardback_fennick"},
                          Case{GamePageCardBack::Black, "bg_cardback"},
                          Case{GamePageCardBack::Blue, "bg_cardback"}}) {
        // Set before Arrange, because Arrange makes new cards and a card picks its back sprite
        // when it is made.
        GameData::Instance().cardback = c.back;
        Arrange({"s5"});
        EXPECT_EQ(SpriteOf(Col(0)[0]->CardBackSprite), c.sprite);
    }
}

TEST_F(TableTest, RaisedDepthsComeDownOnlyFromAboveTheirRaise) {
    Open();
    Arrange({"S5 s4"});
    PokerCard* up = Col(0)[0];
    PokerCard* down = Col(0)[1];
    // Selecting adds 350 (5 becomes 355 below). A card at exactly 350 is not above that raise, so
    // unselecting leaves it alone instead of taking it to 0; 500 stays likewise when checking
    // ends.
    up->SetCurrentDepth(350);
    up->SetIsSelecting(false);
    EXPECT_EQ(up->CurrentDepth(), 350);
    up->SetCurrentDepth(500);
    up->SetIsChecking(false);
    EXPECT_EQ(up->CurrentDepth(), 500);
    up->SetCurrentDepth(5);
    up->SetIsSelecting(true);
    EXPECT_EQ(up->CurrentDepth(), 355);
    EXPECT_EQ(up->gameObject()->localScale, GameConfig::CardSelectScale);
    // The pieces follow the card's depth at fixed distances: 355 + 2 for the suit and 355 + 3 for
    // the back.
    EXPECT_EQ(up->CardSuitSprite->depth, 357);
    EXPECT_EQ(up->CardBackSprite->depth, 358);
    const engine::Vec3 before = down->gameObject()->localScale;
    down->SetIsSelecting(true);
    EXPECT_EQ(down->gameObject()->localScale, before);
    down->SetIsSelecting(false);
    EXPECT_EQ(down->gameObject()->localScale, before);
}

TEST_F(TableTest, ALandedCardShowsOneFrameEnlargedThenRests) {
    Open();
    Arrange({"S5", "H9"});
    PokerCard* card = Col(0)[0];
    card->MoveTo({0, 0, 0}, 0.1f, 0);
    // 0.1 s is six frames; the frame after them shows the card 1% larger than at rest, and the
    // next one brings it back.
    app().RunSeconds(0.1);
    app().RunFrames(1);
    EXPECT_NEAR(card->gameObject()->localScale.x, 0.88f * 1.01f, 1e-5);
    app().RunFrames(1);
    EXPECT_EQ(card->gameObject()->localScale, GameConfig::CardCommonScale);
    EXPECT_EQ(Pos(card), (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(card->CardBgBoxCollider2D->enabled());
}

TEST_F(TableTest, AMoveEndingRaisedRenumbersTheRaisedCardsOfAColumnOnly) {
    Open();
    Arrange({"S5 S4", "", "", "", "H9 H8 H7"}, "", 1);
    // Column 4's first card lands at depth 310, its second sits at 320.
    PokerCard* a = Col(4)[0];
    PokerCard* b = Col(4)[1];
    b->SetCurrentDepth(320);
    // The target is where the card already lies, so only the landing matters. It renumbers the
    // column by 5 for each place: 310 becomes 5 and 320 becomes 10.
    a->MoveTo(Pos(a), 0.05f, 0, 310);
    app().RunSeconds(0.2);
    EXPECT_EQ(a->CurrentDepth(), 5);
    EXPECT_EQ(b->CurrentDepth(), 10);
    EXPECT_EQ(Col(4)[2]->CurrentDepth(), 15);
    // The default depth changes nothing.
    Col(0)[0]->SetCurrentDepth(400);
    // A renumbering would show here as the first card falling from 400 to 5.
    Col(0)[1]->MoveTo(Pos(Col(0)[1]), 0.05f, 0);
    app().RunSeconds(0.2);
    EXPECT_EQ(Col(0)[0]->CurrentDepth(), 400);
    // A foundation card never renumbers.
    PokerCard* f = page()->CollectionCardsList_1.back();
    page()->CollectionCardsList_1[0]->SetCurrentDepth(450);
    f->MoveTo(Pos(f), 0.05f, 0, 300);
    app().RunSeconds(0.2);
    EXPECT_EQ(f->CurrentDepth(), 300);
    EXPECT_EQ(page()->CollectionCardsList_1[0]->CurrentDepth(), 450);
}

TEST_F(TableTest, ADealWithoutDelayStartsMovingInTheSameFrame) {
    Open();
    Arrange({}, "s1");
    PokerCard* card = page()->washedCardsList.back();
    const engine::Vec3 from = card->gameObject()->localPosition;
    card->DealCard({0, 0, 0}, 0, true, 5, false, false);
    app().RunFrames(1);
    EXPECT_NE(card->gameObject()->localPosition, from);
    // Sends the same card to a second target; it has to end there, face up.
    card->DealCard({10, 0, 0}, -1, false, 5, false, false);
    app().RunSeconds(0.2);
    EXPECT_EQ(Pos(card), (engine::Vec3{10, 0, 0}));
    EXPECT_FALSE(card->IsBack());
}

TEST_F(TableTest, TheDumpDescribesTheGame) {
    Open();
    Arrange({"s4 S9", "H3"}, "d2 d5");
    const std::string dump = BuildDump(app().engine());
    const auto at = dump.find("\"game\":{");
    ASSERT_NE(at, std::string::npos);
    // Searching starts at the game object, so an equal key earlier in the dump cannot satisfy a
    // check.
    const std::string game = dump.substr(at);
    // In "s4 S9" the movable run starts at index 1, the lone H3 gives 0, and the eight empty
    // columns give -1. The score of 500 is the one Arrange sets.
    for (const char* key :
         {"\"state\":\"Playing\"", "\"playMode\":1", "\"score\":500", "\"busy\":false",
          "\"hint\":false", "\"clock\":", "\"movable\":[1,0,-1,-1,-1,-1,-1,-1,-1,-1]",
          "\"undo\":[]", "\"selection\":[]",
          "{\"suit\":\"Spade\",\"rank\":4,\"back\":true,\"x\":-353,\"y\":49,\"depth\":5,"
          "\"scale\":1}",
          "\"suit\":\"Diamond\",\"rank\":5,\"back\":true"})
        EXPECT_NE(game.find(key), std::string::npos) << key << "\n" << game.substr(0, 400);
}
