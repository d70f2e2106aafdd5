/*
 * Turns the key presses of the current frame into the calls that the matching buttons make. Update
 * picks one receiver: the top pop-up if there is one, else the game page when it is current, else
 * the home page. TableKeys maps the table's keys through a single else-if chain, so at most one
 * command runs per frame.
 */
#include "screens/KeyboardShortcuts.h"

#include "engine/core/Input.h"
#include "screens/HelpPop.h"
#include "screens/HomePage.h"
#include "screens/NewGamePop.h"
#include "screens/PausePop.h"
#include "shell/GameRoot.h"
#include "shell/PageBase.h"
#include "shell/Pop.h"
#include "table/GamePage.h"

using engine::Input;
using engine::KeyChord;
using engine::KeyCode;

namespace {

bool Pressed(KeyCode key, unsigned mods = engine::NoMods) {
    return Input::GetKeyDown(KeyChord{key, mods});
}

// The column a digit key stands for: 1 to 9 are the first nine, 0 the tenth.
int ColumnOfDigitKey() {
    // Relies on the digit key codes being consecutive. Key 1 gives column 0, 9 gives 8 and 0 gives
    // 9; if several go down in one frame, the lowest digit wins.
    for (int d = 0; d <= 9; ++d)
        if (Pressed(static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + d)))
            return d == 0 ? 9 : d - 1;
    return Board::NoColumn;
}

void TableKeys(GamePage& page) {
    if (Pressed(KeyCode::Z, engine::Ctrl) || Pressed(KeyCode::Z, engine::Meta) ||
        Pressed(KeyCode::Backspace)) {
        page.OnPopStepRelease(nullptr);
    } else if (Pressed(KeyCode::H)) {
        page.OnHintRelease(nullptr);
    } else if (Pressed(KeyCode::Space) || Pressed(KeyCode::D)) {
        page.OnStockKey();
    } else if (Pressed(KeyCode::P)) {
        page.OnPauseRelease(nullptr);
    } else if (Pressed(KeyCode::N)) {
        NewGamePop::Instance()->ShowOverGame();
    } else if (Pressed(KeyCode::F1)) {
        HelpPop::Instance()->ShowOverGame();
    } else if (const int c = ColumnOfDigitKey(); Board::IsColumn(c)) {
        page.OnColumnKey(c);
    }
}

}  // namespace

void KeyboardShortcuts::Update() {
    if (!Input::keyboard()) return;
    const GameRoot* root = GameRoot::Instance();
    if (!root) return;
    // One key acts once: a pop-up opened by a key does not read that key again this frame.
    if (Pop* top = root->CurPop) {
        if (auto* pause = dynamic_cast<PausePop*>(top); pause && Pressed(KeyCode::P))
            pause->CloseComplete();
        // Returns even when no key matched, so that table keys cannot act beneath an open pop-up.
        return;
    }
    if (root->CurLayer() != GameRoot::UI) return;
    GamePage* page = GamePage::Existing();
    if (page && page == PageBase::CurPage()) {
        if (page->TakesKeys()) TableKeys(*page);
    } else if (auto* home = dynamic_cast<HomePage*>(PageBase::CurPage());
               home && home->IsActive() && Pressed(KeyCode::F1)) {
        home->OnHelpRelease(nullptr);
    }
}
