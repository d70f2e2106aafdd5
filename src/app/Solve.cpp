/*
 * Answers whether a deal can be won and converts boards to and from the saved game's text.
 * RunSolve gets a BoardModel from a file through BoardFromText, or from a deal number through
 * Deal::StockOf, gives it to the solver and prints one JSON object. BoardText is the way back: it
 * lays the model out as GameData card lists and has them turned into text. Failures go to stderr
 * with exit code 2, so stdout carries nothing but the answer.
 */
#include "app/Solve.h"

#include <iostream>

#include "app/Json.h"
#include "data/Board.h"
#include "data/GameData.h"
#include "data/SavedGameCheck.h"
#include "data/StepAction.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "model/Solver.h"
#include "table/GameConfig.h"
#include "table/GamePage.h"

namespace {

// The place is a column index, or Board::Stock or Board::Foundation for cards outside the columns.
PokerCardOptions Entry(int id, BoardModel::Card card, int place, engine::Vec3 at) {
    PokerCardOptions o;
    o.Id = id;
    o.CardSuit = BoardModel::SuitOf(card);
    o.CardNumber = BoardModel::RankOf(card);
    o.CardColumn = place;
    o.Isback = BoardModel::IsDown(card);
    o.CardPosition = at;
    return o;
}

int Fail(const std::string& message) {
    std::cerr << "fennick-solitaire: " << message << "\n";
    return 2;
}

}  // namespace

// The model holds no positions, so they are computed here from the page's layout constants. Ids
// are the card's index within its own list, starting from 0 in each.
std::string BoardText(const BoardModel& b) {
    GameData record;
    auto& lists = record.PokerCardOptionsLists;
    lists.assign(Board::Lists, {});
    const engine::Vec3 stock{GamePage::StockX, GamePage::StockRowY, 0};
    for (int k = 0; k < b.StockSize(); ++k) {
        // Five piles of ten, the next row to be dealt leftmost.
        const float dx = GamePage::StockPileStep * static_cast<float>(k / Board::Columns);
        lists[Board::StockList].push_back(
            Entry(k, b.StockAt(k), Board::Stock, stock - engine::Vec3{dx, 0, 0}));
    }
    for (int c = 0; c < Board::Columns; ++c) {
        engine::Vec3 at = GamePage::dealCardsPosition;
        at.x += GamePage::ColumnStep * static_cast<float>(c);
        for (int i = 0; i < b.Size(c); ++i) {
            lists[static_cast<std::size_t>(Board::ListOfColumn(c))].push_back(
                Entry(i, b.At(c, i), c, at));
            // The gap depends on the card just placed, so this comes after the entry is made: a
            // face-down card and a face-up one push the next card down by different amounts.
            at.y -= BoardModel::IsDown(b.At(c, i)) ? GameConfig::DealNotShowSpace
                                                   : GameConfig::DealShowSpace;
        }
    }
    for (int r = 0; r < b.RunsHome(); ++r)
        for (int rank = Board::Ace; rank <= Board::King; ++rank) {
            const engine::Vec3 pile{
                GamePage::FoundationX + GamePage::FoundationStep * static_cast<float>(r),
                GamePage::StockRowY, 0};
            auto& home = lists[Board::FoundationList];
            home.push_back(Entry(static_cast<int>(home.size()),
                                 BoardModel::MakeCard(b.RunHomeSuit(r), rank, false),
                                 Board::Foundation, pile));
        }
    // The text is made from the lists, so they must be complete by now.
    record.RefreshStringLists();
    return record.PokerCardOptionsStringList.value_or("");
}

// Checks the text in stages and builds a local board, so out is left untouched when it returns
// false. Card positions and ids are not carried into the model.
bool BoardFromText(const std::string& text, BoardModel& out, std::string& error) {
    GameData record;
    record.PokerCardOptionsStringList = text;
    if (!record.RebuildLists(error)) return false;
    const auto& lists = record.PokerCardOptionsLists;
    // The board check says why in the log; the last line it wrote is the reason.
    const std::size_t logged = engine::Log::Lines().size();
    // The list count is tested first: BoardFits is skipped when it is wrong, and the indexing
    // further down relies on it.
    if (lists.size() != Board::Lists || !SavedGameCheck::BoardFits(lists)) {
        error = "not a whole saved board";
        if (lists.size() != Board::Lists)
            error += ": " + std::to_string(lists.size()) + " lists instead of " +
                     std::to_string(Board::Lists);
        else if (engine::Log::Lines().size() > logged) {
            // The log grew during the check, so its last line is the reason; the five characters
            // of the "#### " prefix are dropped from the message.
            std::string reason = engine::Log::Lines().back().text;
            if (reason.rfind("#### ", 0) == 0) reason.erase(0, 5);
            error += " (" + reason + ")";
        }
        return false;
    }
    BoardModel b;
    std::vector<BoardModel::Card> stock;
    for (const PokerCardOptions& c : lists[Board::StockList])
        stock.push_back(BoardModel::MakeCard(c.CardSuit, c.CardNumber, true));
    if (!b.SetStock(stock)) {
        error = std::to_string(stock.size()) + " cards in the stock; a game leaves at most " +
                std::to_string(BoardModel::MaxStock);
        return false;
    }
    for (int c = 0; c < Board::Columns; ++c) {
        bool faceUp = false;
        for (const PokerCardOptions& card :
             lists[static_cast<std::size_t>(Board::ListOfColumn(c))]) {
            if (card.Isback && faceUp) {
                error = "column " + std::to_string(c) + " has a face-down card below a face-up one";
                return false;
            }
            // Stays true once a face-up card has been met. Down, down, up, up passes; down, up,
            // down fails at the third card.
            faceUp = faceUp || !card.Isback;
            b.Append(c, BoardModel::MakeCard(card.CardSuit, card.CardNumber, card.Isback));
        }
    }
    const auto& home = lists[Board::FoundationList];
    if (home.size() % Board::Ranks != 0) {
        error = std::to_string(home.size()) + " cards home: completed runs come in thirteens";
        return false;
    }
    // Steps from run to run and takes the suit from the first card of each: 26 cards give runs at
    // 0 and 13.
    for (std::size_t r = 0; r < home.size(); r += Board::Ranks)
        b.AddRunHome(home[r].CardSuit);
    b.Normalize();
    out = b;
    return true;
}

// Returns 0 whenever the solver has run, even if the deal is lost or undecided; callers have to
// read the verdict from the JSON.
int RunSolve(const Options& opt) {
    // The check of a saved board logs its reason; here it goes into the message instead.
    engine::Log::SetEcho(false);
    BoardModel start;
    if (!opt.solveBoard.empty()) {
        std::string text, error;
        if (!engine::Files::ReadAllText(opt.solveBoard, text))
            return Fail("cannot read the board " + opt.solveBoard);
        // Text files usually end in a newline, which is not part of the board text.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        if (!BoardFromText(text, start, error)) return Fail(opt.solveBoard + ": " + error);
    } else {
        Deal::Order stock;
        if (!opt.deal || !Deal::StockOf(opt.mode, *opt.deal, stock))
            return Fail("--solve needs --mode 1, 2 or 3 and --deal D");
        start = BoardModel::Opening(stock);
    }
    SolveLimits limits;
    limits.seconds = opt.budget;
    const SolveResult r = Solver::Solve(start, limits);

    JsonWriter j;
    j.BeginObject();
    j.Key("winnable");
    // Null tells "the solver did not settle it" apart from a definite false.
    if (r.verdict == Verdict::Undecided)
        j.Null();
    else
        j.Bool(r.verdict == Verdict::Winnable);
    // The starting board is written out for both ways in, in the form --solve-board reads, so a
    // result can be fed back in. For a file it is rebuilt from the model, not copied.
    j.Key("deal").String(BoardText(start));
    j.Key("moves").BeginArray();
    for (const ModelStep& s : r.line)
        j.String(StepAction{s.From, s.To, s.Flip, s.CardCount}.ToString());
    j.EndArray();
    j.Key("nodes").Int(static_cast<long long>(r.nodes));
    j.Key("seconds").Number(r.seconds);
    j.EndObject();
    std::cout << j.str() << "\n";
    return 0;
}
