// Stored values from a damaged or hostile store: unscrambling and reading them must never
// crash, hang or leak, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayOptions.h"
#include "data/PlayerData.h"
#include "data/SavedGameCheck.h"
#include "data/Security.h"
#include "data/SerializerHelper.h"
#include "engine/core/Engine.h"

namespace {

engine::Engine& TheEngine() {
    static const auto e = [] {
        engine::EngineConfig config;  // no data folder: the store lives in memory
        config.echoLog = false;
        config.seed = 1;
        return std::make_unique<engine::Engine>(config);
    }();
    return *e;
}

void ReadRecords(std::string_view text) {
    SerializerHelper::Deserialize<CommonSetting>(text);
    SerializerHelper::Deserialize<PlayerData>(text);
    SerializerHelper::Deserialize<PlayOptions>(text, /*keepBadValues=*/true);
    if (auto g = SerializerHelper::Deserialize<GameData>(text)) {
        std::string error;
        g->RebuildLists(error);
        SavedGameCheck::BoardFits(g->PokerCardOptionsLists);
        if (g->stepActions) SavedGameCheck::DropBadSteps(*g->stepActions);
        SavedGameCheck::RestartListFits(g->PokerCardsListForRestart);
        g->RefreshStringLists();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TheEngine();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto plain = Security::Decrypt(input)) ReadRecords(*plain);
    // The same bytes as an already unscrambled text reach the parser far more often.
    ReadRecords(input);
    // Valid scrambled texts of the input exercise the whole round trip.
    if (size < 4096) {
        const auto back = Security::Decrypt(Security::Encrypt(input));
        if (Security::IsUtf8(input) && (!back || *back != input)) __builtin_trap();
    }
    return 0;
}
