/*
 * Holds one settings record for the whole process: the first call to Instance loads or creates it,
 * and later calls return that same object until the shutdown hook drops it.
 */
#include "data/CommonSetting.h"

#include <memory>

#include "data/RecordStore.h"

namespace {
std::unique_ptr<CommonSetting> g_instance;
}  // namespace

CommonSetting& CommonSetting::Instance() {
    if (g_instance) return *g_instance;
    g_instance = RecordStore::Load<CommonSetting>();
    if (!g_instance) {
        g_instance = std::make_unique<CommonSetting>();
        g_instance->Intial();
    }
    // Reached only on the call that made the record, since later calls return at the top.
    RecordStore::ResetAtShutdown([] { g_instance.reset(); });
    return *g_instance;
}

void CommonSetting::Intial() {
    IsRated = false;
    IsRateScreenShow = false;
    IsMusic = true;
    IsSound = true;
    IsWaSound = true;
    IsParticle = true;
    LaunchCount = 0;
    IsFacebookLogined = false;
}

void CommonSetting::Save() const {
    RecordStore::Save(*this);
}
