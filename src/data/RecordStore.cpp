/*
 * Hands a reset to the current engine; without one, it is dropped.
 */
#include "data/RecordStore.h"

#include "engine/core/Engine.h"

void RecordStore::ResetAtShutdown(std::function<void()> reset) {
    if (engine::Engine* e = engine::Engine::Current()) e->AtShutdown(std::move(reset));
}
