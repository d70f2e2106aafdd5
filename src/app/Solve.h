#pragma once
// --solve and --solve-board: the solver's answer on the command line, one JSON object on
// stdout: winnable (true, false or null), deal (the board in the saved game's card text
// form), moves (the winning line in the undo notation), nodes and seconds.
#include <string>

#include "app/Options.h"
#include "model/BoardModel.h"

// The exit status: 0 with the answer printed, 2 with a message on stderr for bad input.
int RunSolve(const Options& options);

// The board as the saved game writes it: lists of cards joined by "&", laid out as a
// table just dealt would lie on the design screen.
std::string BoardText(const BoardModel& board);
// The reverse: a board in that text form (a saved game's PokerCardOptionsStringList),
// settled as the table settles a continued game. False with `error` for one that is
// malformed, not whole, or that no game could have left.
bool BoardFromText(const std::string& text, BoardModel& out, std::string& error);
