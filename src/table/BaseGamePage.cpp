/*
 * Builds the three clipped panels a game page draws in, stacked by render queue (1000, 2000,
 * 4000), and withdraws the page from Current when it is destroyed.
 */
#include "table/BaseGamePage.h"

#include "shell/Extension.h"

using engine::GameObject;

BaseGamePage* BaseGamePage::Current = nullptr;

namespace {

engine::Panel* AddContainer(GameObject* parent, const char* name, int renderQueue) {
    GameObject* go = Extension::AddGo(parent, name);
    auto* panel = go->AddComponent<engine::Panel>();
    panel->startingRenderQueue = renderQueue;
    panel->clipping = engine::Panel::Clipping::SoftClip;
    panel->clipCenter = {0, 0};
    panel->clipSize = {800, 480};
    return panel;
}

}  // namespace

void BaseGamePage::Initialize() {
    PageBase::Initialize();
    backContainer = AddContainer(gameObject(), "BackContainer", 1000);
    gameContainer = AddContainer(gameObject(), "gameContainer", 2000);
    frontContainer = AddContainer(gameObject(), "frontContainer", 4000);
}

void BaseGamePage::OnDestroy() {
    // Cleared just by the page it points to, so destroying an older page leaves a newer one
    // registered.
    if (Current == this) Current = nullptr;
}
