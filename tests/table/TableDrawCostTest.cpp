// A frame of a full table draws from a handful of textures: the felt, the sheet of every
// card piece and table button, and the labels' texts; with four-colour suits or large print
// the faces come from one sheet more.
#include <gtest/gtest.h>

#include <cctype>

#include "data/PlayOptions.h"
#include "engine/ui/Render.h"
#include "table/TableFixture.h"

TEST_F(TableTest, AFrameOfAllHundredAndFourCardsBindsAHandfulOfTextures) {
    for (int deck = 0; deck < 4; ++deck) {
        Open();
        PlayOptions::Instance().FourColourSuits = deck & 1;
        PlayOptions::Instance().LargePrint = deck & 2;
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
        EXPECT_GE(cost.drawCalls, 104 + 54 * 2)
            << "every card, the face-up ones with rank and suit";
        // An option's faces lie in a sheet of their own, beside the table's fronts and backs.
        EXPECT_LE(cost.textureBinds, deck == 0 ? 8 : 16) << "deck " << deck;
    }
}
