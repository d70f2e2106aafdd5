#pragma once
// Positions for the model's tests, written as the table's tests write them: "S9" face up,
// "s9" face down, ranks A 2-10 J Q K, suits S H C D.
#include <array>
#include <string>

#include "model/BoardModel.h"

BoardModel::Card ModelCard(const std::string& token);
// Ten columns, the stock (bottom first) and `runs` spade runs already home.
BoardModel ModelOf(const std::array<std::string, 10>& columns, const std::string& stock = "",
                   int runs = 0);
// One column as text, in the same notation.
std::string ModelColumn(const BoardModel& b, int c);
