#pragma once
// One of the 104 cards on the table: its identity and place for the rules, its sprites,
// its face, its draw order, its timed motions and its touch handlers. Positions are local
// positions in the table's card layer.
#include <functional>
#include <memory>
#include <string>

#include "data/Board.h"
#include "data/GameTypes.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Widget.h"
#include "table/CardTable.h"
#include "table/GameConfig.h"

class ScaleEff;
class ScaleSpecial;
class UIDragAndDropController;

class PokerCard : public engine::Component {
  public:
    static constexpr const char* TemplateName = "PokerCard";
    // Registers the card template with the resource registry.
    static void RegisterTemplate();

    // Scale per second at which a narrowed card widens back to its resting scale.
    static constexpr float TurnSpeed = 12;
    // MoveTo's depth meaning "leave the depth alone".
    static constexpr int KeepDepth = -1000;

    bool IsInGamePool = false;                 // dealt to the table (a column or the foundation)
    engine::GameObject* mTransform = nullptr;  // the card's root object
    engine::Vec3 TargetPosByTween;             // the slot the column layout sent the card to last
    bool isDoScale = false;                    // the hint's one-off enlargement is on
    bool isClickThisCard = false;              // lifted: its scale is left to the selection
    bool DragOrNot = false;                    // the lifted run was dragged by this card
    // The last drag of this card went leftwards; the next drop reads it.
    bool DragLeft = false;
    bool CollectOrNot = false;  // on the foundation: its drag controller stays off
    GamePageCardBack cardBackPattern = GamePageCardBack::Yellow;  // the back's design
    Suit CardSuit = Suit::Spade;
    int CardNumber = 0;     // Board::Ace to Board::King
    std::string CardColor;  // "Black" or "Red": the rank sprite's colour

    engine::BoxCollider* CardBgBoxCollider2D = nullptr;    // the front's touch area
    engine::SpriteWidget* CardBgSprite = nullptr;          // the front's background
    engine::SpriteWidget* CardNumberSprite = nullptr;      // the rank
    engine::GameObject* Content = nullptr;                 // the front's pieces, narrowed by a flip
    engine::SpriteWidget* CardSuitSprite = nullptr;        // the suit mark, or a royal's picture
    engine::BoxCollider* CardBackBoxCollider2D = nullptr;  // the back's touch area (stock)
    engine::SpriteWidget* CardBackSprite = nullptr;        // the back
    UIDragAndDropController* DragAndDropController = nullptr;  // drags the lifted run
    ScaleEff* CardScaleEff = nullptr;                          // the hint's pulse
    ScaleSpecial* CardScaleSpecial = nullptr;                  // the small nudge when a card lands

    int CardColumn = Board::Stock;  // a place code (data/Board.h)
    int CardIndex = 0;              // the card's index in its column

    std::function<void(PokerCard*)> OnCardBackPressAction;    // a press on the back
    std::function<void(PokerCard*)> OnCardSelectedAction;     // a press on the front
    std::function<void(PokerCard*)> OnCardReleaseAction;      // the end of a front press
    std::function<void(PokerCard*)> OnCardDoubleClickAction;  // a double tap on the front

    // Takes the template's parts, the face of suit and rank, and a face-down stock place.
    void Initialize(Suit cardSuit, int cardNumber);
    // The table the card lies on, told of its flights, flips and presses (set by the page
    // that makes the card).
    void SetTable(CardTable* cardTable);
    // Whether the card's drag controller moves it with the lifted run.
    void SetDraggable(bool on);
    void SetCardBack(GamePageCardBack pattern);
    // Shows the front (true) or the back.
    void SetActiveFront(bool isActive);
    // Front background, rank, suit and back at depth, +1, +2, +3; currentDepth unchanged.
    void SetDepth(int depth);
    // Grey front background and suit (the rank stays white).
    void SetMaskEnable(bool showmask);
    // The card's size against a resting card's: the column layout draws a long column's
    // cards smaller. The resting, lifted and landing scales follow it.
    float LayoutScale() const { return layoutScale; }
    // Takes the size at once (time 0), or growing or shrinking over `time` seconds.
    void SetLayoutScale(float scale, float time = 0);
    engine::Vec3 RestScale() const { return GameConfig::CardCommonScale * layoutScale; }
    engine::Vec3 SelectScale() const { return GameConfig::CardSelectScale * layoutScale; }
    // Drawn larger than at rest (lifted or hinted).
    bool IsEnlarged() const;
    // How far a lifted or hinted card's picture moves while it is drawn enlarged, so that it
    // keeps within the table (set by the page for the whole run; zero at rest).
    void SetLiftShift(engine::Vec3 shift);
    // The hint's pulse on or off (off: the resting scale).
    void SetScaleEffect(bool iseffect);
    // The hint's one-off enlargement to the selection scale, or the resting scale.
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
    // At the chosen animation speed, as every time of the motions below.
    void SetMoveDelay(float value);
    // Puts the card there at once: it rests there.
    void PlaceAt(engine::Vec3 pos);

    // Motion. Card tweens and the waits inside these sequences run on real time. The times
    // and delays given are the usual ones: each motion takes them at the animation speed
    // the options choose (half as fast, or at once when motion is reduced).
    // Deals the card from the stock to localPos after delay, landing at depth; opencard
    // turns it face up on the way. Returns the flight's time.
    float DealCard(engine::Vec3 localPos, float delay, bool opencard, int depth, bool refreshSite,
                   bool refreshMask);
    // DealCard's flight; on landing refreshSite refreshes the column's run, refreshMask
    // greys the column's face-down backs.
    engine::Sequence DealCardProcess(engine::Vec3 localPos, float time, float delay,
                                     bool refreshSite, int depth, bool refreshMask);
    // Turns the card face up after delay; effect narrows the back and widens the front.
    engine::Sequence BackToOpenProcess(float time, float delay, bool effect);
    engine::Sequence SetCurrentDepthProcess(float delay, int depth);
    // Slides the card to localPos; it takes no touch meanwhile and lands at depth.
    void MoveTo(engine::Vec3 localPos, float time, float delay, int depth = KeepDepth);
    // A column's slide: drawn at slideDepth on the way, back at its resting depth on landing.
    void SlideTo(engine::Vec3 localPos, float time, float delay, int slideDepth);
    // An undone deal's flight home: turns face down on the way, refreshing the column left.
    engine::Sequence OpenToBackProcess(engine::Vec3 targetPos, int depth, float time, float delay);
    // Turns the card face down at once, as an undo does (grey back, back collider off).
    void TurnDownAtOnce();
    // A flip (face up or, flying home to the stock, face down) has started and not yet
    // changed the face. Any other change of face cancels it.
    bool FacePending() const { return pendingFace != 0 && pendingFace == faceChanges; }
    // A deal's flight is under way: the card takes its place and depth only on landing.
    bool Landing() const { return *landings > 0; }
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
    double SecondsUntilUpdateDue() const override;

  private:
    // The table keeps itself busy while a flight or flip is pending, so it hears of each
    // start and end.
    void TellTable();
    // The small bounce of a card that lands.
    void Nudge();
    void SetFrontColliderEnabled(bool on);
    // Starts a flip: cancels any other pending one and returns its ticket.
    unsigned BeginFaceChange();
    // The flip of `ticket` changes the face now; false when it was cancelled meanwhile.
    bool EndFaceChange(unsigned ticket);
    // Drops a pending flip and its half-done look (a narrowed back or face).
    void CancelFaceChange();

    // Moves the picture by the part of liftShift that the present enlargement calls for.
    void ApplyLiftShift();

    engine::ObjRef<CardTable> table;  // see SetTable
    float layoutScale = 1;            // see LayoutScale
    engine::Vec3 liftShift;           // see SetLiftShift
    bool pictureMoved = false;        // the picture is off the card's position by a lift shift
    bool isSelecting = false;         // lifted: drawn Board::LiftRaise higher
    bool isChecking = false;          // hinted: drawn Board::HintRaise higher
    // Turned face up, or a flip face up started: CheckLastCard does not flip it again.
    bool isMoving = false;
    float moveDelay = 0;  // seconds before a dealt card's flight starts; Update waits for it
    engine::Vec3 curentPosition;  // where the card lies (or last lay at rest)
    bool isBack = true;           // face down
    // Deal flights started and not yet landed, shared with the flights: one cut short by
    // the card's destruction counts itself off without touching the card.
    std::shared_ptr<int> landings = std::make_shared<int>(0);
    class LandingGuard;
    int currentDepth = 0;      // the front background's depth; the other pieces follow
    unsigned faceChanges = 0;  // counts every change of face, started or done
    unsigned pendingFace = 0;  // the ticket of the flip under way, 0 when none
};
