/*
 * Builds a card's object tree, gives it a suit and rank, and drives its draw depth, size, flips
 * and flights. Initialize has to follow the building, because it finds the pieces by child index
 * and the other methods work through the pointers it stores. Flights and slides tween the object's
 * position and finish by writing the exact resting place; flips share the faceChanges counter, so
 * a newer change of face outdates an older one still waiting. Deals and flips report their start
 * and end to the table. Update brings scale, drag controller and depth back to rest, and
 * SecondsUntilUpdateDue repeats its conditions to tell when it next has work.
 */
#include "table/PokerCard.h"

#include <algorithm>

#include "data/Board.h"
#include "data/GameData.h"
#include "data/PlayOptions.h"
#include "device/Assert.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventTrigger.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/Res.h"
#include "table/CardFace.h"
#include "table/CardTable.h"
#include "table/GameConfig.h"
#include "table/ScaleEff.h"
#include "table/ScaleSpecial.h"
#include "table/UIDragAndDropController.h"

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

engine::SpriteWidget* AddPiece(GameObject* parent, const std::string& name, Sprite sprite) {
    GameObject* go = Extension::AddGo(parent, name);
    auto* w = go->AddComponent<engine::SpriteWidget>();
    w->sprite = sprite;
    w->MakePixelPerfect();
    return w;
}

// The card template: root (card, pulse, nudge) / Content (front background with the front
// collider, rank, suit) and the back with its own collider. The front's touch trigger is
// added before the drag controller so that a press picks the run up before the controller
// sees it, letting the same touch go on into a drag.
GameObject* BuildCard(GameObject* parent) {
    GameObject* root = Extension::AddGo(parent, PokerCard::TemplateName);
    auto* card = root->AddComponent<PokerCard>();
    root->AddComponent<ScaleEff>();
    root->AddComponent<ScaleSpecial>();
    // The touch callbacks hold this reference and not the raw pointer, so a touch that arrives
    // after the card is destroyed finds null and does nothing.
    engine::ObjRef<PokerCard> ref(card);

    // The order of creation is fixed: Initialize reads Content as child 0 of the root and the back
    // as child 1, and inside Content the background, rank and suit as 0, 1 and 2. A piece added in
    // between would shift those indices.
    GameObject* content = Extension::AddGo(root, "Content");
    engine::SpriteWidget* front =
        AddPiece(content, "CardBg", Res::SpriteGet("GameScreen", "card_front"));
    front->gameObject()->AddComponent<engine::BoxCollider>();
    auto* frontTouch = front->gameObject()->AddComponent<engine::EventTrigger>();
    frontTouch->onPress.push_back([ref] {
        if (auto* c = ref.Get()) c->OnSeclected();
    });
    frontTouch->onRelease.push_back([ref] {
        if (auto* c = ref.Get()) c->OnReleased();
    });
    frontTouch->onDoubleClick.push_back([ref] {
        if (auto* c = ref.Get()) c->OnDoubleClick();
    });
    front->gameObject()->AddComponent<UIDragAndDropController>();
    // Rank and suit start without a sprite. Initialize sets both from the card's identity and
    // calls MakePixelPerfect again, since the size has to follow the new sprite.
    AddPiece(content, "CardNumber", nullptr);
    AddPiece(content, "CardSuit", nullptr);

    engine::SpriteWidget* back =
        AddPiece(root, "CardBack", Res::SpriteGet("Setting", "bg_cardback"));
    back->gameObject()->AddComponent<engine::BoxCollider>();
    auto* backTouch = back->gameObject()->AddComponent<engine::EventTrigger>();
    backTouch->onPress.push_back([ref] {
        if (auto* c = ref.Get()) c->OnCardbackPressed();
    });
    return root;
}

}  // namespace

void PokerCard::RegisterTemplate() {
    Res::RegisterTemplate(TemplateName, BuildCard);
}

// The pieces are looked up before anything else is set, because SetCardBack and SetIsBack at the
// end act on the pointers found here and skip those that are null. A suit outside the four named
// ones leaves CardColor and both face sprites as they were.
void PokerCard::Initialize(Suit cardSuit, int cardNumber) {
    mTransform = gameObject();
    mTransform->name = std::string(ToString(cardSuit)) + std::to_string(cardNumber);
    mTransform->localScale = RestScale();
    CardScaleEff = mTransform->GetComponent<ScaleEff>();
    CardScaleSpecial = mTransform->GetComponent<ScaleSpecial>();
    if (CardScaleSpecial) CardScaleSpecial->localScale = RestScale();
    if (CardScaleEff) CardScaleEff->Init(1.05f, 0.95f, 0.2f, /*enable=*/false);

    Content = mTransform->GetChild(0);
    GameObject* front = Content ? Content->GetChild(0) : nullptr;
    GameObject* number = Content ? Content->GetChild(1) : nullptr;
    GameObject* suit = Content ? Content->GetChild(2) : nullptr;
    GameObject* back = mTransform->GetChild(1);
    CardBgSprite = front ? front->GetComponent<engine::SpriteWidget>() : nullptr;
    CardBgBoxCollider2D = front ? front->GetComponentInChildren<engine::BoxCollider>() : nullptr;
    DragAndDropController =
        front ? front->GetComponentInChildren<UIDragAndDropController>() : nullptr;
    CardNumberSprite = number ? number->GetComponent<engine::SpriteWidget>() : nullptr;
    CardSuitSprite = suit ? suit->GetComponent<engine::SpriteWidget>() : nullptr;
    CardBackSprite = back ? back->GetComponent<engine::SpriteWidget>() : nullptr;
    CardBackBoxCollider2D = back ? back->GetComponentInChildren<engine::BoxCollider>() : nullptr;
    // The template always gives every part; the checks on them below only keep a player's
    // build going should it ever not.
    FENNICK_ASSERT(CardBgSprite && CardBgBoxCollider2D && DragAndDropController &&
                       CardNumberSprite && CardSuitSprite && CardBackSprite &&
                       CardBackBoxCollider2D && CardScaleEff && CardScaleSpecial,
                   "card {0} {1} was not built from the card template", ToString(cardSuit),
                   cardNumber);

    CardSuit = cardSuit;
    CardNumber = cardNumber;
    const bool black = cardSuit == Suit::Spade || cardSuit == Suit::Club;
    const bool red = cardSuit == Suit::Heart || cardSuit == Suit::Diamond;
    if (black || red) {
        CardColor = black ? "Black" : "Red";
        if (CardNumberSprite) {
            CardNumberSprite->sprite =
                Res::SpriteGet("GameScreen", CardFace::RankSprite(cardSuit, cardNumber));
            CardNumberSprite->MakePixelPerfect();
        }
        if (CardSuitSprite) {
            CardSuitSprite->sprite =
                Res::SpriteGet("GameScreen", CardFace::SuitSprite(cardSuit, cardNumber));
            CardSuitSprite->MakePixelPerfect();
        }
    }

    cardBackPattern = GameData::Instance().cardback;
    SetCardBack(cardBackPattern);
    SetIsBack(true);
    // The card counts as resting wherever its object stands now; no position is written here.
    curentPosition = mTransform->localPosition;
    CardColumn = Board::Stock;
}

// Changes only the sprite: cardBackPattern is not updated, and a pattern other than Red or Yellow
// leaves the present back in place.
void PokerCard::SetCardBack(GamePageCardBack pattern) {
    if (!CardBackSprite) return;
    if (pattern == GamePageCardBack::Red)
        CardBackSprite->sprite = Res::SpriteGet("Setting", "bg_cardback_fennick");
    else if (pattern == GamePageCardBack::Yellow)
        CardBackSprite->sprite = Res::SpriteGet("Setting", "bg_cardback");
}

// Switches the front pieces one by one and the back the opposite way, so one side shows at a time.
// It does not touch isBack; a real change of face goes through SetIsBack or one of the flip
// sequences.
void PokerCard::SetActiveFront(bool isActive) {
    if (CardBgSprite) CardBgSprite->gameObject()->SetActive(isActive);
    if (CardSuitSprite) CardSuitSprite->gameObject()->SetActive(isActive);
    if (CardNumberSprite) CardNumberSprite->gameObject()->SetActive(isActive);
    if (CardBackSprite) CardBackSprite->gameObject()->SetActive(!isActive);
}

// A card takes four consecutive depths, so one at 10 fills 10 to 13, and cards less than 4 apart
// would interleave their pieces. The depth set here is not remembered: once the card is unselected
// and its delay is over, Update draws it at currentDepth again.
void PokerCard::SetDepth(int depth) {
    if (CardBgSprite) CardBgSprite->depth = depth;
    if (CardNumberSprite) CardNumberSprite->depth = depth + 1;
    if (CardSuitSprite) CardSuitSprite->depth = depth + 2;
    if (CardBackSprite) CardBackSprite->depth = depth + 3;
}

void PokerCard::SetMaskEnable(bool showmask) {
    const engine::Color c = showmask ? kGrey : engine::Color::White();
    if (CardBgSprite) CardBgSprite->color = c;
    if (CardSuitSprite) CardSuitSprite->color = c;
}

void PokerCard::SetBackTint(bool grey) {
    if (CardBackSprite) CardBackSprite->color = grey ? kGrey : engine::Color::White();
}

void PokerCard::SetLayoutScale(float scale, float time) {
    if (scale == layoutScale) return;
    layoutScale = scale;
    // Done before the early return below, so that the landing nudge knows the new resting scale
    // even when the card itself cannot take it yet.
    if (CardScaleSpecial) CardScaleSpecial->localScale = RestScale();
    // A lifted, hinted or pulsing card takes its new size when that ends.
    if (isClickThisCard || isDoScale || (CardScaleEff && CardScaleEff->enabled())) return;
    time = PlayOptions::MotionTime(time);
    if (time > 0)
        engine::Tweens::Scale(gameObject(), RestScale(), time)
            .SetEase(engine::Ease::Linear)
            .SetRealtime();
    else
        gameObject()->localScale = RestScale();
}

// CardCommonScale.x cancels out, which leaves a limit of 0.9 times layoutScale: a card in a column
// drawn at 0.8 counts as enlarged above an x scale of 0.72.
bool PokerCard::IsEnlarged() const {
    return gameObject()->localScale.x > RestScale().x * (0.9f / GameConfig::CardCommonScale.x);
}

void PokerCard::SetLiftShift(Vec3 shift) {
    liftShift = shift;
    ApplyLiftShift();
}

void PokerCard::ApplyLiftShift() {
    // Update calls this on each of its runs, so the usual case of no shift leaves at once. When a
    // shift has just been cleared, pictureMoved is still true and lets one more pass through to
    // put the pieces back at zero.
    if (!pictureMoved && liftShift == Vec3{}) return;
    const Vec3 scale = gameObject()->localScale;
    const float full = GameConfig::CardSelectScale.y / GameConfig::CardCommonScale.y;
    const float k = RestScale().y > 0 ? scale.y / RestScale().y : 1;
    // The share of the shift grows with the enlargement: if full is 1.2, a card at 1.1 times its
    // resting height has t = 0.5 and takes half of it. Dividing by the scale below undoes the
    // parent's scaling, so a shift of 10 becomes 5 / 1.1 locally and shows as 5. The select scale
    // must differ from the common scale, or full - 1 is zero.
    const float t = std::clamp((k - 1) / (full - 1), 0.f, 1.f);
    // The pieces lie in the card's own scaled space.
    const Vec3 local{scale.x != 0 ? liftShift.x * t / scale.x : 0,
                     scale.y != 0 ? liftShift.y * t / scale.y : 0, 0};
    if (Content) Content->localPosition = local;
    if (CardBackSprite) CardBackSprite->gameObject()->localPosition = local;
    pictureMoved = t > 0 && liftShift != Vec3{};
}

void PokerCard::SetScaleEffect(bool iseffect) {
    // Without motion the pulse is a still enlargement, held until the hint ends.
    if (iseffect && PlayOptions::ReducedMotion()) {
        // With isDoScale set, Update leaves the scale alone and the enlargement stays.
        // SetDoScale(false) clears the flag.
        isDoScale = true;
        gameObject()->localScale = SelectScale();
        return;
    }
    if (CardScaleEff) CardScaleEff->SetEnabled(iseffect);
    if (!iseffect) gameObject()->localScale = RestScale();
}

void PokerCard::SetDoScale(bool iseffect) {
    isDoScale = iseffect;
    if (iseffect)
        engine::Tweens::Scale(gameObject(), SelectScale(), PlayOptions::MotionTime(0.2f))
            .SetEase(engine::Ease::Linear)
            .SetRealtime();
    else
        gameObject()->localScale = RestScale();
    // A card that is still lifted keeps its shift when the hint ends, as the selection goes on
    // using it. SetIsSelecting(false) makes the matching check on isDoScale, so whichever of the
    // two ends last clears the shift.
    if (!iseffect && !isClickThisCard) SetLiftShift({});
}

// Each call with true adds another LiftRaise, so a lift needs exactly one call to start it. The
// raise goes into currentDepth itself and is later taken off again, which lets a card at depth 40
// return to 40. A face-down card changes depth but not scale.
void PokerCard::SetIsSelecting(bool value) {
    const bool wasSelecting = isSelecting;
    isSelecting = value;
    if (value) {
        currentDepth += Board::LiftRaise;
        SetDepth(currentDepth);
        isClickThisCard = true;
        if (!isBack) gameObject()->localScale = SelectScale();
    } else {
        isClickThisCard = false;
        // Only a lifted card gives its raise back: a run put back was already un-lifted and
        // raised for its flight home, and a second clean-up would drop it under the table.
        if (wasSelecting && currentDepth > Board::LiftRaise) {
            currentDepth -= Board::LiftRaise;
            SetDepth(currentDepth);
        }
        if (!isBack) gameObject()->localScale = RestScale();
        if (!isDoScale) SetLiftShift({});
    }
}

// The previous state is not looked at, so calls have to come in pairs: a false without its true
// would still take HintRaise off a card that lies above it.
void PokerCard::SetIsChecking(bool value) {
    isChecking = value;
    if (value) {
        currentDepth += Board::HintRaise;
        SetDepth(currentDepth);
    } else if (currentDepth > Board::HintRaise) {
        currentDepth -= Board::HintRaise;
        SetDepth(currentDepth);
    }
}

// Cancelling comes first, so a flip still waiting cannot overrule the face set here. Turning down
// clears isSelecting directly and gives no raise back; the caller has to set the depth.
void PokerCard::SetIsBack(bool value) {
    CancelFaceChange();
    isBack = value;
    if (value) {
        isMoving = false;
        isSelecting = false;
        SetActiveFront(false);
    } else {
        isMoving = true;
        SetActiveFront(true);
    }
}

void PokerCard::SetCurrentDepth(int value) {
    currentDepth = value;
    SetDepth(value);
}

// Tweens move only localPosition, so during a flight curentPosition still holds the last resting
// place. It changes when the card is placed.
void PokerCard::SetCurentPosition(Vec3 value) {
    curentPosition = value;
    gameObject()->localPosition = value;
}

void PokerCard::SetMoveDelay(float value) {
    moveDelay = PlayOptions::MotionTime(value);
}

void PokerCard::PlaceAt(Vec3 pos) {
    SetCurentPosition(pos);
}

void PokerCard::Nudge() {
    if (CardScaleSpecial) CardScaleSpecial->SetScaleToScale();
}

void PokerCard::SetFrontColliderEnabled(bool on) {
    if (CardBgBoxCollider2D) CardBgBoxCollider2D->SetEnabled(on);
}

void PokerCard::FinishMotion() {
    engine::Tweens::CompleteAll(gameObject());
}

void PokerCard::SetTable(CardTable* cardTable) {
    table.Reset(cardTable);
    if (DragAndDropController) DragAndDropController->SetTable(cardTable);
}

void PokerCard::SetDraggable(bool on) {
    if (DragAndDropController) DragAndDropController->interactable = on;
}

void PokerCard::TellTable() {
    if (CardTable* t = table.Get()) t->CardMotionChanged();
}

// Counts a deal's flight from its start to its landing. A flight cut short (its card or
// page destroyed) only counts itself off: the table it would tell may be going too.
class PokerCard::LandingGuard {
  public:
    // Two overlapping flights bring the count to 2, and Landing() stays true until both are done.
    // The count changes before the table is told, so the table finds the new state if it asks.
    explicit LandingGuard(PokerCard& card) : count_(card.landings) {
        ++*count_;
        card.TellTable();
    }
    LandingGuard(const LandingGuard&) = delete;
    LandingGuard& operator=(const LandingGuard&) = delete;
    ~LandingGuard() {
        if (count_) --*count_;
    }
    void Landed(PokerCard& card) {
        if (!count_) return;
        --*count_;
        // Letting go of the counter keeps the destructor from taking the same flight off a second
        // time.
        count_.reset();
        card.TellTable();
    }

  private:
    std::shared_ptr<int> count_;
};

// Cancelling advances faceChanges, and the new value is the ticket. If flip 1 is waiting when flip
// 2 begins, the counter becomes 2, and flip 1 finds on waking that its ticket no longer matches
// and ends without touching the card.
unsigned PokerCard::BeginFaceChange() {
    CancelFaceChange();
    pendingFace = faceChanges;
    TellTable();
    return pendingFace;
}

bool PokerCard::EndFaceChange(unsigned ticket) {
    if (ticket != faceChanges) return false;
    pendingFace = 0;
    TellTable();
    return true;
}

void PokerCard::CancelFaceChange() {
    // Read before the counter moves, because FacePending compares the two values changed next.
    const bool pending = FacePending();
    // Advances even when nothing is pending, so every ticket handed out earlier is outdated.
    ++faceChanges;
    pendingFace = 0;
    if (!pending) return;
    if (CardBackSprite) {
        engine::Tweens::StopAll(CardBackSprite->gameObject());
        // A stopped tween leaves its object as narrow as it was, so a back halted at 0.4 has to be
        // set to full width by hand.
        CardBackSprite->gameObject()->localScale = Vec3::One();
    }
    if (Content) {
        engine::Tweens::StopAll(Content);
        Content->localScale = Vec3::One();
    }
    TellTable();
}

void PokerCard::TurnDownAtOnce() {
    // This also cancels a pending flip, which could otherwise turn the card face up again after
    // the undo.
    SetIsBack(true);
    SetBackTint(true);
    if (CardBackBoxCollider2D) CardBackBoxCollider2D->SetEnabled(false);
}

// The flip takes half the flight's time and starts after the same delay, so the face shows midway:
// at usual speed and a delay of 0.2, the card turns at 0.235 and lands at 0.27. The returned time
// leaves the delay out.
float PokerCard::DealCard(Vec3 localPos, float delay, bool opencard, int depth, bool refreshSite,
                          bool refreshMask) {
    constexpr float kMoveTime = 0.07f;
    StartSequence(DealCardProcess(localPos, kMoveTime, delay, refreshSite, depth, refreshMask));
    if (opencard) StartSequence(BackToOpenProcess(0.035f, delay, /*effect=*/false));
    return PlayOptions::MotionTime(kMoveTime);
}

engine::Sequence PokerCard::DealCardProcess(Vec3 localPos, float time, float delay,
                                            bool refreshSite, int depth, bool refreshMask) {
    LandingGuard landing(*this);
    // Without motion a whole deal lands at once, and sounds once, with its first card.
    const bool sound = delay <= 0 || !PlayOptions::ReducedMotion();
    // The sound test above needs the delay as given. With reduced motion the scaled delay is zero
    // for all cards, so testing it afterwards would let every card of the deal sound.
    time = PlayOptions::MotionTime(time);
    delay = PlayOptions::MotionTime(delay);
    if (delay > 0) co_await engine::WaitRealtime(delay);
    if (GameRoot* root = GameRoot::Instance(); root && sound) root->PlayOneShot("deal_one");
    engine::Tweens::MoveLocal(gameObject(), localPos, time)
        .SetEase(engine::Ease::Linear)
        .SetRealtime();
    co_await engine::WaitRealtime(time);
    // Depth and place are final before CardLanded is called, so the table works with a card at
    // rest. The landing is counted off only at the very end, which means Landing() is still true
    // during that call.
    SetCurrentDepth(depth);
    PlaceAt(localPos);
    if (Content) Content->localScale = Vec3::One();
    if (CardTable* t = table.Get()) t->CardLanded(*this, refreshSite, refreshMask);
    if (CardBgBoxCollider2D && !CardBgBoxCollider2D->enabled()) SetFrontColliderEnabled(true);
    Nudge();
    landing.Landed(*this);
}

// With effect the flip takes twice the given time after the delay: the back narrows for one part,
// then the front widens for the other. The face itself changes between the two, and the ticket is
// checked after each wait because any other change of face may have happened meanwhile.
engine::Sequence PokerCard::BackToOpenProcess(float time, float delay, bool effect) {
    const unsigned ticket = BeginFaceChange();
    time = PlayOptions::MotionTime(time);
    delay = PlayOptions::MotionTime(delay);
    if (delay > 0) co_await engine::WaitRealtime(delay);
    if (ticket != faceChanges) co_return;
    if (effect && CardBackSprite)
        engine::Tweens::ScaleX(CardBackSprite->gameObject(), 0, time)
            .SetEase(engine::Ease::Linear)
            .SetRealtime();
    co_await engine::WaitRealtime(time);
    if (!EndFaceChange(ticket)) co_return;
    isBack = false;
    isMoving = true;
    SetActiveFront(true);
    // The front starts at no width for the widening tween; without effect it is set to full width
    // a few lines below, before a frame can be drawn.
    if (Content) Content->localScale = {0, 1, 1};
    if (CardBackSprite) {
        // The narrowing tween may have a step left: held while the back is hidden, it would
        // narrow the back to nothing the next time the card turns face down.
        engine::Tweens::StopAll(CardBackSprite->gameObject());
        CardBackSprite->gameObject()->SetActive(false);
        CardBackSprite->gameObject()->localScale = Vec3::One();
    }
    if (effect && Content)
        engine::Tweens::ScaleX(Content, 1, time).SetEase(engine::Ease::Linear).SetRealtime();
    else if (Content)
        Content->localScale = Vec3::One();
    Nudge();
}

engine::Sequence PokerCard::SetCurrentDepthProcess(float delay, int depth) {
    delay = PlayOptions::MotionTime(delay);
    if (delay > 0) co_await engine::WaitRealtime(delay);
    SetCurrentDepth(depth);
}

void PokerCard::MoveTo(Vec3 localPos, float time, float delay, int depth) {
    // Completing an earlier slide first runs its landing, which restores the collider. Read before
    // that, the collider would still be off from the earlier slide, and this one would leave the
    // card untouchable for good.
    engine::Tweens::CompleteAll(gameObject());
    const bool colliderWasOn = CardBgBoxCollider2D && CardBgBoxCollider2D->enabled();
    SetFrontColliderEnabled(false);
    engine::ObjRef<PokerCard> self(this);
    engine::Tweens::MoveLocal(gameObject(), localPos, PlayOptions::MotionTime(time))
        .SetDelay(PlayOptions::MotionTime(delay))
        .SetEase(engine::Ease::Linear)
        .SetRealtime()
        .OnComplete([self, colliderWasOn, localPos, depth] {
            PokerCard* card = self.Get();
            if (!card) return;
            card->SetFrontColliderEnabled(colliderWasOn);
            card->PlaceAt(localPos);
            card->Nudge();
            // KeepDepth also skips the renumbering below, since the card's depth has not changed.
            if (depth == KeepDepth) return;
            // A hint shown during the slide keeps the card above its dimmer.
            card->SetCurrentDepth(card->isChecking ? depth + Board::HintRaise : depth);
            const CardTable* t = card->table.Get();
            const auto* column = t ? t->CardsOfColumn(card->CardColumn) : nullptr;
            if (depth < Board::RaisedFloor || !column) return;
            // A card that lands raised renumbers the raised cards of its column on top of
            // the resting ones above them.
            int running = 0;
            // The column is walked in its own order. If the last resting card lies at 8, the
            // raised ones after it get 8 + DepthStep, 8 + 2 * DepthStep and so on; a column with
            // no resting card starts from 0. Raised cards still in flight are renumbered too.
            for (PokerCard* c : *column) {
                if (c->currentDepth < Board::RaisedFloor) {
                    running = c->currentDepth;
                } else {
                    running += Board::DepthStep;
                    c->SetCurrentDepth(running);
                }
            }
        });
}

void PokerCard::SlideTo(Vec3 localPos, float time, float delay, int slideDepth) {
    // A slide still under way lands first: its resting depth is the one to come back to,
    // not the depth it is drawn at meanwhile.
    FinishMotion();
    const int resting = currentDepth;
    // The temporary depth has to go into currentDepth: with SetDepth alone, Update would see the
    // difference and draw the card at its old depth in the middle of the slide.
    SetCurrentDepth(slideDepth);
    MoveTo(localPos, time, delay, resting);
}

engine::Sequence PokerCard::OpenToBackProcess(Vec3 targetPos, int depth, float time, float delay) {
    // Remembered at the start, because CardColumn may name another place by the time the column
    // left behind is refreshed.
    const int column = CardColumn;
    const unsigned ticket = BeginFaceChange();
    time = PlayOptions::MotionTime(time);
    delay = PlayOptions::MotionTime(delay);
    if (delay > 0) co_await engine::WaitRealtime(delay);
    if (ticket != faceChanges) co_return;
    engine::Tweens::MoveLocal(gameObject(), targetPos, time)
        .SetEase(engine::Ease::Linear)
        .SetRealtime();
    // The flight is waited out in two halves so the column refreshes midway: with a time of 0.2,
    // CardLeftColumn comes at 0.1 and the card turns face down at 0.2. Both halves end with a
    // ticket check, so a cancelled flip never reaches the steps after it.
    co_await engine::WaitRealtime(time * 0.5);
    if (ticket != faceChanges) co_return;
    if (Content) Content->localScale = Vec3::One();
    if (CardTable* t = table.Get()) t->CardLeftColumn(column);
    co_await engine::WaitRealtime(time * 0.5);
    if (!EndFaceChange(ticket)) co_return;
    isMoving = false;
    isBack = true;
    isSelecting = false;
    SetActiveFront(false);
    SetCurrentDepth(depth);
    PlaceAt(targetPos);
    if (CardBackSprite) CardBackSprite->gameObject()->localScale = Vec3::One();
    Nudge();
}

void PokerCard::OnCardbackPressed() {
    if (OnCardBackPressAction) OnCardBackPressAction(this);
}

void PokerCard::OnSeclected() {
    // The table hears of the press before the card's own action runs, and only for cards already
    // dealt.
    if (CardTable* t = table.Get(); t && IsInGamePool) t->CardPressed(*this);
    if (OnCardSelectedAction) OnCardSelectedAction(this);
}

void PokerCard::OnReleased() {
    if (OnCardReleaseAction) OnCardReleaseAction(this);
}

void PokerCard::OnDoubleClick() {
    if (OnCardDoubleClickAction) OnCardDoubleClickAction(this);
}

void PokerCard::Update() {
    // Runs ahead of the early return, since a pulsing or hinted card is one whose enlargement, and
    // with it the share of the shift, may be changing.
    ApplyLiftShift();
    if ((CardScaleEff && CardScaleEff->enabled()) || isDoScale) return;
    const float dt = engine::Time::deltaTime();
    Vec3& scale = gameObject()->localScale;
    if (!isClickThisCard && scale.x != RestScale().x) {
        // At 60 frames a second x grows by 12 / 60 = 0.2 a frame, so a card narrowed to nothing
        // needs about five frames to reach a width of 1. A card wider than its resting scale
        // passes the test below at once and snaps back in a single step.
        scale = {scale.x + TurnSpeed * dt, 1, 1};
        if (scale.x >= RestScale().x) scale = RestScale();
    }
    if (moveDelay > 0) {
        moveDelay -= dt;
        // The frame that uses up the delay returns here as well, so the work below starts one
        // update later.
        return;
    }
    if (!isSelecting) {
        // A drag controller that was switched off comes back on here once the card is neither
        // lifted nor delayed; CollectOrNot keeps it off.
        if (DragAndDropController && !DragAndDropController->enabled() && !CollectOrNot)
            DragAndDropController->SetEnabled(true);
        if (CardBgSprite && CardBgSprite->depth != currentDepth) SetDepth(currentDepth);
    }
}

// Repeats Update's conditions in the same order: 0 means there is work now, kNever that there is
// none. Work added to Update needs its condition here too, or it may wait for an update that is
// not asked for.
double PokerCard::SecondsUntilUpdateDue() const {
    if ((CardScaleEff && CardScaleEff->enabled()) || isDoScale) return kNever;
    if (!isClickThisCard && gameObject()->localScale.x != RestScale().x) return 0;
    if (moveDelay > 0) return engine::Time::Until(moveDelay);
    if (isSelecting) return kNever;
    const bool enable = DragAndDropController && !DragAndDropController->enabled() && !CollectOrNot;
    // The conditional operator binds more loosely than ||, so either reason alone gives 0.
    return enable || (CardBgSprite && CardBgSprite->depth != currentDepth) ? 0 : kNever;
}
