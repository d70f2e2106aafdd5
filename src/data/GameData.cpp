/*
 * Keeps the single saved-game record and converts it between two forms: object lists for play and
 * separated text for storage. Saving refreshes the text from the lists and then writes the record;
 * loading reads the text and rebuilds the lists from it. Both directions have to agree on the
 * separators and on the cap on undo steps.
 */
#include "data/GameData.h"

#include <algorithm>
#include <span>

#include "data/RecordStore.h"
#include "data/TextParse.h"
#include "engine/core/Log.h"

namespace {

std::unique_ptr<GameData> g_instance;

// Puts the separator between items only, so an empty list gives "" and a single item has no
// separator.
template <class Items, class F>
std::string Join(const Items& items, const char* separator, F form) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += form(items[i]);
    }
    return out;
}

}  // namespace

GameData& GameData::Instance() {
    if (g_instance) return *g_instance;
    g_instance = RecordStore::Load<GameData>(/*emptyTextIsNone=*/true);
    if (g_instance) {
        std::string error;
        // A malformed record is logged but still used, with whatever was rebuilt before the bad
        // piece.
        if (!g_instance->RebuildLists(error)) Debugger::Error(error);
    } else {
        g_instance = std::make_unique<GameData>();
        g_instance->Intial();
    }
    RecordStore::ResetAtShutdown([] { g_instance.reset(); });
    return *g_instance;
}

void GameData::Intial() {
    IsContinue = false;
    IsRestart = false;
    playTotalTime = 0;
    state = GameState::LevelClear;
    steps = 0;
    score = 500;
    playTimeShow = "00:00:00";
}

void GameData::RefreshStringLists() {
    std::string board;
    for (const auto& list : PokerCardOptionsLists) {
        board += Join(list, "|", [](const PokerCardOptions& c) { return c.ToString(); });
        // Closes each list, the last and the empty ones too: lists of two, no and one card become
        // "a|b&&c&". RebuildLists counts on this.
        board += "&";
    }
    PokerCardOptionsStringList = std::move(board);
    // The newest steps only, so the record never outgrows what a load keeps.
    std::span<const StepAction> newest;
    // The count is capped at the list's size because a span's last() may not ask for more than it
    // holds. A null list leaves the span empty and the text "".
    if (stepActions)
        newest = std::span(*stepActions).last(std::min(stepActions->size(), kMaxUndoSteps));
    StepActionList = Join(newest, "|", [](const StepAction& s) { return s.ToString(); });
    PokerCardsForRestartStringList = Join(
        PokerCardsListForRestart, "_", [](const PokerCardsForRestart& c) { return c.ToString(); });
}

void GameData::Save() {
    RefreshStringLists();
    RecordStore::Save(*this);
}

bool GameData::RebuildLists(std::string& error) {
    if (PokerCardOptionsStringList && !PokerCardOptionsStringList->empty()) {
        PokerCardOptionsLists.clear();
        auto pieces = TextParse::Split(*PokerCardOptionsStringList, '&');
        // Every list ends with "&": the final one closes the last list and starts none.
        // Read as a list of its own it would be written back, one more at every start.
        if (PokerCardOptionsStringList->back() == '&') pieces.pop_back();
        for (const std::string_view piece : pieces) {
            auto& list = PokerCardOptionsLists.emplace_back();
            // The list has already been added, so an empty column keeps its position; a list's
            // index says which place it stands for.
            if (piece.empty()) continue;
            for (const std::string_view text : TextParse::Split(piece, '|')) {
                const auto card = PokerCardOptions::StringToPokerCard(text);
                if (!card) {
                    error = "GameData: bad card '" + engine::Log::Excerpt(text) + "'";
                    return false;
                }
                list.push_back(*card);
            }
        }
    }
    if (StepActionList && !StepActionList->empty()) {
        // A new list replaces any steps read from the record's own stepActions elements, so the
        // text form wins when both are present.
        stepActions = std::make_shared<std::vector<StepAction>>();
        const auto pieces = TextParse::Split(*StepActionList, '|');
        // Skips the oldest steps without parsing them: 100003 pieces start at index 3, while
        // 100000 or fewer start at 0.
        for (std::size_t i = pieces.size() - std::min(pieces.size(), kMaxUndoSteps);
             i < pieces.size(); ++i) {
            const auto step = StepAction::StringToStepAction(pieces[i]);
            if (!step) {
                error = "GameData: bad undo step '" + engine::Log::Excerpt(pieces[i]) + "'";
                return false;
            }
            stepActions->push_back(*step);
        }
    } else if (stepActions && stepActions->size() > kMaxUndoSteps) {
        // Steps that came without the text form get the same cap: of 100002, the first two go.
        stepActions->erase(stepActions->begin(),
                           stepActions->end() - static_cast<long>(kMaxUndoSteps));
    }
    if (PokerCardsForRestartStringList && !PokerCardsForRestartStringList->empty()) {
        PokerCardsListForRestart.clear();
        for (const std::string_view text : TextParse::Split(*PokerCardsForRestartStringList, '_')) {
            const auto card = PokerCardsForRestart::StringToPokerCardsForRestart(text);
            if (!card) {
                error = "GameData: bad deck card '" + engine::Log::Excerpt(text) + "'";
                return false;
            }
            PokerCardsListForRestart.push_back(*card);
        }
    }
    if (!stepActions) stepActions = std::make_shared<std::vector<StepAction>>();
    return true;
}
