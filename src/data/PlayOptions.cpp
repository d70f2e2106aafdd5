/*
 * Keeps one PlayOptions object for the whole program, filled from the record store on first use,
 * and turns the chosen speed into a time factor.
 */
#include "data/PlayOptions.h"

#include <memory>

#include "data/RecordStore.h"

namespace {
std::unique_ptr<PlayOptions> g_instance;
}  // namespace

PlayOptions& PlayOptions::Instance() {
    if (g_instance) return *g_instance;
    g_instance = RecordStore::Load<PlayOptions>(/*emptyTextIsNone=*/false, /*keepBadValues=*/true);
    if (!g_instance) g_instance = std::make_unique<PlayOptions>();
    // Reached only after a load, so later calls that return early do not register the reset again.
    RecordStore::ResetAtShutdown([] { g_instance.reset(); });
    return *g_instance;
}

void PlayOptions::Save() const {
    RecordStore::Save(*this);
}

float PlayOptions::MotionFactor() const {
    switch (AnimationSpeed) {
        case MotionSpeed::Fast:
            return 0.5f;
        case MotionSpeed::Reduced:
            return 0;
        case MotionSpeed::Normal:
            break;
    }
    return 1;
}
