#pragma once
// The saved game and the table appearance. The board and the deck order are stored as
// text (the *StringList members), rebuilt into the object lists on load and refreshed from
// them before every save. Stored under "GameData".
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "data/GameTypes.h"
#include "data/PokerCardOptions.h"
#include "data/PokerCardsForRestart.h"
#include "data/StepAction.h"

class GameData {
  public:
    static constexpr const char* TypeName = "GameData";
    // The undo steps a record keeps: the newest ones when there are more.
    static constexpr std::size_t kMaxUndoSteps = 100000;

    // Deck order of the current deal (104 entries after a shuffle); stored as text.
    std::vector<PokerCardsForRestart> PokerCardsListForRestart;
    std::optional<std::string> PokerCardsForRestartStringList;
    // Saved board: Board::Lists lists (the stock, the columns, the foundation); stored as
    // text.
    std::vector<std::vector<PokerCardOptions>> PokerCardOptionsLists;
    // The undo list. The game page and the record share one list object while a saved
    // game is played, so it is held by shared pointer (never null after construction).
    std::shared_ptr<std::vector<StepAction>> stepActions =
        std::make_shared<std::vector<StepAction>>();
    bool IsContinue = false;
    bool IsRestart = false;
    std::optional<std::string> PokerCardOptionsStringList;
    std::optional<std::string> StepActionList;
    GameState state = GameState::Start;
    int steps = 0;
    int playMode = 0;  // 1 one suit, 2 two suits, 3 four suits
    int score = 0;
    std::optional<std::string> playTimeShow;
    int playTotalTime = 0;  // seconds
    GamePageBackground background = GamePageBackground::Green;
    GamePageCardBack cardback = GamePageCardBack::Yellow;
    // The deal's number (model/Deal.h), kept by a replay; 0 when unknown (a game saved by
    // an older build).
    int dealNumber = 0;

    // The stored record, loaded at first use with its lists rebuilt; a fresh one when none
    // can be read.
    static GameData& Instance();
    // A new game's values; playMode, background, cardback and the lists are kept.
    void Intial();
    // Refreshes the text forms, then writes this record to the store (not flushed).
    void Save();

    // The text forms from the object lists; the undo list's newest kMaxUndoSteps.
    void RefreshStringLists();
    // The object lists from the non-empty text forms, the undo list cut to its newest
    // kMaxUndoSteps. On a malformed piece it stops, keeps what was rebuilt so far, and
    // returns false with the reason in `error`.
    bool RebuildLists(std::string& error);

    template <class Self, class V>
    static void Members(Self& s, V&& v) {
        v("PokerCardsForRestartStringList", s.PokerCardsForRestartStringList);
        // Read from records that hold the undo list twice; written only as StepActionList,
        // its form a tenth of the size, which a reader takes in place of these elements.
        if constexpr (!std::is_const_v<Self>) v("stepActions", s.stepActions);
        v("IsContinue", s.IsContinue);
        v("IsRestart", s.IsRestart);
        v("PokerCardOptionsStringList", s.PokerCardOptionsStringList);
        v("StepActionList", s.StepActionList);
        v("state", s.state);
        v("steps", s.steps);
        v("playMode", s.playMode);
        v("score", s.score);
        v("playTimeShow", s.playTimeShow);
        v("playTotalTime", s.playTotalTime);
        v("background", s.background);
        v("cardback", s.cardback);
        v("dealNumber", s.dealNumber);
    }
};
