#pragma once
// The automation dump: one JSON object describing the running app.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}
class JsonWriter;

// What the game adds to the dump; set once the game's layers exist.
struct DumpHooks {
    std::function<std::optional<std::string>()> layer;
    std::function<std::optional<std::string>()> page;
    std::function<std::vector<std::string>()> pops;
    // Writes the value of "game" (null when there is no game page).
    std::function<void(JsonWriter&)> game;
    // Writes the value of "options": the ways of playing in effect.
    std::function<void(JsonWriter&)> options;
    // Writes more members of "screen" (the browser's safe-area insets); none when unset.
    std::function<void(JsonWriter&)> screen;
};
DumpHooks& GetDumpHooks();

// Also advances the "since the previous dump" cursors of sounds, urls and log.
std::string BuildDump(engine::Engine& engine);
