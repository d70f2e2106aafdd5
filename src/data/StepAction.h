#pragma once
// One undo step. From/To are place codes (data/Board.h): a move from column to column, a
// stock deal from Board::Stock to Board::NoColumn, a removal from a column to
// Board::Foundation. The saved game stores the undo list as text (older records also as
// repeated elements).
#include <optional>
#include <string>
#include <string_view>

#include "data/Board.h"

struct StepAction {
    int From = Board::Stock;
    int To = Board::Stock;
    bool PreCardIsBack = false;
    int CardCount = 0;

    // "From_To_CardCount_PreCardIsBack", e.g. "3_7_2_True" (the count before the flag).
    std::string ToString() const;
    // The reverse of ToString; nullopt for a missing or malformed field.
    static std::optional<StepAction> StringToStepAction(std::string_view text);

    bool operator==(const StepAction&) const = default;

    template <class Self, class V>
    static void Members(Self& self, V&& v) {
        v("From", self.From);
        v("To", self.To);
        v("PreCardIsBack", self.PreCardIsBack);
        v("CardCount", self.CardCount);
    }
};
