/*
 * Shows a strip of icons that is dragged sideways, each icon opening a link from a fixed table.
 * Initialize builds the strip from Entries and gives each button its icon's name, which is the key
 * OnMoregameRelease uses to find the link again. The backing sprite and the icons pass their drags
 * to the same ScrollView. Leaving destroys the whole pop-up, so nothing of its scroll position
 * carries over.
 */
#include "screens/MoregamePop.h"

#include "device/Debugger.h"
#include "engine/platform/Application.h"
#include "engine/ui/ScrollView.h"
#include "screens/HomePage.h"
#include "screens/ScreenParts.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/ScreenSingleton.h"
#include "shell/Settings.h"

using engine::GameObject;

engine::ObjRef<MoregamePop> MoregamePop::_instance;

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid and callers need no copy.
const std::vector<MoregamePop::Entry>& MoregamePop::Entries() {
    static const std::vector<Entry> entries = {
        {FENNICK_MOREGAME_01_ICON, FENNICK_MOREGAME_01_URL},
        {FENNICK_MOREGAME_02_ICON, FENNICK_MOREGAME_02_URL},
        {FENNICK_MOREGAME_03_ICON, FENNICK_MOREGAME_03_URL},
        {FENNICK_MOREGAME_04_ICON, FENNICK_MOREGAME_04_URL},
        {FENNICK_MOREGAME_05_ICON, FENNICK_MOREGAME_05_URL},
        {FENNICK_MOREGAME_06_ICON, FENNICK_MOREGAME_06_URL},
        {FENNICK_MOREGAME_07_ICON, FENNICK_MOREGAME_07_URL},
        {FENNICK_MOREGAME_08_ICON, FENNICK_MOREGAME_08_URL},
        {FENNICK_MOREGAME_09_ICON, FENNICK_MOREGAME_09_URL},
        {FENNICK_MOREGAME_10_ICON, FENNICK_MOREGAME_10_URL},
    };
    return entries;
}

MoregamePop* MoregamePop::Instance() {
    return ScreenSingleton(_instance, "MoregamePop", GameRoot::POP);
}

namespace {

// Lets a drag that begins on this object move the given scroll view. An object with its own
// collider takes the touch itself, so the backing and each icon need this separately.
void DragsStrip(GameObject* go, engine::ScrollView* scroll) {
    go->AddComponent<engine::DragScrollView>()->scrollView.Reset(scroll);
}

}  // namespace

void MoregamePop::Initialize() {
    Pop::Initialize();
    bg = ScreenParts::FullScreen(gameObject(), "bg", "HelpScreen", "help_bg", 0);
    GameObject* b = bg ? bg->gameObject() : gameObject();
    btnMenu = ScreenParts::AddButton(b, "btnMenu", 2, {0, -105}, "PauseScreen", "btn_menu",
                                     "btn_menuOn", [this](GameObject* go) { OnMenuRelease(go); });

    introductionPanel = ScreenParts::ScrollPanel(
        b, "introductionPanelGo", introductionPanelPosition, introductionPanelSize, *this);
    introductionPanelGo = introductionPanel->gameObject();
    auto* scroll = introductionPanelGo->GetComponent<engine::ScrollView>();
    scroll->movement = engine::ScrollView::Movement::Horizontal;

    GameObject* partOne = Extension::AddGo(introductionPanelGo, "PartOne");
    // A backing for the strip, all but invisible at alpha 0.01, whose collider gives a drag that
    // starts between icons something to hit. Its depth of 70 puts it beneath the icons, which
    // start at 71.
    if (auto* mask = Extension::AddUISprite(partOne, "maskForDealCard", "TRoot", "white10_10", 70,
                                            {750, 0}, {2, 2, 2, 2}, {2250, 288})) {
        mask->color = {0, 0, 0, 0.01f};
        Extension::AddCollider(mask);
        DragsStrip(mask->gameObject(), scroll);
    }
    const engine::Color tint = ScreenParts::kPressTint;
    int i = 0;
    for (const Entry& e : Entries()) {
        // Icon i is centred at -250 + 250 * i: the first three, at -250, 0 and 250, are in view in
        // the 800 wide panel at the start, and the tenth lies at 2000.
        ButtonEle* entry = ScreenParts::AddButton(
            partOne, e.icon, 71 + i, {-250.f + 250.f * static_cast<float>(i), 0}, "Moregame",
            e.icon, "", [this](GameObject* go) { OnMoregameRelease(go); }, false, tint);
        if (entry->_buttonGo) {
            DragsStrip(entry->_buttonGo, scroll);
            // A drag that scrolls the strip carries the icon along under the finger; the
            // release that ends it is no tap.
            engine::ObjRef<ButtonEle> ref(entry);
            // The callback goes through a checked reference, not a raw pointer, so it does nothing
            // if the button is already gone.
            if (auto* t = entry->_buttonGo->GetComponent<engine::EventTrigger>())
                t->onDragStart.push_back([ref] {
                    if (ButtonEle* button = ref.Get()) button->OnReleaseCancel = true;
                });
        }
        GameObject* badge = Extension::AddGo(entry->gameObject(), "adIconGo");
        badge->localPosition = {80, 80, 0};
        badge->localScale = {0.6f, 0.6f, 0.6f};
        Extension::AddUISprite(badge, "UISprite", "TRoot", "icon_ad", 80, {0, 0});
        ++i;
    }
}

void MoregamePop::Show(bool autoClose) {
    Showup(autoClose);
    ScreenParts::HideGamePage();
}

void MoregamePop::OnMoregameRelease(GameObject* entry) {
    const std::string name = entry ? entry->name : "";
    for (const Entry& e : Entries())
        if (e.icon == name) {
            engine::Application::OpenURL(e.url);
            return;
        }
    // Reached when the tapped object's name matches no icon; the tap then opens nothing and leaves
    // only this warning.
    Debugger::Warn("more games: no entry named {0}", name);
}

void MoregamePop::OnMenuRelease(GameObject*) {
    Pop::Close();
    HomePage::Instance()->Show(true);
    gameObject()->SetActive(false);
    // The shared reference is let go before the object is destroyed, so the next Instance call
    // does not pick up a dying pop-up. The test leaves the reference alone if it already names
    // another instance.
    if (_instance == this) _instance.Reset(nullptr);
    GameObject::Destroy(gameObject());
}

void MoregamePop::Update() {
    if (ScreenParts::TakeBackKey(this)) OnMenuRelease(nullptr);
}
