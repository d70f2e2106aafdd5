// The deck of each variant, the shuffle and the recorded deal order.
#include <optional>

#include "data/Board.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/SavedGameCheck.h"
#include "device/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "model/Deal.h"
#include "rules/WinnableDeals.h"
#include "shell/Res.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"

using engine::GameObject;

namespace {
// One slot shared by RequestDeal and NextDealNumber, created at its first use.
std::optional<std::uint32_t>& RequestedDeal() {
    static std::optional<std::uint32_t> deal;
    return deal;
}
}  // namespace

// The latest valid request wins. A number that is refused leaves an earlier request in place.
void GamePage::RequestDeal(std::uint32_t number) {
    if (!FENNICK_ASSERT(Deal::IsNumber(number), "{0} is no deal number", number)) return;
    // The shutdown hook keeps an unused request from reaching a later engine in the same process.
    // Replacing a request that is still waiting adds no second hook.
    if (!RequestedDeal())
        if (engine::Engine* e = engine::Engine::Current())
            e->AtShutdown([] { RequestedDeal().reset(); });
    RequestedDeal() = number;
}

// Sources in order: a requested deal, then a proven winnable one if the setting asks for it, then
// random bits. `unproven` becomes true only when a winnable deal was wanted and none could be
// taken.
std::uint32_t GamePage::NextDealNumber(bool* unproven) {
    if (unproven) *unproven = false;
    if (const auto requested = RequestedDeal()) {
        // A request serves one deal. `requested` is a copy, so its value outlives the reset.
        RequestedDeal().reset();
        return *requested;
    }
    if (CommonSetting::Instance().WinnableDeal) {
        if (auto proven = WinnableDeals::Instance().Take(GameData::Instance().playMode))
            return proven->number;
        if (unproven) *unproven = true;
    }
    return Deal::NumberFromBits(engine::Random::Bits());
}

void GamePage::InitCards() {
    GameData& data = GameData::Instance();
    data.Intial();
    // WashCards appends to this list, so it must start empty; it also reads dealNumber, which
    // therefore has to be set before the cards are shuffled.
    data.PokerCardsListForRestart.clear();
    bool unproven = false;
    data.dealNumber = static_cast<int>(NextDealNumber(&unproven));
    if (unproven) ShowNotice("No winnable deal was found in time: this deal is random.", 4);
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

// The callbacks look the page up through a reference at each press and do nothing once it has
// gone. The input block is tested here alone, so autoplay, which calls the page's methods
// directly, is not held up by it.
void GamePage::BindCard(PokerCard* card) {
    card->SetTable(this);
    engine::ObjRef<GamePage> self(this);
    card->OnCardBackPressAction = [self](PokerCard* c) {
        if (auto* p = self.Get(); p && !p->PlayerInputBlocked()) p->ClickCardBackToOpen(c);
    };
    card->OnCardSelectedAction = [self](PokerCard* c) {
        if (auto* p = self.Get(); p && !p->PlayerInputBlocked()) p->OnPlayerSelected(c);
    };
    card->OnCardReleaseAction = [self](PokerCard* c) {
        if (auto* p = self.Get(); p && !p->PlayerInputBlocked()) p->OnPlayerRelease(c);
    };
    card->OnCardDoubleClickAction = [self](PokerCard* c) {
        if (auto* p = self.Get(); p && !p->PlayerInputBlocked()) p->OnPlayerDoubleClick(c);
    };
}

void GamePage::InitialCards() {
    Deal::Order deck;
    if (!Deal::Unshuffled(GameData::Instance().playMode, deck)) return;
    for (const DealCard& c : deck)
        if (PokerCard* card = MakeCard(c.suit, c.rank)) initialCardsList.push_back(card);
}

void GamePage::WashCards() {
    // A deck that came out incomplete, for instance because Unshuffled failed or a card could not
    // be made, is not dealt at all.
    if (initialCardsList.size() != Board::Cards) return;
    GameData& data = GameData::Instance();
    const Deal::Picks picks = Deal::PicksOf(static_cast<std::uint32_t>(data.dealNumber));
    for (int k = 0; k < Board::Cards; ++k) {
        // Each pick is an index into the cards still left, not into the full deck. With A B C D
        // and picks 2, 0, 1, 0 the order becomes C, A, D, B.
        const int r = picks[static_cast<std::size_t>(k)];
        PokerCard* c = initialCardsList[static_cast<std::size_t>(r)];
        c->SetCurrentDepth(Board::DepthStep * k);
        c->CardColumn = Board::Stock;
        c->CardIndex = k;
        c->PlaceAt(StockSlot(k));
        data.PokerCardsListForRestart.push_back({c->CardNumber, c->CardSuit});
        washedCardsList.push_back(c);
        // Erasing keeps the remaining cards in order, which the later picks count on. Filling the
        // gap with the last card would change the deal that a number stands for.
        initialCardsList.erase(initialCardsList.begin() + r);
    }
}

// Deals the recorded order as it stands, without a shuffle and without adding to the record, so
// the same deal can be restarted again.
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

// The list is emptied along with its cards, so no pointer to a destroyed card stays in it.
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
    // Only emptied: its cards belong to the stock and the columns and were destroyed with them.
    // Lifted cards are in no column, which is why they have a list of their own to destroy above.
    checkedCardsList.clear();
}
