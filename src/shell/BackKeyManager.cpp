/*
 * Keeps the handlers in a stack whose top entry gets the back key first and sets the time scale.
 * Registering returns the key that the caller needs later to rescind the handler.
 */
#include "shell/BackKeyManager.h"

#include "device/Debugger.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

engine::ObjRef<BackKeyManager> BackKeyManager::init_;

void BackKeyManager::Awake() {
    // The first instance stays; a later one destroys its whole game object, not just this
    // component.
    if (!init_)
        init_.Reset(this);
    else if (init_.Get() != this)
        engine::GameObject::Destroy(gameObject());
}

std::string BackKeyManager::ReceiveDelegateArgsFunc(std::string key,
                                                    std::function<bool(const std::string&)> func,
                                                    bool ispop, float timeScale) {
    // Unnamed handlers become DefaultName0, DefaultName1 and so on, and pass the same duplicate
    // check as the others.
    if (key.empty()) key = "DefaultName" + std::to_string(identity++);
    for (const auto& d : Stack)
        if (d.Key == key) {
            // The caller would have been told by an exception; log it and push nothing.
            Debugger::Error("BackKeyManager: a handler named {0} is already registered", key);
            return "";
        }
    Stack.push_back({std::move(func), key, ispop, timeScale});
    engine::Time::SetTimeScale(timeScale);
    return key;
}

void BackKeyManager::RescindDelegate(const std::string& key) {
    if (key.empty()) return;
    for (auto it = Stack.rbegin(); it != Stack.rend(); ++it)
        if (it->Key == key) {
            // A reverse iterator's base is one element further on, so it is advanced first to make
            // erase hit the entry found.
            Stack.erase(std::next(it).base());
            break;
        }
    // The top entry decides: with scales 1 and then 0 stacked, removing the upper brings back 1,
    // while removing the lower keeps 0.
    SetTimeScale();
}

void BackKeyManager::SetTimeScale() {
    if (!Stack.empty()) engine::Time::SetTimeScale(Stack.back().TimeScale);
}

void BackKeyManager::Update() {
    if (!engine::Input::GetKeyUp(engine::KeyCode::Escape) || !BackKeyEnable || Stack.empty())
        return;
    // Works on a copy, because a handler may register or rescind entries and so invalidate
    // iterators into Stack.
    const auto handlers = Stack;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        // An entry without a function stops the key just like a handler that returns false.
        if (!it->Func || !it->Func(it->Key)) break;
    }
}
