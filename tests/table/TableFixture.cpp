/*
 * Builds tables from short card texts, plays on them through the headless app, and reads them back
 * as text. Open launches the app and comes before everything else; StartGame then deals a real
 * game, while Arrange puts a chosen board on the page, showing one first if there is none. The
 * text functions, taps and checks need that page. BoardIsWhole, MarksAreTrue and
 * LastCardsAreFaceUp compare the page's lists with the column numbers, indexes and movable marks
 * the game keeps beside them, and name the first mismatch.
 */
#include "table/TableFixture.h"

#include <set>
#include <sstream>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/ui/Collider.h"
#include "table/UIDragAndDropController.h"

namespace {

// Index 0 and ranks outside 1 to 13 give "?", so a damaged card can still be printed without
// reading past the table.
const char* RankText(int r) {
    static const char* names[] = {"?", "A", "2", "3",  "4", "5", "6",
                                  "7", "8", "9", "10", "J", "Q", "K"};
    return r >= 1 && r <= 13 ? names[r] : "?";
}

}  // namespace

// Reads one token: the letter gives the suit and, by its case, the side, and the rest gives the
// rank. "s10" is a face-down ten of spades, "HQ" a face-up queen of hearts.
CardSpec ParseCard(const std::string& token) {
    CardSpec spec;
    const char s = token.at(0);
    spec.back = s >= 'a' && s <= 'z';
    // Setting bit 0x20 turns an ASCII capital into its small letter, so 'S' and 's' reach the same
    // case.
    switch (s | 0x20) {
        case 's':
            spec.suit = Suit::Spade;
            break;
        case 'h':
            spec.suit = Suit::Heart;
            break;
        case 'c':
            spec.suit = Suit::Club;
            break;
        case 'd':
            spec.suit = Suit::Diamond;
            break;
        default:
            // The test is marked as failed but parsing goes on, with the suit CardSpec starts
            // with.
            ADD_FAILURE() << "bad suit in " << token;
    }
    // What is not A, J, Q or K goes to std::stoi, which throws when no number follows, as for a
    // suit letter alone.
    const std::string r = token.substr(1);
    if (r == "A")
        spec.rank = 1;
    else if (r == "J")
        spec.rank = 11;
    else if (r == "Q")
        spec.rank = 12;
    else if (r == "K")
        spec.rank = 13;
    else
        spec.rank = std::stoi(r);
    return spec;
}

std::string CardText(const PokerCard* card) {
    // The order has to match the values of Suit. The mask keeps the index inside the table, so an
    // invalid suit 7 prints as D (7 & 3 is 3).
    static const char upper[] = {'S', 'H', 'C', 'D'};
    char s = upper[static_cast<int>(card->CardSuit) & 3];
    if (card->IsBack()) s = static_cast<char>(s | 0x20);
    return std::string(1, s) + RankText(card->CardNumber);
}

// Splits on any white space; an empty text gives no tokens, which is how Arrange makes an empty
// column.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string t; in >> t;)
        out.push_back(t);
    return out;
}

void TableTest::Open(const Launch& launch) {
    // The running app is closed before the next is launched, because the game keeps its state in
    // single shared instances such as GameData.
    app_.reset();
    app_ = LaunchGame({launch.width, launch.height, launch.dpi, launch.seed, launch.notFirstGame,
                       launch.dataDir, launch.keyboard});
    // The home page stays active when hidden; the player reaches the table through the
    // variant pop-up, which deactivates it.
    if (engine::GameObject* home = app_->Find("HomePage")) home->SetActive(false);
}

void TableTest::StartGame(int mode) {
    GameData::Instance().playMode = mode;
    // Without this, showing the page could continue a saved game instead of dealing.
    GameData::Instance().IsContinue = false;
    GamePage::Instance()->Show(true);
    // Outlasts the opening deal, whose 54 cards start 0.07 s apart, about 3.8 s at normal speed.
    app_->RunSeconds(4.5);
}

void TableTest::Arrange(const std::array<std::string, 10>& columns, const std::string& stock,
                        int runs) {
    if (!page()) {
        // There is no need to wait for this page's opening deal, since its cards are cleared right
        // below.
        GameData::Instance().playMode = 1;
        GamePage::Instance()->Show(true);
    }
    GamePage* p = page();
    p->ClearLists();
    // The old undo steps describe moves of cards that are gone. The frame after it lets those
    // cards leave before new ones are made.
    p->StepActions->clear();
    app_->RunFrames(1);
    for (int c = 0; c < 10; ++c) {
        const auto tokens = Tokens(columns[static_cast<std::size_t>(c)]);
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            const CardSpec spec = ParseCard(tokens[k]);
            PokerCard* card = p->MakeCard(spec.suit, spec.rank);
            card->IsInGamePool = true;
            // No move has brought the card here, so its column and index are set by hand;
            // BoardIsWhole checks both later.
            card->CardColumn = c;
            card->CardIndex = static_cast<int>(k);
            card->SetIsBack(spec.back);
            card->SetBackTint(spec.back);
            card->CardBackBoxCollider2D->SetEnabled(false);
            // Depths grow by 5 down the column (5, 10, 15), which leaves room for the pieces of
            // one card below the next card.
            card->SetCurrentDepth(5 * static_cast<int>(k) + 5);
            Col(c).push_back(card);
        }
    }
    const auto stockTokens = Tokens(stock);
    for (std::size_t k = 0; k < stockTokens.size(); ++k) {
        // Only suit and rank of a stock token are used; its case has no effect, and the card keeps
        // the side and column MakeCard gave it.
        const CardSpec spec = ParseCard(stockTokens[k]);
        PokerCard* card = p->MakeCard(spec.suit, spec.rank);
        card->SetCurrentDepth(5 * static_cast<int>(k) + 5);
        card->CardIndex = static_cast<int>(k);
        p->washedCardsList.push_back(card);
    }
    // Each finished run is all spades and goes in from ace to king, so the king is the last card
    // of the list.
    for (int r = 0; r < runs; ++r)
        for (int n = 1; n <= 13; ++n) {
            PokerCard* card = p->MakeCard(Suit::Spade, n);
            card->SetIsBack(false);
            card->IsInGamePool = true;
            card->CardColumn = 11;
            card->CollectOrNot = true;
            card->DragAndDropController->SetEnabled(false);
            // The list's size is read before the card is added, so it is the card's own index: the
            // second run's ace gets slot 13 and depth 5 * 13 + 5 = 70.
            card->SetCurrentDepth(5 * static_cast<int>(p->CollectionCardsList_1.size()) + 5);
            card->PlaceAt(p->FoundationSlot(static_cast<int>(p->CollectionCardsList_1.size())));
            p->CollectionCardsList_1.push_back(card);
        }
    // Nothing above places the column cards or sets the movable marks, so these refreshes have to
    // come after the lists are full.
    p->RefreshWashedCardListCollider();
    p->RefreshAllColumnMask();
    p->RefreshAllColumnSite(true);
    GameData::Instance().state = GameState::Playing;
    // The score is held by GameData and by the page, so both are set to keep them equal.
    GameData::Instance().score = 500;
    GameData::Instance().steps = 0;
    p->score = 500;
    // A page shown just now may still be blocked by its opening deal, which never ran to its end.
    p->SetMaskShown(p->maskForDealCard, false);
    app_->RunFrames(2);
}

// A full deck late in a game: 58 cards in the columns, 20 in the stock and 26 in the foundation
// make 104. The first column holds 23 cards and the eighth none, so a very long and an empty
// column are both laid out.
void TableTest::ArrangeLateGame() {
    Arrange({"s5 s5 s5 s5 s5 H9 S4 D7 C2 HQ S6 D10 C5 HJ S9 S8 S7 S6 S5 S4 S3 S2 SA",
             "s5 s5 s5 s5 s5 H2", "s4 s4 s4 s4 D9", "s4 s4 s4 s4 D8", "s4 s4 s4 s4 C9",
             "s4 s4 s4 s4 C8", "s4 s4 s4 s4 H7", "", "s3 s3 H5", "D4"},
            "s1 s2 s3 s4 s5 s6 s7 s8 s9 s10 s1 s2 s3 s4 s5 s6 s7 s8 s9 s10", /*runs=*/2);
}

std::string TableTest::ColumnText(int c) {
    std::string out;
    for (const PokerCard* card : Col(c))
        out += (out.empty() ? "" : " ") + CardText(card);
    return out;
}

std::string TableTest::StockText() {
    std::string out;
    for (const PokerCard* card : page()->washedCardsList)
        out += (out.empty() ? "" : " ") + CardText(card);
    return out;
}

std::string TableTest::SelectionText() {
    std::string out;
    for (const PokerCard* card : page()->SelectedCardsList)
        out += (out.empty() ? "" : " ") + CardText(card);
    return out;
}

// Gives 13 texts in a fixed order: stock, ten columns, foundation, selection. The selection is
// included because lifted cards are in no column's list.
std::vector<std::string> TableTest::Board() {
    std::vector<std::string> out{StockText()};
    for (int c = 0; c < 10; ++c)
        out.push_back(ColumnText(c));
    std::string f;
    for (const PokerCard* card : page()->CollectionCardsList_1)
        f += (f.empty() ? "" : " ") + CardText(card);
    out.push_back(f);
    out.push_back(SelectionText());
    return out;
}

void TableTest::TapCard(const PokerCard* card) {
    const engine::Vec3 p = card->gameObject()->localPosition;
    const auto& column = *page()->Column(card->CardColumn);
    const bool last = !column.empty() && column.back() == card;
    // A covered card shows only its upper strip, so the tap goes 30 above its centre; the last
    // card is tapped in the middle.
    app_->Tap(p.x, last ? p.y : p.y + 30);
}

void TableTest::TapStock() {
    // Stops before back() is called on an empty list. The last card of the list is the one on top
    // of the stock.
    ASSERT_FALSE(page()->washedCardsList.empty());
    const engine::Vec3 p = page()->washedCardsList.back()->gameObject()->localPosition;
    app_->Tap(p.x, p.y);
}

// Replaces the page's screen calls with counters. The hooks are shared by all pages and point to
// this fixture, so they must not be used after it is gone.
void TableTest::CaptureScreens() {
    captured_ = true;
    GamePage::ScreenHooks& h = GamePage::screenHooks();
    h.showPause = [this] { ++pauseShown; };
    h.showWin = [this] { ++winShown; };
    h.showGameOver = [this] { ++gameOverShown; };
    h.showKingOnlyPrompt = [this] { ++kingPromptShown; };
}

::testing::AssertionResult TableTest::BoardIsWhole(std::size_t expected) {
    GamePage* p = page();
    // Remembers cards by address, since two decks hold equal suits and ranks; the same card in two
    // lists fails at its second appearance.
    std::set<const PokerCard*> seen;
    std::size_t total = 0;
    auto check = [&](const GamePage::CardList& list, int code,
                     const char* where) -> ::testing::AssertionResult {
        for (const PokerCard* card : list) {
            ++total;
            if (!seen.insert(card).second)
                return ::testing::AssertionFailure()
                       << CardText(card) << " twice (" << where << ")";
            // A code of -100 means that no column number is expected; the stock uses -2, the
            // columns 0 to 9 and the foundation 11.
            if (code != -100 && card->CardColumn != code)
                return ::testing::AssertionFailure() << CardText(card) << " in " << where
                                                     << " has CardColumn " << card->CardColumn;
        }
        return ::testing::AssertionSuccess();
    };
    if (auto r = check(p->washedCardsList, -2, "stock"); !r) return r;
    for (int c = 0; c < 10; ++c) {
        if (auto r = check(*p->Column(c), c, "column"); !r) return r;
        // A column card knows its place in the column: the next move onto it counts on it.
        for (std::size_t k = 0; k < p->Column(c)->size(); ++k)
            if (const PokerCard* card = (*p->Column(c))[k]; card->CardIndex != static_cast<int>(k))
                return ::testing::AssertionFailure()
                       << CardText(card) << " at " << k << " of column " << c << " has CardIndex "
                       << card->CardIndex;
    }
    if (auto r = check(p->CollectionCardsList_1, 11, "foundation"); !r) return r;
    // Lifted cards keep the number of the column they came from, and all of them must agree with
    // the first.
    const int selected = p->SelectedCardsList.empty() ? -100 : p->SelectedCardsList[0]->CardColumn;
    if (selected != -100 && (selected < 0 || selected > 9))
        return ::testing::AssertionFailure() << "selection from " << selected;
    if (auto r = check(p->SelectedCardsList, selected, "selection"); !r) return r;
    // The total is compared last, so a card in the wrong place is reported by name before a mere
    // count is.
    if (total != expected)
        return ::testing::AssertionFailure() << total << " cards instead of " << expected;
    return ::testing::AssertionSuccess();
}

namespace {

// The start of the movable run a column's cards show, -1 for an empty column; the last
// card counts even face down.
int RunStart(const GamePage::CardList& column) {
    if (column.empty()) return -1;
    int start = static_cast<int>(column.size()) - 1;
    const PokerCard* head = column.back();
    // Walks up while each card is face up, of the same suit and one higher than the card below it.
    // In "s4 S9 S8 S7" it goes from index 3 to 1 and stops at the face-down s4, so the run starts
    // at 1.
    for (int i = start - 1; i >= 0; --i) {
        const PokerCard* card = column[static_cast<std::size_t>(i)];
        if (card->IsBack() || card->CardSuit != head->CardSuit ||
            card->CardNumber != head->CardNumber + 1)
            break;
        head = card;
        start = i;
    }
    return start;
}

}  // namespace

::testing::AssertionResult TableTest::MarksAreTrue() {
    const GamePage::CardList& lifted = page()->SelectedCardsList;
    const int source = lifted.empty() ? -100 : lifted.front()->CardColumn;
    for (int c = 0; c < 10; ++c) {
        if (c == source) {
            // The lifted run is the whole movable run of its column, and the mark waits
            // where it goes back.
            GamePage::CardList whole = Col(c);
            // Puts the lifted cards back on a copy of the column. With S9 S8 S7 lifted from "s4 S9
            // S8 S7" one card is left, so the mark and the start of the rejoined run both have to
            // be 1.
            whole.insert(whole.end(), lifted.begin(), lifted.end());
            const int end = static_cast<int>(Col(c).size());
            if (page()->AbleToMove(c) != end || RunStart(whole) != end)
                return ::testing::AssertionFailure()
                       << "column " << c << " (" << ColumnText(c) << ") is marked from "
                       << page()->AbleToMove(c) << " with " << SelectionText()
                       << " lifted, its run starts at " << RunStart(whole);
            continue;
        }
        if (page()->AbleToMove(c) != RunStart(Col(c)))
            return ::testing::AssertionFailure()
                   << "column " << c << " (" << ColumnText(c) << ") is marked from "
                   << page()->AbleToMove(c) << ", its run starts at " << RunStart(Col(c));
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TableTest::LastCardsAreFaceUp() {
    const GamePage::CardList& lifted = page()->SelectedCardsList;
    const int source = lifted.empty() ? -100 : lifted.front()->CardColumn;
    // The column a run was lifted from is passed over: it may end face down until the run has
    // landed elsewhere or come back.
    for (int c = 0; c < 10; ++c)
        if (c != source && !Col(c).empty() && Col(c).back()->IsBack())
            return ::testing::AssertionFailure()
                   << "column " << c << " (" << ColumnText(c) << ") ends face down";
    return ::testing::AssertionSuccess();
}
