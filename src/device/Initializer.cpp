/*
 * Keeps the first component awakened as the shared instance until it is destroyed; another
 * awakened meanwhile only logs an error.
 */
#include "device/Initializer.h"

#include "engine/core/Log.h"

void Initializer::Awake() {
    if (instance_ && instance_ != this) {
        engine::Log::Error("You should initialize Tesselkit only once.");
        return;
    }
    instance_ = this;
}

void Initializer::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}
