/*
 * Holds the single player record in memory. The first Instance call takes it from the store or
 * builds a new one, and later calls return that same object until the shutdown reset drops it.
 */
#include "data/PlayerData.h"

#include <memory>

#include "data/RecordStore.h"

namespace {
std::unique_ptr<PlayerData> g_instance;
}  // namespace

PlayerData& PlayerData::Instance() {
    if (g_instance) return *g_instance;
    g_instance = RecordStore::Load<PlayerData>();
    if (!g_instance) {
        g_instance = std::make_unique<PlayerData>();
        // The member defaults are not a new player's values: Coins and MaxLevel start at 0, and
        // this raises them to 200 and 1.
        g_instance->Intial();
    }
    RecordStore::ResetAtShutdown([] { g_instance.reset(); });
    return *g_instance;
}

void PlayerData::Intial() {
    userId = "";
    Name = "Player";
    Coins = 200;
    FourPairsPlayCounts = 0;
    FourPairsWonCounts = 0;
    FourPairsHighScore = 0;
    FourPairsBestTime = 0;
    TwoPairsHighScore = 0;
    TwoPairsWinningStreak = 0;
    TwoPairsBestTime = 0;
    FourPairsWinningStreak = 0;
    HighScore = 0;
    MaxLevel = 1;
    OnePairPlayCounts = 0;
    OnePairWonCounts = 0;
    OnePairHighScore = 0;
    OnePairBestTime = 0;
    OnePairWinningStreak = 0;
    TwoPairsPlayCounts = 0;
    TwoPairsWonCounts = 0;
}

void PlayerData::Save() const {
    RecordStore::Save(*this);
}
