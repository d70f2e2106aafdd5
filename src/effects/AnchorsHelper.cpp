/*
 * Resets its object's position and scale, then zeroes the margins of an existing Anchor or has
 * Extension::SetAnchor set one up.
 */
#include "effects/AnchorsHelper.h"

#include "engine/ui/Anchor.h"
#include "shell/Extension.h"

using engine::GameObject;

void AnchorsHelper::Start() {
    GameObject* go = gameObject();
    go->localPosition = {0, 0, 0};
    go->localScale = {1, 1, 1};
    if (auto* a = go->GetComponent<engine::Anchor>()) {
        a->left.absolute = a->right.absolute = a->bottom.absolute = a->top.absolute = 0;
        a->Apply();
    } else {
        Extension::SetAnchor(go, 0, 1, 0, 1);
    }
}
