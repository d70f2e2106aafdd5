// --solve and --solve-board from outside: the JSON answer, a line that wins, the board's
// text read back, and the messages for what they cannot take.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Solve.h"
#include "data/StepAction.h"
#include "model/ModelText.h"
#include "support/HeadlessApp.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status;
    std::string out, err;
};

RunResult Binary(const std::string& args) {
    const std::string dir = MakeTempDir("fennick-solve");
    const std::string cmd =
        std::string(FENNICK_BINARY) + " " + args + " >" + dir + "/out 2>" + dir + "/err";
    const int rc = std::system(cmd.c_str());
    auto read = [](const std::string& path) {
        std::ifstream f(path);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    };
    RunResult r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, read(dir + "/out"), read(dir + "/err")};
    fs::remove_all(dir);
    return r;
}

std::string WriteFile(const std::string& dir, const std::string& text) {
    const std::string path = dir + "/board.txt";
    std::ofstream(path) << text;
    return path;
}

// The line in the undo notation, played from the board.
bool Wins(BoardModel b, const nlohmann::json& moves) {
    for (const auto& m : moves) {
        const auto step = StepAction::StringToStepAction(m.get<std::string>());
        if (!step || !b.Play({step->From, step->To, step->CardCount, step->PreCardIsBack}))
            return false;
    }
    return b.Won();
}

}  // namespace

TEST(SolveCommand, ADealIsAnsweredWithItsBoardAndAWinningLine) {
    const RunResult r = Binary("--solve --mode 2 --deal 7");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["winnable"], true);
    EXPECT_GT(j["nodes"].get<long long>(), 0);
    EXPECT_GE(j["seconds"].get<double>(), 0);
    // The saved game's card text form: 12 lists, each closed by "&"; the stock in its order.
    const std::string deal = j["deal"];
    EXPECT_EQ(std::count(deal.begin(), deal.end(), '&'), 12);
    BoardModel board;
    std::string error;
    ASSERT_TRUE(BoardFromText(deal, board, error)) << error;
    Deal::Order stock;
    Deal::StockOf(2, 7, stock);
    EXPECT_EQ(board, BoardModel::Opening(stock));
    EXPECT_TRUE(Wins(board, j["moves"]));
    // A stock deal is a step of its own; runs leave by themselves.
    std::size_t deals = 0;
    for (const auto& m : j["moves"]) {
        deals += m == "-2_-1_10_False";
        EXPECT_NE(StepAction::StringToStepAction(m.get<std::string>())->To, Board::Foundation) << m;
    }
    EXPECT_EQ(deals, 5u);
}

TEST(SolveCommand, ASavedBoardIsReadSettledAndAnswered) {
    const std::string dir = MakeTempDir("fennick-solve");
    // A deal's own text, as --solve printed it, solves the same way.
    Deal::Order stock;
    Deal::StockOf(1, 12, stock);
    RunResult r =
        Binary("--solve-board " + WriteFile(dir, BoardText(BoardModel::Opening(stock)) + "\n"));
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["winnable"], true);
    EXPECT_TRUE(Wins(BoardModel::Opening(stock), j["moves"]));

    // A late board with nothing left to move is lost.
    const BoardModel lost = ModelOf({"sK sQ SA", "hK hQ HA", "sJ s10 S3", "hJ h10 H3", "s8 S5",
                                     "h8 H5", "s6 S7", "h6 H7", "s4 s2 S9", "h4 h2 H9"},
                                    "", 6);
    r = Binary("--solve-board " + WriteFile(dir, BoardText(lost)));
    ASSERT_EQ(r.status, 0) << r.err;
    j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["winnable"], false);
    EXPECT_TRUE(j["moves"].empty());

    // A board left mid-step settles first: its completed run goes home and uncovers a card,
    // its last face-down card turns up.
    BoardModel settled;
    std::string error;
    const BoardModel midStep = ModelOf(
        {"h3 SK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3 S2 SA", "hA hK HQ HJ H10 H9 H8 H7 H6 H5 H4", "h2"},
        "", 6);
    ASSERT_TRUE(BoardFromText(BoardText(midStep), settled, error)) << error;
    EXPECT_EQ(settled.RunsHome(), 7);
    EXPECT_EQ(ModelColumn(settled, 0), "H3");
    EXPECT_EQ(ModelColumn(settled, 2), "H2");
    fs::remove_all(dir);
}

TEST(SolveCommand, NoAnswerWithinTheBudgetIsNull) {
    const RunResult r = Binary("--solve --mode 3 --deal 9 --budget 0.0001");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_TRUE(j["winnable"].is_null());
    EXPECT_TRUE(j["moves"].empty());
}

TEST(SolveCommand, BadInputGetsAMessageAndStatusTwo) {
    const std::string dir = MakeTempDir("fennick-solve");
    Deal::Order stock;
    Deal::StockOf(1, 3, stock);
    const std::string whole = BoardText(BoardModel::Opening(stock));
    // The same board with column 0's first card face up above its face-down ones.
    std::string flipped = whole;
    const std::size_t firstColumn = whole.find('&') + 1;
    const std::size_t firstBack = whole.find("_True_", firstColumn);
    flipped.replace(firstBack, 6, "_False_");
    struct Case {
        std::string args, message;
    };
    const Case cases[] = {
        {"--solve --deal 3", "--solve needs --mode N and --deal D"},
        {"--solve --mode 2", "--solve needs --mode N and --deal D"},
        {"--solve --mode 4 --deal 3", "--mode wants the variant"},
        {"--solve --mode 1 --deal 0", "--deal wants a deal number"},
        {"--mode 1 --deal 3", "--mode goes with --solve"},
        {"--solve --mode 1 --deal 3 --budget 0", "--budget wants the solver's seconds"},
        {"--solve --mode 1 --deal 3 --budget x", "--budget wants the solver's seconds"},
        {"--solve --mode 1 --deal 3 --solve-board f", "give one of them"},
        {"--solve-board " + dir + "/none.txt", "cannot read the board"},
        {"--solve-board " + WriteFile(dir, "garbage"), "bad card"},
    };
    for (const Case& c : cases) {
        const RunResult r = Binary(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    const Case boards[] = {
        {whole.substr(0, whole.rfind('|')) + "&", "not a whole saved board"},
        {flipped, "face-down card below a face-up one"},
    };
    for (const Case& c : boards) {
        const RunResult r = Binary("--solve-board " + WriteFile(dir, c.args));
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    fs::remove_all(dir);
}
