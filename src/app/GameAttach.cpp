// Where the application root joins the scene and learns what lies above it.
#include "app/Dump.h"
#include "engine/core/Object.h"
#include "shell/GameRoot.h"
#include "shell/PageBase.h"
#include "shell/Pop.h"

void AttachGame(engine::GameObject* uiRoot) {
    GameRoot::Hooks& h = GameRoot::hooks();
    h = {};
    DumpHooks& d = GetDumpHooks();
    d.layer = []() -> std::optional<std::string> {
        if (GameRoot* root = GameRoot::Instance()) return root->CurLayer();
        return std::nullopt;
    };
    d.page = []() -> std::optional<std::string> {
        if (PageBase* p = PageBase::CurPage())
            return p->gameObject()->name;
        return std::nullopt;
    };
    d.pops = [] {
        std::vector<std::string> names;
        for (Pop* p : Pop::PopList())
            names.push_back(p->gameObject()->name);
        return names;
    };
    uiRoot->AddComponent<GameRoot>();
}
