// A frame of a full table draws from a handful of textures: the felt, the sheet of every
// card piece and table button, and the labels' texts.
#include <gtest/gtest.h>

#include <cctype>

#include "engine/ui/Render.h"
#include "table/TableFixture.h"

TEST_F(TableTest, AFrameOfAllHundredAndFourCardsBindsAHandfulOfTextures) {
    Open();
    StartGame(3);
    std::array<std::string, 10> columns;
    const char* suits = "SHCD";
    const char* ranks[] = {"K", "Q", "J", "10", "9", "8", "7", "6", "5", "4", "3", "2", "A"};
    for (int i = 0; i < 104; ++i) {
        std::string& col = columns[static_cast<std::size_t>(i % 10)];
        const char suit = suits[i % 4];
        // Face-down cards under face-up runs.
        const std::string card =
            std::string(1, i < 50 ? static_cast<char>(std::tolower(suit)) : suit) +
            ranks[(i / 8) % 13];
        col += (col.empty() ? "" : " ") + card;
    }
    Arrange(columns);
    Settle();
    const engine::DrawCost cost = engine::CountDrawCost(engine::BuildDrawList(app().engine()));
    EXPECT_GE(cost.drawCalls, 104 + 54 * 2) << "every card, the face-up ones with rank and suit";
    EXPECT_LE(cost.textureBinds, 8);
}
