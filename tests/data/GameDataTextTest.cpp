// The text forms of the saved game: cards, board lists, deck order and undo steps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "data/GameData.h"
#include "data/SavedGameCheck.h"
#include "data/TextParse.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

namespace {

// A board in the shape GameDataSave leaves: 12 lists, the stock face down.
std::vector<std::vector<PokerCardOptions>> FullBoard() {
    // List 0 is the stock, lists 1 to 10 are the columns and list 11 stays empty as the
    // foundation.
    std::vector<std::vector<PokerCardOptions>> lists(12);
    // Runs over the whole board, not per list, to vary suits and ranks: card 17 gets suit 1 and
    // rank 5.
    int n = 0;
    auto add = [&](std::size_t list, int column, bool back) {
        auto& l = lists[list];
        // The size is read before the card goes in, so the id is the card's index in its list.
        // SavedGameCheck refuses an id at or past the list's size.
        l.push_back({static_cast<int>(l.size()),
                     static_cast<Suit>(n % 4),
                     n % 13 + 1,
                     column,
                     {-353.f + 78.5f * static_cast<float>(list), 49, 0},
                     back});
        ++n;
    };
    // Stock cards carry the column code -2.
    for (int i = 0; i < 50; ++i)
        add(0, -2, true);
    // A column's code is its list number less one. Columns 0 to 3 get six cards and the others
    // five. The last ten cards, 44 to 53, land one on each column, so every column ends in a
    // single face-up card. With the 50 in the stock that makes 104.
    for (int i = 0; i < 54; ++i)
        add(static_cast<std::size_t>(i % 10 + 1), i % 10, i < 44);
    return lists;
}

}  // namespace

TEST(GameDataText, CardForms) {
    const PokerCardOptions queen{3, Suit::Heart, 12, 4, {-39, -22, 0}, false};
    // The order is id, suit, rank, column, face-down flag, then x, y and z. The suit is written as
    // its number.
    EXPECT_EQ(queen.ToString(), "3_1_12_4_False_-39_-22_0");
    EXPECT_EQ(PokerCardOptions::StringToPokerCard("3_1_12_4_False_-39_-22_0"), queen);
    // Suit names, any letter case for the flag, and fractional positions read back.
    const auto named = PokerCardOptions::StringToPokerCard("0_Diamond_1_11_true_-39.5_0.25_1E+07");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->CardSuit, Suit::Diamond);
    EXPECT_TRUE(named->Isback);
    EXPECT_EQ(named->CardPosition, engine::Vec3(-39.5f, 0.25f, 1e7f));
    // Writing does not echo the text that was read: the suit name becomes 3 and the flag becomes
    // "True".
    EXPECT_EQ(named->ToString(), "0_3_1_11_True_-39.5_0.25_1E+07");

    // In turn: no text, a missing z, an unknown suit, a flag that is neither true nor false, a
    // position that is not a number, a rank that is not a number, and a decimal comma.
    for (const char* bad :
         {"", "3_1_12_4_False_-39_-22", "3_Purple_12_4_False_0_0_0", "3_1_12_4_yes_0_0_0",
          "3_1_12_4_False_0_0_nan", "3_1_x_4_False_0_0_0", "3_1_12_4_False_0,5_0_0"})
        EXPECT_FALSE(PokerCardOptions::StringToPokerCard(bad)) << bad;
}

// The text forms read numbers as the old app's parser did: white space of every kind
// (tab, line feed, vertical tab, form feed, carriage return, space) around them.
TEST(GameDataText, NumbersReadWithAnyWhiteSpaceAroundThem) {
    for (const char* space : {"\t", "\n", "\v", "\f", "\r", " ", "\r\n\t "}) {
        const std::string s = space;
        int i = 0;
        float f = 0;
        bool b = false;
        EXPECT_TRUE(TextParse::Int(s + "-42" + s, i) && i == -42) << ::testing::PrintToString(s);
        EXPECT_TRUE(TextParse::Float(s + "2.5" + s, f) && f == 2.5f) << ::testing::PrintToString(s);
        EXPECT_TRUE(TextParse::Bool(s + "True" + s, b) && b) << ::testing::PrintToString(s);
        // The space is put after the rank, in the middle of the text, as well as at the end, so
        // each field has to accept it and not just the whole text.
        const auto card =
            PokerCardOptions::StringToPokerCard("3_1_12" + s + "_4_False_-39_-22_0" + s);
        EXPECT_TRUE(card && card->CardNumber == 12) << ::testing::PrintToString(s);
    }
    int i = 5;
    // White space inside a number or with no number at all is refused, and a failed read leaves
    // the caller's value alone: i is still 5.
    EXPECT_FALSE(TextParse::Int("4 2", i));
    EXPECT_FALSE(TextParse::Int("\t", i));
    EXPECT_EQ(i, 5);
}

// Covers rounding to seven digits, the exponent with its sign and two digits, and negative zero,
// which loses its sign.
TEST(GameDataText, FloatsKeepSevenDigits) {
    const std::pair<float, const char*> cases[] = {
        {-39.f, "-39"},
        {-39.5f, "-39.5"},
        {0.1f, "0.1"},
        {-0.f, "0"},
        {12345678.f, "1.234568E+07"},
        {1.5e-5f, "1.5E-05"},
        {275.125f, "275.125"},
        {1234567.f, "1234567"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(TextParse::FloatText(value), text);
        float back = 0;
        ASSERT_TRUE(TextParse::Float(text, back));
        // Not an exact match: 12345678 is written as 1.234568E+07 and reads back as 12345680,
        // which is two float steps away and within the four that EXPECT_FLOAT_EQ allows.
        EXPECT_FLOAT_EQ(back, value);
    }
}

TEST(GameDataText, DeckAndStepForms) {
    // Unlike a board card, a deck card is written with the suit's name; reading takes the name or
    // the number, so "1|2" is the ace of clubs.
    EXPECT_EQ((PokerCardsForRestart{13, Suit::Spade}).ToString(), "13|Spade");
    EXPECT_EQ(PokerCardsForRestart::StringToPokerCardsForRestart("1|Heart"),
              (PokerCardsForRestart{1, Suit::Heart}));
    EXPECT_EQ(PokerCardsForRestart::StringToPokerCardsForRestart("1|2"),
              (PokerCardsForRestart{1, Suit::Club}));
    EXPECT_FALSE(PokerCardsForRestart::StringToPokerCardsForRestart("1"));
    EXPECT_FALSE(PokerCardsForRestart::StringToPokerCardsForRestart("A|Heart"));

    // The flag is the third member of the struct but the last field of the text, so the
    // initialiser and the text differ in order. The text with the flag in third place is refused
    // below.
    EXPECT_EQ((StepAction{3, 7, true, 2}).ToString(), "3_7_2_True");
    EXPECT_EQ(StepAction::StringToStepAction("-2_-1_10_False"), (StepAction{-2, -1, false, 10}));
    EXPECT_FALSE(StepAction::StringToStepAction("3_7_2"));
    EXPECT_FALSE(StepAction::StringToStepAction("3_7_True_2"));
}

// RefreshStringLists turns the lists into the saved texts and RebuildLists does the reverse; this
// runs one game through both.
TEST(GameDataText, RefreshAndRebuild) {
    GameData g;
    g.PokerCardOptionsLists.assign(12, {});
    g.PokerCardOptionsLists[1] = {{0, Suit::Spade, 5, 0, {-353, 49, 0}, true},
                                  {1, Suit::Heart, 4, 0, {-353, 29, 0}, false}};
    g.PokerCardOptionsLists[2] = {{0, Suit::Club, 9, 1, {-274.5f, 49, 0}, false}};
    g.stepActions->push_back({3, 7, true, 2});
    for (int i = 0; i < 104; ++i)
        g.PokerCardsListForRestart.push_back({i % 13 + 1, Suit::Heart});
    g.RefreshStringLists();

    // Empty stock first, empty foundation last: "&" at the start, "&&" at the end.
    EXPECT_EQ(
        *g.PokerCardOptionsStringList,
        "&0_0_5_0_True_-353_49_0|1_1_4_0_False_-353_29_0&0_2_9_1_False_-274.5_49_0&&&&&&&&&&");
    EXPECT_EQ(g.StepActionList, "3_7_2_True");  // one step: no "|"
    // Deck cards are joined by "_", so 104 cards have 103 of them.
    EXPECT_EQ(std::count(g.PokerCardsForRestartStringList->begin(),
                         g.PokerCardsForRestartStringList->end(), '_'),
              103);
    EXPECT_THAT(*g.PokerCardsForRestartStringList, StartsWith("1|Heart_2|Heart_"));

    // Only the three texts are given, as a loaded save would have them, so all the lists compared
    // below come from RebuildLists. The step text is replaced by one with two steps to cover the
    // "|" between them.
    GameData h;
    h.PokerCardOptionsStringList = g.PokerCardOptionsStringList;
    h.StepActionList = "3_7_2_True|-2_-1_10_False";
    h.PokerCardsForRestartStringList = g.PokerCardsForRestartStringList;
    std::string error;
    ASSERT_TRUE(h.RebuildLists(error)) << error;
    // The final "&" ends the foundation's list and starts no list of its own.
    ASSERT_THAT(h.PokerCardOptionsLists, SizeIs(12));
    EXPECT_EQ(h.PokerCardOptionsLists, g.PokerCardOptionsLists);
    EXPECT_THAT(h.PokerCardOptionsLists[11], IsEmpty());
    EXPECT_THAT(*h.stepActions,
                ElementsAre(StepAction{3, 7, true, 2}, StepAction{-2, -1, false, 10}));
    EXPECT_EQ(h.PokerCardsListForRestart, g.PokerCardsListForRestart);
}

TEST(GameDataText, EmptyStepTextKeepsTheStepsOfTheElements) {
    GameData g;
    g.stepActions->push_back({1, 2, false, 1});
    g.RefreshStringLists();
    // An empty step text does not mean an empty undo list: RebuildLists then leaves the steps
    // already in stepActions.
    g.StepActionList = "";
    std::string error;
    ASSERT_TRUE(g.RebuildLists(error));
    EXPECT_THAT(*g.stepActions, ElementsAre(StepAction{1, 2, false, 1}));

    GameData none;
    none.stepActions->clear();
    none.RefreshStringLists();
    // The texts must be set and empty. An optional without a value would not equal "". With no
    // lists at all there is no "&" either.
    EXPECT_EQ(none.StepActionList, "");
    EXPECT_EQ(none.PokerCardOptionsStringList, "");
    EXPECT_EQ(none.PokerCardsForRestartStringList, "");
}

TEST(GameDataText, TheUndoListKeepsItsNewestStepsWithinTheBound) {
    const std::size_t max = GameData::kMaxUndoSteps;
    // The first number cycles through 0 to 9, so neighbouring steps differ and a cut that is off
    // by one shows at either end.
    auto step = [](std::size_t i) { return StepAction{static_cast<int>(i % 10), 1, false, 1}; };
    std::string text;
    // Two steps over the bound, so steps 0 and 1 must go and step 2 becomes the oldest.
    for (std::size_t i = 0; i < max + 2; ++i)
        text += (i ? "|" : "") + step(i).ToString();
    struct Case {
        const char* what;
        std::optional<std::string> stepText;
        std::size_t elements;
    };
    // The steps can come from the text or, when that is empty, from the list itself; the bound has
    // to hold for both.
    for (const Case& c : {Case{"from the text", text, 0}, Case{"from the elements", "", max + 2}}) {
        SCOPED_TRACE(c.what);
        GameData g;
        for (std::size_t i = 0; i < c.elements; ++i)
            g.stepActions->push_back(step(i));
        g.StepActionList = c.stepText;
        std::string error;
        ASSERT_TRUE(g.RebuildLists(error)) << error;
        ASSERT_EQ(g.stepActions->size(), max);
        EXPECT_EQ(g.stepActions->front(), step(2));
        EXPECT_EQ(g.stepActions->back(), step(max + 1));
    }

    // A game longer than the bound is saved with its newest steps, so it loads whole.
    GameData g;
    for (std::size_t i = 0; i < max + 1; ++i)
        g.stepActions->push_back(step(i));
    g.RefreshStringLists();
    // max steps are joined by max - 1 bars. Of the max + 1 steps in the game, step 0 is left out
    // of the text, which therefore starts with step 1.
    EXPECT_EQ(std::count(g.StepActionList->begin(), g.StepActionList->end(), '|'),
              static_cast<long>(max) - 1);
    EXPECT_THAT(*g.StepActionList, StartsWith(step(1).ToString() + "|"));
    EXPECT_EQ(g.stepActions->size(), max + 1) << "the game itself keeps every step";
}

TEST(GameDataText, TheUndoListIsSharedWithWhoeverHoldsIt) {
    GameData g;
    const auto pageList = std::make_shared<std::vector<StepAction>>();
    g.stepActions = pageList;
    // Added after the list was handed over: if GameData held a copy, the text would come out
    // empty.
    pageList->push_back({0, 1, false, 1});
    g.RefreshStringLists();
    EXPECT_EQ(g.StepActionList, "0_1_1_False");
}

// BoardFits, DropBadSteps and RestartListFits report through the log as well as their result, so
// these tests also look at ErrorLines.
class SavedGameCheckTest : public EngineFixture {};

TEST_F(SavedGameCheckTest, AFullBoardFits) {
    EXPECT_TRUE(SavedGameCheck::BoardFits(FullBoard()));
    auto withEmptyTail = FullBoard();
    // Makes 13 lists. The extra one is accepted only while it is empty; the damaged boards below
    // include one with a card in it.
    withEmptyTail.emplace_back();  // the empty list after the final "&"
    EXPECT_TRUE(SavedGameCheck::BoardFits(withEmptyTail));
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

// Every case starts from a fresh valid board and breaks one thing, so a refusal can be put down to
// that check alone.
TEST_F(SavedGameCheckTest, DamagedBoardsAreRefusedWithOneLine) {
    using Lists = std::vector<std::vector<PokerCardOptions>>;
    // The damage functions capture nothing, which lets the lambdas convert to plain function
    // pointers.
    struct Case {
        const char* what;
        void (*damage)(Lists&);
    };
    // The cases sit just past the limits where there is one: list 3 has six cards, so ids 0 to 5
    // fit and 6 does not. Likewise list 5 is column 4, so a code of 7 is wrong though 7 is a valid
    // column.
    const Case cases[] = {
        {"103 cards", [](Lists& b) { b[0].pop_back(); }},
        {"105 cards", [](Lists& b) { b[0].push_back(b[0].back()); }},
        {"rank 0", [](Lists& b) { b[3][0].CardNumber = 0; }},
        {"rank 14", [](Lists& b) { b[3][0].CardNumber = 14; }},
        {"suit 4", [](Lists& b) { b[0][0].CardSuit = static_cast<Suit>(4); }},
        {"suit -1", [](Lists& b) { b[0][0].CardSuit = static_cast<Suit>(-1); }},
        {"cards in list 12",
         [](Lists& b) {
             // The card is moved, not added: it is copied to the new list first and then taken off
             // the stock. The total stays 104, so the count check cannot be what refuses the
             // board.
             b.emplace_back().push_back(b[0].back());
             b[0].pop_back();
         }},
        {"column code of another list", [](Lists& b) { b[5][0].CardColumn = 7; }},
        {"stock card with a column", [](Lists& b) { b[0][0].CardColumn = 0; }},
        {"no lists", [](Lists& b) { b.clear(); }},
        {"id at the int limit", [](Lists& b) { b[3][0].Id = std::numeric_limits<int>::max(); }},
        {"negative id", [](Lists& b) { b[0][0].Id = -1; }},
        {"id one past its list", [](Lists& b) { b[3][0].Id = static_cast<int>(b[3].size()); }},
        {"position far off the table", [](Lists& b) { b[2][0].CardPosition.x = -1e30f; }},
    };
    for (const Case& c : cases) {
        // Cleared for each case, since the check below wants exactly one error line from this
        // board.
        engine::Log::Clear();
        Lists b = FullBoard();
        c.damage(b);
        EXPECT_FALSE(SavedGameCheck::BoardFits(b)) << c.what;
        EXPECT_THAT(ErrorLines(), ElementsAre(StartsWith("#### Saved board"))) << c.what;
    }
}

TEST_F(SavedGameCheckTest, OutOfRangeStepsAreDropped) {
    // The accepted ranges are -2 to 9 for the first number, -1 to 11 for the second and 0 to 104
    // for the last. Each of the six bad steps goes one past a single limit.
    std::vector<StepAction> steps = {
        {-2, -1, false, 10}, {9, 11, true, 104}, {0, 0, false, 0},  // edges that fit
        {-3, 0, false, 1},   {10, 0, false, 1},  {0, -2, false, 1},
        {0, 12, false, 1},   {0, 1, false, -1},  {0, 1, false, 105},
    };
    // Works on the vector in place, keeps the order of the remaining steps and returns how many it
    // removed.
    EXPECT_EQ(SavedGameCheck::DropBadSteps(steps), 6);
    EXPECT_THAT(steps, ElementsAre(StepAction{-2, -1, false, 10}, StepAction{9, 11, true, 104},
                                   StepAction{0, 0, false, 0}));
    // One line gives the total; there is no line per step.
    EXPECT_THAT(ErrorLines(), ElementsAre(StartsWith("#### Saved undo list: dropped 6")));
    // A second pass finds nothing to drop and logs nothing, so the log still holds the one line
    // from before.
    EXPECT_EQ(SavedGameCheck::DropBadSteps(steps), 0);
    EXPECT_THAT(ErrorLines(), SizeIs(1));
}

TEST_F(SavedGameCheckTest, ReplayDeck) {
    std::vector<PokerCardsForRestart> deck;
    // Since 13 and 4 share no factor, the first 52 cards are all different and card i + 52 repeats
    // card i: two full packs.
    for (int i = 0; i < 104; ++i)
        deck.push_back({i % 13 + 1, static_cast<Suit>(i % 4)});
    EXPECT_TRUE(SavedGameCheck::RestartListFits(deck));
    // An empty deck gives false like a damaged one, but without an error line; only the log tells
    // the two apart.
    EXPECT_FALSE(SavedGameCheck::RestartListFits({}));
    EXPECT_THAT(ErrorLines(), IsEmpty());  // no deck is no fault
    deck[7].CardNumber = 0;
    EXPECT_FALSE(SavedGameCheck::RestartListFits(deck));
    EXPECT_THAT(ErrorLines(), SizeIs(1));
}
