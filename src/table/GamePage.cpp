#include "table/GamePage.h"

#include <algorithm>
#include <string>

#include "data/Board.h"
#include "data/GameData.h"
#include "data/PlayOptions.h"
#include "data/PlayerData.h"
#include "data/SavedGameCheck.h"
#include "device/Assert.h"
#include "device/Debugger.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/UIRoot.h"
#include "shell/ButtonEle.h"
#include "shell/Config.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/Res.h"
#include "shell/ScreenSingleton.h"
#include "table/DoubleClickButtonEle.h"
#include "table/GameConfig.h"
#include "table/PokerCard.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

engine::ObjRef<GamePage> GamePage::_instance;
bool GamePage::IsGamePageShow = false;

namespace {

constexpr engine::Color kCounterColor{0.9296875f, 0.796875f, 0.33203125f, 1};

float DesignY(float k) {
    return Config::CalcWidth() * k / 480.f;
}

// The top edge of the columns' first cards.
float CardTop() {
    return GamePage::ColumnTopY() + GameConfig::CardHeight * GameConfig::CardCommonScale.y / 2;
}

// The row of round buttons: whole on screen, 2 units below its top edge.
float UndoY() {
    return std::min(DesignY(205), Config::CalcWidth() / 2 - 2 - 27);
}

GameObject* BasePanelObject() {
    if (GameRoot* root = GameRoot::Instance(); root && root->BasePanel)
        return root->BasePanel->gameObject();
    engine::UIRoot* ui = engine::UIRoot::First();
    return ui ? ui->gameObject() : nullptr;
}

}  // namespace

GamePage::ScreenHooks& GamePage::screenHooks() {
    static ScreenHooks hooks;
    return hooks;
}

GamePage* GamePage::Instance() {
    if (GamePage* page = _instance.Get()) return page;
    if (engine::Engine* e = engine::Engine::Current())
        e->AtShutdown([] {
            IsGamePageShow = false;
            BaseGamePage::Current = nullptr;
        });
    return ScreenSingleton(_instance, "GamePage", GameRoot::UI);
}

GamePage* GamePage::Existing() {
    return _instance.Get();
}

void GamePage::DestroyPage() {
    GamePage* page = _instance.Get();
    if (!page) return;
    page->gameObject()->SetActive(false);
    _instance.Reset(nullptr);
    if (BaseGamePage::Current == page) BaseGamePage::Current = nullptr;
    GameObject::Destroy(page->gameObject());
}

GamePage::CardList* GamePage::Column(int c) {
    if (c < 0 || c >= static_cast<int>(DealCardsTotalList.size())) return nullptr;
    return DealCardsTotalList[static_cast<std::size_t>(c)];
}

const GamePage::CardList* GamePage::Column(int c) const {
    if (c < 0 || c >= static_cast<int>(DealCardsTotalList.size())) return nullptr;
    return DealCardsTotalList[static_cast<std::size_t>(c)];
}

GamePage::CardList& GamePage::ColumnAt(int c) {
    if (CardList* column = Column(c); FENNICK_ASSERT(column, "column {0} is not on the board", c))
        return *column;
    spareColumn.clear();
    return spareColumn;
}

const GamePage::CardList& GamePage::ColumnAt(int c) const {
    static const CardList kNoColumn;
    const CardList* column = Column(c);
    return FENNICK_ASSERT(column, "column {0} is not on the board", c) ? *column : kNoColumn;
}

void GamePage::CardLanded(PokerCard& card, bool refreshRun, bool greyBacks) {
    // A deal taken back in the frame its last card lands has already sent this card home:
    // it lies in no column then.
    const int c = card.CardColumn;
    if (!Board::IsColumn(c)) return;
    if (refreshRun) RefreshColumnMask(c, /*maskenable=*/true);
    card.SetLayoutScale(ColumnScale(c));
    if (greyBacks)
        if (const CardList* column = Column(c))
            for (PokerCard* other : *column)
                if (other->IsBack()) other->SetBackTint(true);
}

void GamePage::CardLeftColumn(int column) {
    RefreshColumnInfo(column, /*quick=*/false, /*expect=*/-1, /*downUpQuick=*/false);
}

void GamePage::CardPressed(PokerCard& card) {
    SelectedCardColumn = card.CardColumn;
    SelectedCardTransform.Reset(card.gameObject());
}

int GamePage::AbleToMove(int c) const {
    if (c < 0 || c >= static_cast<int>(CardListAbleToMoveNumber.size())) return -1;
    return CardListAbleToMoveNumber[static_cast<std::size_t>(c)];
}

bool GamePage::MaskShown(const engine::SpriteWidget* mask) const {
    return mask && mask->gameObject()->activeSelf();
}

void GamePage::SetMaskShown(engine::SpriteWidget* mask, bool shown) {
    if (mask && mask == maskForDealCard) {
        dealMaskOn = shown;
        RefreshDealMask();
    } else if (mask) {
        mask->gameObject()->SetActive(shown);
    }
}

bool GamePage::StepsPending() const {
    if (winPending) return true;
    auto flipping = [](const CardList& list) {
        return std::any_of(list.begin(), list.end(),
                           [](const PokerCard* c) { return c->FacePending() || c->Landing(); });
    };
    if (flipping(washedCardsList)) return true;
    return std::any_of(DealCardsTotalList.begin(), DealCardsTotalList.end(),
                       [&](const CardList* column) { return flipping(*column); });
}

void GamePage::RefreshDealMask() {
    if (maskForDealCard) maskForDealCard->gameObject()->SetActive(IsBusy());
}

void GamePage::CompletePendingSteps() {
    engine::Engine* e = engine::Engine::Current();
    // The end of a step may itself save (the win screen hides the page, which saves it).
    if (completingSteps || !e) return;
    completingSteps = true;
    CancelSelectedCardList(/*quick=*/true);
    e->FastForward(gameObject());
    completingSteps = false;
}

void GamePage::Initialize() {
    BaseGamePage::Initialize();
    gamePageBackground = GameData::Instance().background;
    // The options are chosen away from the table: a page is built with the ones it keeps.
    const PlayOptions& options = PlayOptions::Instance();
    if (options.LargePrint)
        cornerHeight = GameConfig::CardCornerHeight * GameConfig::LargeCornerScale;
    side = options.LeftHanded ? -1.f : 1.f;
    const float H = Config::CalcWidth();
    GameObject* basePanel = BasePanelObject();

    bg = Extension::AddUISprite(backContainer->gameObject(), "bg", "GameScreen", "bg_green", 0,
                                {0, 0});
    if (bg) bg->SetSize(800, H);
    GameObject* bgGo = bg ? bg->gameObject() : backContainer->gameObject();

    GameObject* surface = Extension::AddGo(bgGo, "bgDoubleClickButton");
    bgDoubleClickButton = surface->AddComponent<DoubleClickButtonEle>();
    bgDoubleClickButton->Initialize("GameScreen", "bg_green", 0, {0, 0});
    engine::ObjRef<GamePage> self(this);
    bgDoubleClickButton->OnBgDoubleClick = [self](engine::SpriteWidget* s) {
        if (auto* p = self.Get(); p && !p->PlayerInputBlocked()) p->OnBgDoubleClick(s);
    };
    bgDoubleClickButton->OnClick = [self](Vec3 pos) {
        if (auto* p = self.Get(); p && !p->PlayerInputBlocked()) p->OnBgClick(pos);
    };
    bgDoubleClickButton->OnBgDragStart = [self](Vec3 pos) {
        if (auto* p = self.Get(); p && !p->PlayerInputBlocked()) p->OnBgDragStart(pos);
    };
    bgDoubleClickButton->OnBgDrag = [self](Vec3 delta) {
        if (auto* p = self.Get(); p && !p->PlayerInputBlocked()) p->OnBgDrag(delta);
    };
    bgDoubleClickButton->OnBgDragEnd = [self] {
        if (auto* p = self.Get(); p && !p->PlayerInputBlocked()) p->OnBgDragEnd();
    };
    if (bgDoubleClickButton->DoubleClickSprite)
        bgDoubleClickButton->DoubleClickSprite->color =
            engine::Color::White() - engine::Color{0, 0, 0, 0.98039216f};

    gameContainer->clipSize = {800, H};
    backContainer->clipSize = {800, H};
    if (basePanel) {
        Extension::SetAnchor(gameContainer->gameObject(), basePanel);
        Extension::SetAnchor(backContainer->gameObject(), basePanel);
    }
    if (bg) Extension::SetAnchor(bg->gameObject(), backContainer->gameObject());
    if (bg && bgDoubleClickButton->DoubleClickSprite)
        Extension::SetAnchor(surface, bg->gameObject());

    thirdEndPos = {side * StockX, StockY(), 0};
    fourthEndPos = {side * FoundationX, StockY(), 0};
    laidOutWidth = engine::Screen::width();
    laidOutHeight = engine::Screen::height();

    BuildCounters();
    BuildButtons();
    GameContainerGo = Extension::AddGo(gameContainer->gameObject(), "gameContainerGo");
    BuildPlaceholders();

    DealCardsTotalList = {&dealCardsList_1, &dealCardsList_2, &dealCardsList_3, &dealCardsList_4,
                          &dealCardsList_5, &dealCardsList_6, &dealCardsList_7, &dealCardsList_8,
                          &dealCardsList_9, &dealCardsList_10};
    PokerCardList_Deal_ParaList.assign(Board::Columns, PokerCardList_Deal_Para{});
    SelectedCardColumn = Board::Stock;

    BuildMasks();
    StepActions->clear();

    if (!PlayerData::Instance().NotFirstGame) {
        frontContainer->sortingOrder = 2;
        if (basePanel) Extension::SetAnchor(frontContainer->gameObject(), basePanel);
        GameObject* tip = Extension::AddGo(frontContainer->gameObject(), "btnTips");
        btnTips = tip->AddComponent<ButtonEle>();
        btnTips->Initialize(800, {0, 0}, Res::SpriteGet("HelpScreen", "solitaire_tip"), nullptr,
                            "");
        btnTips->OnRelease = [self](GameObject* go) {
            if (auto* p = self.Get()) p->OnBtnTipRelease(go);
        };
        if (btnTips->_buttonGo && basePanel) Extension::SetAnchor(btnTips->_buttonGo, basePanel);
        // The tip is lettered: it keeps its proportions on any screen; all of it still taps.
        if (btnTips->_backSprite) btnTips->_backSprite->keepAspect = true;
        // Beside it, on a wide screen, the table shows dimmed; the dimmer goes with the tip.
        if (engine::SpriteWidget* dim =
                Extension::AddUISprite(tip, "tipMask", "TRoot", "white10_10", 799, {0, 0},
                                       engine::Vec4{2, 2, 2, 2}, engine::Vec2{800, H})) {
            dim->color = {0, 0, 0, 0.6f};
            if (basePanel) Extension::SetAnchor(dim->gameObject(), basePanel);
        }
    }
}

namespace {

struct Counter {
    const char* icon;
    const char* sprite;
    float iconX;
    const char* label;
    float labelX;
    engine::Pivot pivot;
};

// Where a left-handed table's counters lie against the usual ones (see PlaceCounters).
constexpr float kLeftHandedCounterShift = 50;

const Counter kCounters[] = {
    {"stepIcon", "step", -241, "stepCountsNumber", -226, engine::Pivot::Left},
    {"scoreIcon", "score", -157, "scoreValueNumber", -139, engine::Pivot::Left},
    {"clockIcon", "time", -39, "clockValueNumber", 28, engine::Pivot::Center},
    {"highScoreIcon", "highscore", 104, "highScoreValueNumber", 132, engine::Pivot::Left},
};

}  // namespace

void GamePage::BuildCounters() {
    GameObject* parent = bg ? bg->gameObject() : backContainer->gameObject();
    engine::Label** fields[] = {&stepCountsNumber, &scoreValueNumber, &clockValueNumber,
                                &highScoreValueNumber};
    for (std::size_t k = 0; k < std::size(kCounters); ++k) {
        const Counter& c = kCounters[k];
        counterIcons[k] =
            Extension::AddUISprite(parent, c.icon, "GameScreen", c.sprite, 1, {c.iconX, 0});
        engine::Label* label = Extension::AddTTLabel(
            parent, c.label, Res::Arial(), 24, {c.labelX, 0}, 2,
            engine::Label::Overflow::ResizeFreely, engine::Label::Alignment::Automatic, c.pivot);
        if (label) label->color = kCounterColor;
        *fields[k] = label;
    }
    PlaceCounters();
    if (stepCountsNumber) stepCountsNumber->SetText("0");
    // Replaced by IntialGame's ShowScore before anything is drawn.
    if (scoreValueNumber)
        scoreValueNumber->SetText(GameData::Instance().playMode == 3 ? "-52" : "0");
    if (clockValueNumber) clockValueNumber->SetText("00:00:00");
    if (highScoreValueNumber) highScoreValueNumber->SetText("0");
}

void GamePage::PlaceCounters() {
    // The counters' row keeps clear of the columns' first cards below it and, on short
    // screens, of the round buttons above it.
    const float iconY = std::max(CardTop() + 19, std::min(DesignY(142), UndoY() - 27 - 2 - 13));
    const float lower = iconY - DesignY(142);
    // Left-handed, the row moves right, as far from the stock now on its left as it keeps
    // from the stock on the right of the usual table.
    const float shift = side < 0 ? kLeftHandedCounterShift : 0;
    const engine::Label* labels[] = {stepCountsNumber, scoreValueNumber, clockValueNumber,
                                     highScoreValueNumber};
    for (std::size_t k = 0; k < std::size(kCounters); ++k) {
        if (counterIcons[k])
            counterIcons[k]->gameObject()->localPosition = {kCounters[k].iconX + shift, iconY, 0};
        if (labels[k])
            labels[k]->gameObject()->localPosition = {kCounters[k].labelX + shift,
                                                      DesignY(137) + lower, 0};
    }
}

void GamePage::BuildButtons() {
    GameObject* parent = bg ? bg->gameObject() : backContainer->gameObject();
    engine::ObjRef<GamePage> self(this);
    auto make = [&](const char* name, const char* sprite, const char* pressSprite, bool silent,
                    ButtonEle::Action action) {
        GameObject* go = Extension::AddGo(parent, name);
        auto* b = go->AddComponent<ButtonEle>();
        // Undo and hint play their own sound when they act, so their press stays silent;
        // the sound they are given is never played.
        b->Initialize(2, {0, 0}, Res::SpriteGet("GameScreen", sprite),
                      Res::SpriteGet("GameScreen", pressSprite), silent ? "deal_one" : "");
        if (silent) b->IsPlaySound = false;
        b->OnRelease = std::move(action);
        return b;
    };
    btnPopStep = make("btnPopStep", "btn_operateCancel", "btn_operateCancel_on",
                      /*silent=*/true, [self](GameObject* go) {
                          if (auto* p = self.Get(); p && !p->PlayerInputBlocked())
                              p->OnPopStepRelease(go);
                      });
    btnHint = make("btnHint", "btn_hint", "btn_hint_on", /*silent=*/true, [self](GameObject* go) {
        if (auto* p = self.Get(); p && !p->PlayerInputBlocked()) p->OnHintRelease(go);
    });
    btnPause = make("btnPause", "btn_pause", "btn_pause_on",
                    /*silent=*/false, [self](GameObject* go) {
                        if (auto* p = self.Get()) p->OnPauseRelease(go);
                    });
    PlaceButtons();
}

void GamePage::PlaceButtons() {
    const float undoY = UndoY();
    // On screens wider than 16:9 the hint button's place (under undo) runs into the first
    // card of column 0; there the hint moves up beside undo and pause one step further.
    const bool roomUnderUndo =
        DesignY(139) - 27 >= CardTop() + 2 && DesignY(139) + 27 <= undoY - 27 - 2;
    const float hintX = roomUnderUndo ? -355 : -295, hintY = roomUnderUndo ? DesignY(139) : undoY;
    // Pause sits in the top row right of undo (and of the hint when it is there too): clear
    // of the counters, the stock, the foundation and the columns at every screen height.
    const float pauseX = roomUnderUndo ? -295 : -235;
    // Left-handed, the buttons lie mirrored at the right edge, undo in its corner.
    if (btnPopStep) btnPopStep->gameObject()->localPosition = {side * -355, undoY, 0};
    if (btnHint) btnHint->gameObject()->localPosition = {side * hintX, hintY, 0};
    if (btnPause) btnPause->gameObject()->localPosition = {side * pauseX, undoY, 0};
}

void GamePage::BuildPlaceholders() {
    engine::ObjRef<GamePage> self(this);
    Sprite slot = Res::SpriteGet("GameScreen", "bg_card");
    GameObject* reset = Extension::AddGo(GameContainerGo, "btnResetBackCards");
    btnResetBackCards = reset->AddComponent<ButtonEle>();
    // The empty places lie exactly where a card there would. The stock's has its own mark,
    // so that a used-up stock is never taken for the foundation's place.
    btnResetBackCards->Initialize(1, {thirdEndPos.x, thirdEndPos.y},
                                  Res::SpriteGet("GameScreen", "bg_stock"), nullptr, "");
    btnResetBackCards->IsPlaySound = false;
    for (int c = 0; c < Board::Columns; ++c) {
        GameObject* go = Extension::AddGo(GameContainerGo, "carddealPosition_" + std::to_string(c));
        auto* b = go->AddComponent<ButtonEle>();
        b->Initialize(1, {ColumnPoint(c).x, ColumnPoint(c).y}, slot, nullptr, "");
        b->IsPlaySound = false;
        b->OnRelease = [self](GameObject* g) {
            if (auto* p = self.Get(); p && !p->PlayerInputBlocked()) p->OnCardAreaRelease(g);
        };
        dealcardbgground[static_cast<std::size_t>(c)] = b;
    }
    cardCollectionFirst = Extension::AddUISprite(GameContainerGo, "cardCollectionFirst", slot, 1,
                                                 {fourthEndPos.x, fourthEndPos.y});
    // Over the emptied stock's place, left of the foundation: shown only once the stock is
    // empty. Under the input blocker, so it waits for every step to end as the cards do.
    GameObject* finish = Extension::AddGo(GameContainerGo, "btnFinish");
    btnFinish = finish->AddComponent<ButtonEle>();
    btnFinish->Initialize(Board::LiftRaise - 10, {FinishPoint().x, FinishPoint().y},
                          Res::SpriteGet("GameScreen", "btn_finish"),
                          Res::SpriteGet("GameScreen", "btn_finish_on"), "");
    btnFinish->OnRelease = [self](GameObject* go) {
        if (auto* p = self.Get(); p && !p->PlayerInputBlocked()) p->OnFinishRelease(go);
    };
    finish->SetActive(false);
    BuildNotice();
}

void GamePage::BuildNotice() {
    // Above the cards in flight and the hint's dimmer; it takes no touch.
    noticeLabel =
        Extension::AddTTLabel(gameContainer->gameObject(), "notice", Res::Arial(), 22, {0, -40},
                              Board::RemovalFlight + 60, engine::Label::Overflow::ResizeFreely,
                              engine::Label::Alignment::Center, engine::Pivot::Center);
    if (!noticeLabel) return;
    noticeLabel->color = kCounterColor;
    noticeLabel->SetBold(true);
    noticeLabel->effect = engine::Label::Effect::Outline;
    noticeLabel->effectColor = {0.1f, 0.16f, 0.1f, 1};
    noticeLabel->gameObject()->SetActive(false);
}

void GamePage::BuildMasks() {
    const engine::UIRoot* ui = engine::UIRoot::First();
    const float width = ui ? static_cast<float>(ui->manualWidth) : 800.f;
    const Vec2 size{width, Config::CalcWidth()};
    GameObject* basePanel = BasePanelObject();
    auto make = [&](const char* name, int depth, engine::Color color) {
        engine::SpriteWidget* m =
            Extension::AddUISprite(gameContainer->gameObject(), name, "TRoot", "white10_10", depth,
                                   {0, 0}, engine::Vec4{2, 2, 2, 2}, size);
        if (m) m->color = color;
        return m;
    };
    maskForDealCard = make("maskForDealCard", Board::LiftRaise, {0, 0, 0, 0.01f});
    if (maskForDealCard) Extension::AddCollider(maskForDealCard);
    maskForSelect = make("maskForSelect", Board::LiftRaise, {0, 0, 0, 0.01f});
    if (maskForSelect) {
        Extension::AddCollider(maskForSelect);
        if (basePanel) Extension::SetAnchor(maskForSelect->gameObject(), basePanel);
        SetMaskShown(maskForSelect, false);
    }
    maskForCheck = make("maskForCheck", Board::HintRaise, {0, 0, 0, 0.5f});
    if (maskForCheck) {
        if (basePanel) Extension::SetAnchor(maskForCheck->gameObject(), basePanel);
        SetMaskShown(maskForCheck, false);
    }
}

void GamePage::Show(bool dispaly) {
    // Hiding a page stops every tween; what the table is doing ends first, so it is saved
    // as the player would have seen it had they waited.
    if (!dispaly) CompletePendingSteps();
    BaseGamePage::Show(dispaly);
    BaseGamePage::Current = dispaly ? this : nullptr;
    checkHint = false;
    // Ten marks of -1 at a show (a replay's second show adds ten more): the rules read only
    // the first ten.
    if (CardListAbleToMoveNumber.size() <= Board::Columns)
        CardListAbleToMoveNumber.insert(CardListAbleToMoveNumber.end(), Board::Columns, -1);
    if (dispaly) {
        if (GameRoot* root = GameRoot::Instance()) root->InPlayScene = true;
        IsGamePageShow = true;
        IntialGame();
    } else {
        IsGamePageShow = false;
        CancelSelectedCardList(/*quick=*/true);
        GameDataSave();
        gameObject()->SetActive(false);
        if (_instance.Get() == this) _instance.Reset(nullptr);
        GameObject::Destroy(gameObject());
    }
    if (washedCardsList.size() != Board::Cards && MaskShown(maskForDealCard))
        SetMaskShown(maskForDealCard, false);
    if (dispaly && GameData::Instance().state == GameState::Playing) RepairContinuedBoard();
}

void GamePage::RepairContinuedBoard() {
    // Earlier builds could store a board mid-step: its uncovered cards turn up and its
    // completed runs leave, as the steps would have done had they ended.
    for (int c = 0; c < Board::Columns; ++c)
        CheckLastCard(c);
    for (int c = 0; c < Board::Columns; ++c)
        if (HasCompletedRun(c)) CollectCard(c, 0);
}

void GamePage::SetActive() {
    gameObject()->SetActive(true);
    IsGamePageShow = true;
    // Whatever took the table away from the finger, a run it held is home again.
    CancelSelectedCardList(/*quick=*/true);
}

void GamePage::OnPauseRelease(GameObject*) {
    // The pause takes the table from under a finger that may still hold a run (the back
    // key mid-drag): the run goes home, as when the app is paused.
    CancelSelectedCardList(/*quick=*/true);
    if (screenHooks().showPause) screenHooks().showPause();
}

bool GamePage::TableTakesInput() const {
    const GameRoot* root = GameRoot::Instance();
    return !MaskShown(maskForDealCard) && !MaskShown(maskForSelect) && root &&
           root->CurLayer() == GameRoot::UI;
}

bool GamePage::TakesKeys() const {
    return gameObject()->activeInHierarchy() && IsGamePageShow &&
           !(btnTips && btnTips->gameObject()->activeInHierarchy()) &&
           GameData::Instance().state == GameState::Playing && TableTakesInput();
}

void GamePage::FollowScreen() {
    laidOutWidth = engine::Screen::width();
    laidOutHeight = engine::Screen::height();
    // What the table is doing ends first (a lifted run goes home, a hint ends, cards land),
    // then everything takes the place a page built for this screen gives it.
    CompletePendingSteps();
    CheckEffectSetFalse();
    const float H = Config::CalcWidth();
    if (bg) bg->SetSize(800, H);
    if (maskForDealCard) {
        const engine::UIRoot* ui = engine::UIRoot::First();
        maskForDealCard->SetSize(ui ? static_cast<float>(ui->manualWidth) : 800.f, H);
    }
    PlaceCounters();
    PlaceButtons();
    PlaceStockAndFoundation();
    if (btnResetBackCards) btnResetBackCards->gameObject()->localPosition = thirdEndPos;
    if (cardCollectionFirst) cardCollectionFirst->gameObject()->localPosition = fourthEndPos;
    if (btnFinish) btnFinish->gameObject()->localPosition = FinishPoint();
    RefreshAllColumnSite(/*quick=*/true);
}

engine::Vec3 GamePage::FinishPoint() const {
    // Towards the middle of the table, on the left-handed table too.
    return thirdEndPos - Vec3{side * 23, 0, 0};
}

void GamePage::Update() {
    if (engine::Screen::width() != laidOutWidth || engine::Screen::height() != laidOutHeight)
        FollowScreen();
    BaseGamePage::Update();
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (btnTips && btnTips->gameObject()->activeInHierarchy()) {
        OnBtnTipRelease(btnTips->gameObject());
        return;
    }
    if (TableTakesInput()) OnPauseRelease(nullptr);
}

void GamePage::OnDestroy() {
    BaseGamePage::OnDestroy();
    if (_instance.Get() == this) _instance.Reset(nullptr);
}

void GamePage::GameDataSave() {
    CancelSelectedCardList(/*quick=*/true);
    if (watch) {
        // A winning line being watched is no game of the player's: the lost one is stored.
        PutLostGameInRecord();
        GameData::Instance().Save();
        return;
    }
    // A board stored mid-step (a flip not done, a completed run still in its column, a win
    // not recorded) would never be repaired: it is stored as the step leaves it.
    CompletePendingSteps();
    GameData& data = GameData::Instance();
    data.PokerCardOptionsLists.assign(Board::Lists, {});
    auto entry = [](PokerCard* card, int id, int column) {
        PokerCardOptions o;
        o.Id = id;
        o.CardSuit = card->CardSuit;
        o.CardNumber = card->CardNumber;
        o.CardColumn = column;
        o.CardPosition = card->CurentPosition();
        o.Isback = card->IsBack();
        return o;
    };
    for (std::size_t i = 0; i < washedCardsList.size(); ++i) {
        PokerCardOptions o = entry(washedCardsList[i], static_cast<int>(i), Board::Stock);
        o.Isback = true;
        data.PokerCardOptionsLists[Board::StockList].push_back(o);
    }
    for (int c = 0; c < Board::Columns; ++c) {
        const CardList& column = ColumnAt(c);
        for (std::size_t k = 0; k < column.size(); ++k) {
            PokerCard* card = column[k];
            card->FinishMotion();
            data.PokerCardOptionsLists[static_cast<std::size_t>(Board::ListOfColumn(c))].push_back(
                entry(card, static_cast<int>(k), c));
        }
    }
    for (std::size_t k = 0; k < CollectionCardsList_1.size(); ++k) {
        PokerCard* card = CollectionCardsList_1[k];
        card->FinishMotion();
        data.PokerCardOptionsLists[Board::FoundationList].push_back(
            entry(card, static_cast<int>(k), Board::Foundation));
    }
    data.stepActions = StepActions;
    data.Save();
}

void GamePage::GameDataGet() {
    ClearLists();
    GameData& data = GameData::Instance();
    for (std::size_t n = 0; n < data.PokerCardOptionsLists.size() && n < Board::Lists; ++n) {
        const auto& list = data.PokerCardOptionsLists[n];
        for (std::size_t k = 0; k < list.size(); ++k) {
            const PokerCardOptions& o = list[k];
            PokerCard* card = MakeCard(o.CardSuit, o.CardNumber);
            if (!card) continue;
            // Its place is this screen's for its list and index (the caller lays the table
            // out): the stored position belongs to the screen the game was saved on.
            card->SetCurrentDepth(o.Id * Board::DepthStep + Board::DepthStep);
            card->SetIsBack(o.Isback);
            card->CardColumn = o.CardColumn;
            if (n == Board::StockList) {
                washedCardsList.push_back(card);
            } else if (n < Board::FoundationList) {
                card->CardIndex = static_cast<int>(k);
                if (card->IsBack()) {
                    if (card->CardBackBoxCollider2D) card->CardBackBoxCollider2D->SetEnabled(false);
                    card->SetBackTint(true);
                }
                card->IsInGamePool = true;
                ColumnAt(Board::PlaceOfList(static_cast<int>(n))).push_back(card);
            } else {
                card->IsInGamePool = true;
                CollectionCardsList_1.push_back(card);
            }
        }
        if (n == Board::StockList) RefreshWashedCardListCollider();
    }
    ShowSteps();
    if (!data.stepActions) data.stepActions = std::make_shared<std::vector<StepAction>>();
    SavedGameCheck::DropBadSteps(*data.stepActions);
    // Never two games' steps in one list: a page that already holds steps starts an empty
    // one instead of taking the record's.
    if (!StepActions->empty())
        StepActions = std::make_shared<std::vector<StepAction>>();
    else
        StepActions = data.stepActions;
    score = data.score;
    ShowScore();
    clockTime = data.playTotalTime;
    if (clockValueNumber) clockValueNumber->SetText(data.playTimeShow.value_or("00:00:00"));
    data.state = GameState::Playing;
}
