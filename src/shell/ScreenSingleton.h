#pragma once
// Pages and pop-ups are singletons made at first use: an object named after the class,
// under the UI root, on the page ("UI") or pop-up ("POP") layer, with the component
// attached and initialised. The handle forgets an object that has been destroyed.
#include "engine/core/Object.h"
#include "engine/ui/UIRoot.h"
#include "shell/Extension.h"

template <class T>
T* ScreenSingleton(engine::ObjRef<T>& slot, const char* name, const char* layer) {
    if (T* t = slot.Get()) return t;
    engine::UIRoot* root = engine::UIRoot::First();
    engine::GameObject* go = Extension::AddGo(root ? root->gameObject() : nullptr, name, layer);
    T* t = go->AddComponent<T>();
    slot.Reset(t);
    t->Initialize();
    return t;
}
