// Where the application root joins the scene and learns what lies above it.
#include "app/GameAttach.h"

#include "app/Dump.h"
#include "effects/ParticleEleContainerData.h"
#include "engine/core/Object.h"
#include "screens/GameOverPop.h"
#include "screens/HelpPop.h"
#include "screens/HomePage.h"
#include "screens/KeyboardShortcuts.h"
#include "screens/PausePop.h"
#include "screens/PromptOnlyKingCanMovePop.h"
#include "screens/WinPop.h"
#include "shell/GameRoot.h"
#include "shell/PageBase.h"
#include "shell/Pop.h"
#include "table/GamePage.h"

void AttachGame(engine::GameObject* uiRoot) {
    GameRoot::Hooks& h = GameRoot::hooks();
    // Drops whatever an earlier attach left. This has to come before AttachTable, which puts its
    // own callbacks into the same hooks and would lose them to a later reset.
    h = {};
    DumpHooks& d = GetDumpHooks();
    // The lambdas capture nothing and look their object up at each dump, so screens may come and
    // go after this call; while there is none, nullopt becomes null in the dump.
    d.layer = []() -> std::optional<std::string> {
        if (GameRoot* root = GameRoot::Instance()) return root->CurLayer();
        return std::nullopt;
    };
    d.page = []() -> std::optional<std::string> {
        if (PageBase* p = PageBase::CurPage()) return p->gameObject()->name;
        return std::nullopt;
    };
    d.pops = [] {
        std::vector<std::string> names;
        for (Pop* p : Pop::PopList())
            names.push_back(p->gameObject()->name);
        return names;
    };
    AttachTable();
    GamePage::ScreenHooks& screens = GamePage::screenHooks();
    screens.showPause = [] { PausePop::Instance()->Show(true); };
    screens.showWin = [] { WinPop::Instance()->Show(true); };
    screens.showGameOver = [] { GameOverPop::Instance()->Show(true); };
    screens.showKingOnlyPrompt = [] { PromptOnlyKingCanMovePop::Instance()->Show(true); };
    h.showFirstScreen = [](bool firstLaunch) {
        if (firstLaunch)
            HelpPop::Instance()->Show(/*display=*/true, /*onlyshowhelp=*/true);
        else
            HomePage::Instance()->Show(true);
    };
    h.prepareEffects = [] { ParticleEleContainerData::Intial(); };
    // The components go on last, so the hooks are already filled when either of them first runs.
    uiRoot->AddComponent<GameRoot>();
    uiRoot->AddComponent<KeyboardShortcuts>();
}
