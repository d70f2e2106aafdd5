#include "screens/HelpPop.h"

#include <algorithm>

#include "device/PackageManager.h"
#include "engine/ui/ScrollView.h"
#include "screens/HomePage.h"
#include "screens/ScreenParts.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/ScreenSingleton.h"

using engine::GameObject;

engine::ObjRef<HelpPop> HelpPop::_instance;

HelpPop* HelpPop::Instance() {
    return ScreenSingleton(_instance, "HelpPop", GameRoot::POP);
}

std::string HelpPop::VersionLabel(const std::string& version) {
    return "V" + PackageManager::VersionName(version);
}

void HelpPop::Initialize() {
    Pop::Initialize();
    const float H = ScreenParts::PopH();
    bg = ScreenParts::FullScreen(gameObject(), "bg", "HelpScreen", "help_bg", 0);
    GameObject* b = bg ? bg->gameObject() : gameObject();

    btnTips = ScreenParts::AddButton(gameObject(), "btnTips", 1, {0, 0}, "HelpScreen",
                                     "solitaire_tip", "", [this](GameObject*) { OnTipsRelease(); });
    if (btnTips->_backSprite) {
        btnTips->_backSprite->SetSize(800, H);
        // The tip is lettered: shown at its own proportions on any screen, over the help
        // background.
        btnTips->_backSprite->keepAspect = true;
        ScreenParts::AnchorToBase(btnTips->_buttonGo);
    }

    introductionPanel = ScreenParts::ScrollPanel(
        b, "introductionPanelGo", introductionPanelPosition, introductionPanelSize, *this);
    introductionPanelGo = introductionPanel->gameObject();
    auto* scroll = introductionPanelGo->GetComponent<engine::ScrollView>();
    GameObject* partOne = Extension::AddGo(introductionPanelGo, "PartOne");
    partOne->localPosition = {0, -865, 0};
    // On screens wider than 16:9 the panel's top would lie above the screen: it is lowered
    // to the screen's edge, and the rules picture with it, so its heading stays in view.
    const float top = introductionPanelPosition.y + introductionPanelSize.y / 2;
    const float cut = std::max(0.f, top - (H / 2 - 2));
    if (cut > 0) {
        introductionPanel->clipSize.y -= cut;
        introductionPanel->clipCenter.y -= cut / 2;
        partOne->localPosition.y -= cut;
    }
    if (auto* text = Extension::AddUISprite(partOne, "PartOnetext", "HelpScreen", "help Content",
                                            70, {0, 0})) {
        Extension::AddCollider(text);
        text->gameObject()->AddComponent<engine::DragScrollView>()->scrollView.Reset(scroll);
    }

    btnMenu = ScreenParts::AddButton(b, "btnMenu", 2, {0, -134}, "PauseScreen", "btn_menu",
                                     "btn_menuOn", [this](GameObject* go) { OnMenuRelease(go); });
    btnBack =
        ScreenParts::AddButton(b, "btnBack", 2, {-350, -150 * H / 480}, "HelpScreen", "btn_back",
                               "btn_backOn", [this](GameObject* go) { OnMenuRelease(go); });
    betEmail = ScreenParts::AddButton(b, "betEmail", 2, {350, -150 * H / 480}, "HelpScreen",
                                      "btn_contactus", "btn_contactus_on",
                                      [this](GameObject* go) { OnEmailRelease(go); });
    versionText = Extension::AddTTLabel(b, "versionText", Res::Arial(), 20, {385, -210 * H / 480},
                                        2, Extension::Overflow::ClampContent,
                                        Extension::Alignment::Left, Pivot::Center);
    if (versionText) {
        versionText->SetSize(138, 20);
        versionText->SetText(VersionLabel(PackageManager::GetAppVersion()));
    }
}

void HelpPop::Show(bool dispaly) {
    Showup(dispaly);
    if (GameRoot* root = GameRoot::Instance()) root->InPlayScene = false;
    OnlyShowHelp = false;
    if (btnTips) btnTips->gameObject()->SetActive(true);
    if (bg) bg->gameObject()->SetActive(false);
    if (btnBack) btnBack->gameObject()->SetActive(true);
    if (btnMenu) btnMenu->gameObject()->SetActive(false);
}

void HelpPop::Show(bool display, bool onlyshowhelp) {
    Show(display);
    OnlyShowHelp = onlyshowhelp;
    if (!onlyshowhelp) return;
    OnTipsRelease();
    for (GameObject* go : {betEmail ? betEmail->gameObject() : nullptr,
                           versionText ? versionText->gameObject() : nullptr,
                           btnBack ? btnBack->gameObject() : nullptr})
        if (go) go->SetActive(false);
    if (btnMenu) btnMenu->gameObject()->SetActive(true);
}

void HelpPop::OnTipsRelease() {
    if (btnTips) btnTips->gameObject()->SetActive(false);
    if (bg) bg->gameObject()->SetActive(true);
}

void HelpPop::Close() {
    Pop::Close();
    HomePage::Instance()->Show(true);
    if (_instance == this) _instance.Reset(nullptr);
    GameObject::Destroy(gameObject());
}

void HelpPop::OnMenuRelease(GameObject*) {
    Close();
}

void HelpPop::OnBackRelease(GameObject*) {
    Close();
}

void HelpPop::OnEmailRelease(GameObject*) {
    ScreenParts::ContactSupport();
}

void HelpPop::Update() {
    if (ScreenParts::TakeBackKey(this)) Close();
}
