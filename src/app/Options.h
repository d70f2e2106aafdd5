#pragma once
// The command line of the binary.
#include <cstdint>
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    std::string dataDir;
    int width = 1280, height = 720;
    bool sizeGiven = false;  // --size wins over the window's remembered size
    std::optional<std::uint64_t> seed;
    std::optional<std::uint32_t> deal;  // the next new game's deal number
    std::string script;
    std::string assetsDir;
    int fps = 0;
    float dpi = 0;  // 0: the display's, or 160 when it reports none (always 160 headless)
    bool version = false;
    bool help = false;
    // --solve (the deal --mode/--deal) or --solve-board FILE: print the solver's answer.
    bool solve = false;
    std::string solveBoard;
    int mode = 0;        // --mode: the variant, 1 to 3
    double budget = 10;  // --budget: the solver's seconds
};

// False with `error` set for an option it does not know or a value it cannot read.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);
std::string UsageText();
