// The deck of each variant, the shuffle and the recorded deal order.
#include "data/Board.h"
#include "data/GameData.h"
#include "data/SavedGameCheck.h"
#include "device/Assert.h"
#include "engine/core/Random.h"
#include "shell/Res.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"
#include "table/UIDragAndDropController.h"

using engine::GameObject;

void GamePage::InitCards() {
    GameData& data = GameData::Instance();
    data.Intial();
    data.PokerCardsListForRestart.clear();
    SetMaskShown(maskForDealCard, true);
    InitialCards();
    WashCards();
}

PokerCard* GamePage::MakeCard(Suit suit, int number) {
    GameObject* go = Res::Instantiate(PokerCard::TemplateName, GameContainerGo);
    PokerCard* card = go ? go->GetComponent<PokerCard>() : nullptr;
    if (!FENNICK_ASSERT(card, "the card template is not registered")) return nullptr;
    go->localPosition = {0, 0, 0};
    card->Initialize(suit, number);
    card->PlaceAt(thirdEndPos);
    BindCard(card);
    return card;
}

void GamePage::BindCard(PokerCard* card) {
    engine::ObjRef<GamePage> self(this);
    card->OnCardBackPressAction = [self](PokerCard* c) {
        if (auto* p = self.Get()) p->ClickCardBackToOpen(c);
    };
    card->OnCardSelectedAction = [self](PokerCard* c) {
        if (auto* p = self.Get()) p->OnPlayerSelected(c);
    };
    card->OnCardReleaseAction = [self](PokerCard* c) {
        if (auto* p = self.Get()) p->OnPlayerRelease(c);
    };
    card->OnCardDoubleClickAction = [self](PokerCard* c) {
        if (auto* p = self.Get()) p->OnPlayerDoubleClick(c);
    };
}

void GamePage::InitialCards() {
    const int mode = GameData::Instance().playMode;
    auto suitRuns = [&](Suit suit, int times) {
        for (int t = 0; t < times; ++t)
            for (int n = Board::Ace; n <= Board::King; ++n)
                if (PokerCard* card = MakeCard(suit, n)) initialCardsList.push_back(card);
    };
    switch (mode) {
        case 1:
            suitRuns(Suit::Spade, 8);
            break;
        case 2:
            suitRuns(Suit::Spade, 4);
            suitRuns(Suit::Heart, 4);
            break;
        case 3:
            suitRuns(Suit::Spade, 2);
            suitRuns(Suit::Diamond, 2);
            suitRuns(Suit::Club, 2);
            suitRuns(Suit::Heart, 2);
            break;
        default:
            break;
    }
}

void GamePage::WashCards() {
    if (initialCardsList.size() != Board::Cards) return;
    GameData& data = GameData::Instance();
    for (int k = 0; k < Board::Cards; ++k) {
        const int n = static_cast<int>(initialCardsList.size());
        const int r = engine::Random::Range(0, n);
        PokerCard* c = initialCardsList[static_cast<std::size_t>(r)];
        c->SetCurrentDepth(Board::DepthStep * k);
        c->CardColumn = Board::Stock;
        c->CardIndex = k;
        c->PlaceAt(StockSlot(k));
        data.PokerCardsListForRestart.push_back({c->CardNumber, c->CardSuit});
        washedCardsList.push_back(c);
        initialCardsList.erase(initialCardsList.begin() + r);
    }
}

void GamePage::InitialRestartCards() {
    const auto& deck = GameData::Instance().PokerCardsListForRestart;
    for (std::size_t k = 0; k < deck.size() && k < Board::Cards; ++k) {
        PokerCard* c = MakeCard(deck[k].CardSuit, deck[k].CardNumber);
        if (!c) continue;
        c->SetCurrentDepth(Board::DepthStep * (static_cast<int>(k) + 1));
        c->CardColumn = Board::Stock;
        c->CardIndex = static_cast<int>(k);
        washedCardsList.push_back(c);
    }
}

void GamePage::DestroyCards(CardList& list) {
    for (PokerCard* card : list)
        if (card) GameObject::Destroy(card->gameObject());
    list.clear();
}

void GamePage::ClearLists() {
    DestroyCards(washedCardsList);
    DestroyCards(SelectedCardsList);
    for (CardList* column : DealCardsTotalList)
        DestroyCards(*column);
    DestroyCards(CollectionCardsList_1);
    checkedCardsList.clear();
}
