/*
 * Routes each log line either to the engine log or, while a console component is registered, into
 * that console's queue. The static _instance decides the route: Awake claims it, and
 * DisableScreenOutput or OnDestroy clears it. Update turns queued messages into coloured lines,
 * and SecondsUntilUpdateDue asks for an update only while some are waiting.
 */
#include "device/Debugger.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// Indexed by DebugLevel, so the order must follow the enum's values.
std::array<engine::Color, 3> Debugger::colors_{
    engine::Color::White(), engine::Color(1, 0.77f, 0.25f, 1), engine::Color(1, 0, 0, 1)};

namespace {

// A level outside the three reads as Error rather than past the table.
std::size_t LevelIndex(DebugLevel level) {
    // A negative level wraps to a huge index here and so also ends at 2.
    const auto i = static_cast<std::size_t>(level);
    return i < 3 ? i : 2;
}

}  // namespace

void Debugger::SetColor(DebugLevel level, engine::Color color) {
    colors_[LevelIndex(level)] = color;
}

engine::Color Debugger::GetColor(DebugLevel level) {
    return colors_[LevelIndex(level)];
}

void Debugger::Write(DebugLevel level, const std::string& text) {
    if (_instance) {
        _instance->queue_.push_back({text, level});
        return;
    }
    switch (level) {
        case DebugLevel::Debug:
            engine::Log::Debug(text);
            break;
        case DebugLevel::Warn:
            engine::Log::Warning(text);
            break;
        case DebugLevel::Error:
            engine::Log::Error(text);
            break;
    }
}

void Debugger::EnableScreenOutput() {
    if (_instance || !engine::Engine::Current()) return;
    engine::GameObject* go = engine::GameObject::Create("ScreenDebugger");
    go->AddComponent<Debugger>();
}

void Debugger::DisableScreenOutput() {
    if (!_instance) return;
    Debugger* console = _instance;
    // Lines still queued go to the engine log rather than vanish with the console.
    _instance = nullptr;
    // Write tests _instance, which must already be null here; otherwise it would push onto the
    // queue this loop is walking.
    for (const auto& m : console->queue_)
        Write(m.level, m.Content);
    console->queue_.clear();
    engine::GameObject::Destroy(console->gameObject());
}

void Debugger::Awake() {
    if (!_instance) _instance = this;
}

void Debugger::Update() {
    while (!queue_.empty()) {
        const MessageBody& m = queue_.front();
        // The colour is fixed now, so a later SetColor leaves lines already shown unchanged.
        lines_.push_back({m.Content, GetColor(m.level)});
        if (lines_.size() > kMaxLines) lines_.pop_front();
        queue_.pop_front();
    }
}

double Debugger::SecondsUntilUpdateDue() const {
    return queue_.empty() ? kNever : 0;
}

void Debugger::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}
