#pragma once
// A headless game with the game page on screen, and a way to lay out any table: cards are
// written "S9" (face up), "s9" (face down), ranks A 2-10 J Q K, suits S H C D.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/GameTypes.h"
#include "support/HeadlessApp.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"

struct CardSpec {
    Suit suit = Suit::Spade;
    int rank = 0;
    bool back = false;
};
CardSpec ParseCard(const std::string& token);
std::string CardText(const PokerCard* card);
std::vector<std::string> Tokens(const std::string& text);

class TableTest : public ::testing::Test {
  protected:
    struct Launch {
        int width = 1280;
        int height = 720;
        float dpi = 160;
        std::uint64_t seed = 7;
        bool notFirstGame = true;
        std::string dataDir;
        bool keyboard = true;
    };

    void TearDown() override {
        app_.reset();
        if (captured_) GamePage::screenHooks() = {};
    }

    // A fresh app that has run its first frame, with sound effects on.
    void Open(const Launch& launch);
    void Open() { Open(Launch{}); }
    HeadlessApp& app() { return *app_; }
    GamePage* page() const { return GamePage::Existing(); }

    // Shows the game page for a new game of `mode` and waits for the opening deal.
    void StartGame(int mode);
    // Replaces the board: ten columns (tokens), the stock (bottom first), and `runs`
    // completed runs already on the foundation (spades). The game is Playing.
    void Arrange(const std::array<std::string, 10>& columns, const std::string& stock = "",
                 int runs = 0);
    // A late game of all 104 cards: 58 in the columns (the first one 23 long, ending in a
    // run of nine), 20 in the stock, two runs home.
    void ArrangeLateGame();
    void Settle(double seconds = 1.0) { app_->RunSeconds(seconds); }

    GamePage::CardList& Col(int c) { return *page()->Column(c); }
    std::string ColumnText(int c);
    std::string StockText();
    std::string SelectionText();
    // Every list of the board as text, the selection included.
    std::vector<std::string> Board();

    // Taps the visible part of a card (the top of a covered card, the middle of the last).
    void TapCard(const PokerCard* card);
    void TapStock();
    engine::Vec3 Pos(const PokerCard* card) const { return card->CurentPosition(); }

    // The pop-ups the page asks for, counted instead of opened.
    void CaptureScreens();
    int pauseShown = 0, winShown = 0, gameOverShown = 0, kingPromptShown = 0;

    // All 104 cards are in exactly one list, and CardColumn agrees with it.
    ::testing::AssertionResult BoardIsWhole(std::size_t expected = 104);
    // Every column's movable-run mark is the start of the run its cards show; a lifted
    // run is the whole run of its column.
    ::testing::AssertionResult MarksAreTrue();
    // No column ends with a face-down card (true of a settled table), apart from the one a
    // run is lifted from.
    ::testing::AssertionResult LastCardsAreFaceUp();

    std::unique_ptr<HeadlessApp> app_;
    bool captured_ = false;
};
