#pragma once
// One of the 104 cards on the table: its identity and place for the rules, its sprites,
// its face, its draw order, its timed motions and its touch handlers. Positions are local
// positions in the table's card layer.
#include <functional>
#include <string>

#include "data/Board.h"
#include "data/GameTypes.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Widget.h"

class ScaleEff;
class ScaleSpecial;
class UIDragAndDropController;

class PokerCard : public engine::Component {
  public:
    static constexpr const char* TemplateName = "PokerCard";
    // Registers the card template with the resource registry.
    static void RegisterTemplate();

    static constexpr float TurnSpeed = 12;
    // MoveTo's depth meaning "leave the depth alone".
    static constexpr int KeepDepth = -1000;

    bool IsInGamePool = false;
    engine::GameObject* mTransform = nullptr;
    engine::Vec3 TargetPosByTween;
    bool isDoScale = false;
    bool isClickThisCard = false;
    bool DragOrNot = false;
    bool DragLeft = false;
    bool CollectOrNot = false;
    GamePageCardBack cardBackPattern = GamePageCardBack::Yellow;
    Suit CardSuit = Suit::Spade;
    int CardNumber = 0;
    std::string CardColor;

    engine::BoxCollider* CardBgBoxCollider2D = nullptr;
    engine::SpriteWidget* CardBgSprite = nullptr;
    engine::SpriteWidget* CardNumberSprite = nullptr;
    engine::GameObject* Content = nullptr;
    engine::SpriteWidget* CardSuitSprite = nullptr;
    engine::BoxCollider* CardBackBoxCollider2D = nullptr;
    engine::SpriteWidget* CardBackSprite = nullptr;
    UIDragAndDropController* DragAndDropController = nullptr;
    ScaleEff* CardScaleEff = nullptr;
    ScaleSpecial* CardScaleSpecial = nullptr;

    int CardColumn = Board::Stock;  // a place code (data/Board.h)
    int CardIndex = 0;

    std::function<void(PokerCard*)> OnCardBackPressAction;
    std::function<void(PokerCard*)> OnCardSelectedAction;
    std::function<void(PokerCard*)> OnCardReleaseAction;
    std::function<void(PokerCard*)> OnCardDoubleClickAction;

    void Initialize(Suit cardSuit, int cardNumber);
    void SetCardBack(GamePageCardBack pattern);
    void SetActiveFront(bool isActive);
    // Front background, rank, suit and back at depth, +1, +2, +3; currentDepth unchanged.
    void SetDepth(int depth);
    // Grey front background and suit (the rank stays white).
    void SetMaskEnable(bool showmask);
    void SetScaleEffect(bool iseffect);
    void SetDoScale(bool iseffect);
    // Tints the back grey (face-down cards of a column) or white.
    void SetBackTint(bool grey);

    // Properties.
    bool IsSelecting() const { return isSelecting; }
    void SetIsSelecting(bool value);
    bool IsChecking() const { return isChecking; }
    void SetIsChecking(bool value);
    bool IsMoving() const { return isMoving; }
    void SetIsMoving(bool value) { isMoving = value; }
    bool IsBack() const { return isBack; }
    void SetIsBack(bool value);
    int CurrentDepth() const { return currentDepth; }
    void SetCurrentDepth(int value);
    engine::Vec3 CurentPosition() const { return curentPosition; }
    void SetCurentPosition(engine::Vec3 value);
    engine::Vec3 TargetPosition() const { return targetPosition; }
    void SetTargetPosition(engine::Vec3 value) { targetPosition = value; }
    float MoveDelay() const { return moveDelay; }
    void SetMoveDelay(float value) { moveDelay = value; }
    // Target and current position at once: the card rests there.
    void PlaceAt(engine::Vec3 pos);

    // Motion. Card tweens and the waits inside these sequences run on real time.
    float DealCard(engine::Vec3 localPos, float delay, bool opencard, int depth, bool refreshSite,
                   bool refreshMask);
    engine::Sequence DealCardProcess(engine::Vec3 localPos, float time, float delay,
                                     bool refreshSite, int depth, bool refreshMask);
    engine::Sequence BackToOpenProcess(float time, float delay, bool effect);
    engine::Sequence SetCurrentDepthProcess(float delay, int depth);
    void MoveTo(engine::Vec3 localPos, float time, float delay, int depth = KeepDepth);
    engine::Sequence OpenToBackProcess(engine::Vec3 targetPos, int depth, float time, float delay);
    // Turns the card face down at once, as an undo does (grey back, back collider off).
    void TurnDownAtOnce();
    // A flip (face up or, flying home to the stock, face down) has started and not yet
    // changed the face. Any other change of face cancels it.
    bool FacePending() const { return pendingFace != 0 && pendingFace == faceChanges; }
    // Jumps every running tween of the card to its end.
    void FinishMotion();

    // Touch handlers, reached through the template's colliders.
    void OnCardbackPressed();
    void OnSeclected();
    void OnReleased();
    void OnDoubleClick() override;
    void OnDrag(engine::Vec2) override {}
    void OnDragOut(engine::GameObject*) override {}

    void Update() override;

  private:
    void Nudge();
    void SetFrontColliderEnabled(bool on);
    // Starts a flip: cancels any other pending one and returns its ticket.
    unsigned BeginFaceChange();
    // The flip of `ticket` changes the face now; false when it was cancelled meanwhile.
    bool EndFaceChange(unsigned ticket);
    // Drops a pending flip and its half-done look (a narrowed back or face).
    void CancelFaceChange();

    bool isSelecting = false;
    bool isChecking = false;
    bool isMoving = false;
    float moveDelay = 0;
    engine::Vec3 curentPosition;
    engine::Vec3 targetPosition;
    bool isBack = true;
    int currentDepth = 0;
    unsigned faceChanges = 0;  // counts every change of face, started or done
    unsigned pendingFace = 0;  // the ticket of the flip under way, 0 when none
};
