// The table's part of the automation dump, and the wiring of the game page into the
// application root.
#include "app/Dump.h"
#include "app/GameAttach.h"
#include "app/Json.h"
#include "data/Board.h"
#include "data/GameData.h"
#include "data/PlayOptions.h"
#include "data/StepAction.h"
#include "shell/GameRoot.h"
#include "table/GameConfig.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"

namespace {

void WriteCard(JsonWriter& j, const PokerCard* card) {
    j.BeginObject();
    j.Key("suit").String(ToString(card->CardSuit));
    j.Key("rank").Int(card->CardNumber);
    j.Key("back").Bool(card->IsBack());
    j.Key("x").Number(card->CurentPosition().x);
    j.Key("y").Number(card->CurentPosition().y);
    j.Key("depth").Int(card->CurrentDepth());
    // As drawn against a resting card: smaller in a long column, larger lifted or hinted.
    j.Key("scale").Number(card->gameObject()->localScale.y / GameConfig::CardCommonScale.y);
    j.EndObject();
}

void WriteCards(JsonWriter& j, const GamePage::CardList& cards) {
    j.BeginArray();
    for (const PokerCard* card : cards)
        WriteCard(j, card);
    j.EndArray();
}

void WriteGame(JsonWriter& j) {
    // Existing() can return null, and then the whole "game" value is null, even though GameData
    // could still be read: the card lists below come from the page.
    const GamePage* page = GamePage::Existing();
    if (!page) {
        j.Null();
        return;
    }
    const GameData& data = GameData::Instance();
    j.BeginObject();
    j.Key("state").String(ToString(data.state));
    j.Key("playMode").Int(data.playMode);
    j.Key("deal").Int(data.dealNumber);
    j.Key("score").Int(data.score);
    j.Key("steps").Int(data.steps);
    // A page without its clock label gives an empty string here, not null, so the member keeps its
    // type.
    j.Key("clock").String(page->clockValueNumber ? page->clockValueNumber->text() : "");
    // `busy` and `hint` are read off the page's two masks, so they report what is shown over the
    // table at this moment.
    j.Key("busy").Bool(page->MaskShown(page->maskForDealCard));
    j.Key("hint").Bool(page->MaskShown(page->maskForCheck));
    j.Key("stock");
    WriteCards(j, page->washedCardsList);
    // One inner array for each of the Board::Columns columns, in order; an empty column still
    // writes [], so the index remains the column number.
    j.Key("columns").BeginArray();
    for (int c = 0; c < Board::Columns; ++c)
        WriteCards(j, page->ColumnAt(c));
    j.EndArray();
    j.Key("foundation");
    WriteCards(j, page->CollectionCardsList_1);
    j.Key("selection");
    WriteCards(j, page->SelectedCardsList);
    // Runs parallel to `columns`: entry c is the number AbleToMove returns for column c.
    j.Key("movable").BeginArray();
    for (int c = 0; c < Board::Columns; ++c)
        j.Int(page->AbleToMove(c));
    j.EndArray();
    j.Key("undo").BeginArray();
    for (const StepAction& step : *page->StepActions)
        j.String(step.ToString());
    j.EndArray();
    j.EndObject();
}

// The options do not depend on a game page, so unlike WriteGame this writes an object even when no
// page exists.
void WriteOptions(JsonWriter& j) {
    const PlayOptions& o = PlayOptions::Instance();
    j.BeginObject();
    j.Key("fourColourSuits").Bool(o.FourColourSuits);
    j.Key("largePrint").Bool(o.LargePrint);
    j.Key("leftHanded").Bool(o.LeftHanded);
    j.Key("animationSpeed").String(ToString(o.AnimationSpeed));
    j.Key("oneTapMove").Bool(o.OneTapMove);
    j.EndObject();
}

}  // namespace

// AttachGame calls this after clearing the root's hooks. The page is looked up inside each lambda
// and not captured, so it may be created or destroyed later without wiring anything again.
void AttachTable() {
    GameRoot::Hooks& h = GameRoot::hooks();
    h.isGamePageShow = [] { return GamePage::IsGamePageShow; };
    h.gamePageExists = [] { return GamePage::Existing() != nullptr; };
    // Without a page there is nothing to save, so the call does nothing and the root need not ask
    // gamePageExists first; finishPendingSteps behaves the same.
    h.gameDataSave = [] {
        if (GamePage* page = GamePage::Existing()) page->GameDataSave();
    };
    h.finishPendingSteps = [] {
        if (GamePage* page = GamePage::Existing()) page->CompletePendingSteps();
    };
    // Both writers must produce exactly one JSON value, since BuildDump has already written the
    // key when it calls them.
    GetDumpHooks().game = WriteGame;
    GetDumpHooks().options = WriteOptions;
    PokerCard::RegisterTemplate();
}
