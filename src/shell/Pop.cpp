/*
 * Keeps the open pop-ups in one shared list whose last entry is on top. Showup puts a pop-up above
 * that entry and gives touches to the POP layer; Close takes it off and passes CurPop to the next
 * one down, or touches back to the UI layer when none is left. Update lets the pop-up in CurPop
 * answer the back key. Initialize records the height the layout was made for, and FitScreen scales
 * from it.
 */
#include "shell/Pop.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "shell/Config.h"
#include "shell/GameRoot.h"

std::vector<Pop*>& Pop::PopList() {
    static std::vector<Pop*> list;
    return list;
}

bool Pop::TakeBackKey() {
    static std::uint64_t takenFrame = 0;  // frames count from 1
    static bool resetRegistered = false;
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return false;
    if (!resetRegistered)
        if (auto* e = engine::Engine::Current()) {
            resetRegistered = true;
            // The static values outlive the engine, so a frame number from one run must not match
            // a frame of the next.
            e->AtShutdown([] {
                takenFrame = 0;
                resetRegistered = false;
            });
        }
    const std::uint64_t frame = engine::Time::frameCount();
    if (takenFrame == frame) return false;
    takenFrame = frame;
    return true;
}

bool Pop::ShownThisFrame() const {
    return _shownFrame == engine::Time::frameCount();
}

float Pop::FitScale() {
    // CalcWidth serves as the screen's design height here: 360 gives 360 / 450 = 0.8, and 450 or
    // more gives 1.
    return std::min(1.f, Config::CalcWidth() / kFitHeight);
}

void Pop::Initialize() {
    if (IsInitialize) return;
    IsInitialize = true;
    const float k = FitScale();
    gameObject()->localScale = {k, k, 1};
    Panel = gameObject()->GetComponent<engine::Panel>();
    if (!Panel) Panel = gameObject()->AddComponent<engine::Panel>();
    Panel->startingRenderQueue = kBaseRenderQueue;
    Panel->depth = kBaseDepth;
    // At least 450: a height of 360 at scale 0.8 gives 450, while 600 at scale 1 stays 600.
    _layoutHeight = Config::CalcWidth() / k;
    FitScreen();
}

void Pop::FitScreen() {
    _fittedWidth = engine::Screen::width();
    _fittedHeight = engine::Screen::height();
    const float h = Config::CalcWidth();
    // A pop-up laid out for 600 is drawn at 450 / 600 = 0.75 on a screen of 450, and never larger
    // than 1. Before Initialize there is no layout height, so FitScale stands in.
    const float k = _layoutHeight > 0 ? std::min(1.f, h / _layoutHeight) : FitScale();
    gameObject()->localScale = {k, k, 1};
    if (Panel) Panel->SetRect(0, 0, 800, h);
}

void Pop::Show(bool autoClose) {
    _autoClose = autoClose;
    Showup(autoClose);
}

void Pop::Showup(bool autoClose) {
    _autoClose = autoClose;
    if (_fittedWidth != engine::Screen::width() || _fittedHeight != engine::Screen::height())
        FitScreen();
    auto& list = PopList();
    // Taken out first, so that reopening neither lists it twice, nor closes it below, nor stacks
    // it on itself.
    std::erase(list, this);
    if (autoClose && !list.empty()) {
        // Close() removes each from the list; work on a copy, top first.
        std::vector<Pop*> open(list.rbegin(), list.rend());
        for (Pop* p : open)
            p->Close();
    }
    if (Panel) {
        if (list.empty()) {
            Panel->startingRenderQueue = kBaseRenderQueue;
            Panel->depth = kBaseDepth;
        } else if (Pop* top = list.back(); top->Panel) {
            // The first pop-up gets queue 6000 and depth 10, a second on top of it 6010 and 20.
            Panel->startingRenderQueue = top->Panel->startingRenderQueue + 10;
            Panel->depth = top->Panel->depth + 10;
        }
    }
    list.push_back(this);
    gameObject()->SetActive(true);
    _shownFrame = engine::Time::frameCount();
    if (GameRoot* root = GameRoot::Instance()) {
        root->SetCurLayer(GameRoot::POP);
        root->CurPop = this;
    }
    // Showing clears the delegate, so a caller has to set it after Show or Showup.
    DoCloseDelegate = nullptr;
}

void Pop::Close() {
    auto& list = PopList();
    std::erase(list, this);
    gameObject()->SetActive(false);
    if (DoCloseDelegate) {
        // Moved out before the call, so a delegate that the callback sets for a new showing is
        // kept. The layer and CurPop are settled afterwards, from the list as the callback left
        // it.
        auto fn = std::move(DoCloseDelegate);
        DoCloseDelegate = nullptr;
        fn();
    }
    if (GameRoot* root = GameRoot::Instance()) {
        if (list.empty()) {
            root->SetCurLayer(GameRoot::UI);
            root->CurPop = nullptr;
        } else {
            root->SetCurLayer(GameRoot::POP);
            root->CurPop = list.back();
        }
    }
}

void Pop::Update() {
    // TakeBackKey comes last because it uses up the press; asked earlier, it would take the key
    // from another screen without closing anything.
    if (GameRoot::Instance() && GameRoot::Instance()->CurPop == this && !ShownThisFrame() &&
        TakeBackKey())
        Close();
}

// Leaves no pointer to the destroyed pop-up in the list or in CurPop.
void Pop::OnDestroy() {
    std::erase(PopList(), this);
    if (GameRoot* root = GameRoot::Instance(); root && root->CurPop == this)
        root->CurPop = PopList().empty() ? nullptr : PopList().back();
}
