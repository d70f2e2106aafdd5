#pragma once
// One undo step. From/To are place codes (-2 stock, -1 none, 0-9 columns, 11 foundation);
// the saved game stores the undo list both as repeated elements and as text.
#include <optional>
#include <string>
#include <string_view>

struct StepAction {
    int From = -2;
    int To = -2;
    bool PreCardIsBack = false;
    int CardCount = 0;

    // "From_To_CardCount_PreCardIsBack", e.g. "3_7_2_True" (the count before the flag).
    std::string ToString() const;
    // The reverse of ToString; nullopt for a missing or malformed field.
    static std::optional<StepAction> StringToStepAction(std::string_view text);

    // Reverses this step on the game page's board (no score or counter change); false when
    // there is no page or the step does not fit its board. Defined with the undo rules.
    bool UodoStep() const;

    bool operator==(const StepAction&) const = default;

    template <class Self, class V>
    static void Members(Self& self, V&& v) {
        v("From", self.From);
        v("To", self.To);
        v("PreCardIsBack", self.PreCardIsBack);
        v("CardCount", self.CardCount);
    }
};
