/*
 * Creates the UI root with its panel and a camera below it, then optionally attaches the game, so
 * the game is added to a root that already has both.
 */
#include "app/Scene.h"

#include "app/GameAttach.h"
#include "engine/core/Object.h"
#include "engine/ui/Layers.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"

engine::GameObject* BuildScene(bool withGame) {
    using namespace engine;
    GameObject* root = GameObject::Create("UI Root");
    root->layer = LayerMask::NameToLayer("UI");
    root->AddComponent<UIRoot>();
    auto* panel = root->AddComponent<Panel>();
    panel->SetRect(0, 0, UIRoot::kManualWidth, static_cast<float>(UIRoot::DesignHeight()));
    GameObject* cam = GameObject::Create("Camera", root);
    // The camera's event mask holds the one layer the root was put on above.
    cam->AddComponent<UICamera>()->eventReceiverMask = LayerMask::Bit(LayerMask::NameToLayer("UI"));
    if (withGame) AttachGame(root);
    return root;
}
