#pragma once
// The long-column boards the table benchmarks draw and search.
#include "data/GameData.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"

// Columns of `perColumn` cards (a face-down card on top, then runs of falling ranks in turn
// of suit), `stockCards` face down in the stock; the game playing, its deal mask down.
inline void LayColumns(GamePage& p, int perColumn, int stockCards) {
    const Suit suits[] = {Suit::Spade, Suit::Heart, Suit::Club, Suit::Diamond};
    for (int c = 0; c < 10; ++c)
        for (int k = 0; k < perColumn; ++k) {
            PokerCard* card = p.MakeCard(suits[(c + k / 13) % 4], 13 - (k % 13));
            card->IsInGamePool = true;
            card->CardColumn = c;
            card->CardIndex = k;
            card->SetIsBack(k == 0);
            card->CardBackBoxCollider2D->SetEnabled(false);
            card->SetCurrentDepth(5 * k + 5);
            p.Column(c)->push_back(card);
        }
    for (int made = 0; made < stockCards; ++made)
        p.washedCardsList.push_back(p.MakeCard(Suit::Spade, 1 + made % 13));
    p.RefreshWashedCardListCollider();
    p.RefreshAllColumnMask();
    p.RefreshAllColumnSite(true);
    GameData::Instance().state = GameState::Playing;
    p.SetMaskShown(p.maskForDealCard, false);
}
