/*
 * Writes an undo step as underscore-joined text and reads it back through TextParse.
 */
#include "data/StepAction.h"

#include "data/TextParse.h"

std::string StepAction::ToString() const {
    return std::to_string(From) + "_" + std::to_string(To) + "_" + std::to_string(CardCount) + "_" +
           TextParse::BoolText(PreCardIsBack);
}

std::optional<StepAction> StepAction::StringToStepAction(std::string_view text) {
    const auto parts = TextParse::Split(text, '_');
    StepAction step;
    // The size check runs first, so parts[3] exists; pieces past the fourth are ignored, and a
    // failure drops the half-filled local step.
    if (parts.size() < 4 || !TextParse::Int(parts[0], step.From) ||
        !TextParse::Int(parts[1], step.To) || !TextParse::Int(parts[2], step.CardCount) ||
        !TextParse::Bool(parts[3], step.PreCardIsBack))
        return std::nullopt;
    return step;
}
