/*
 * Shows a tip picture first and, once that is pressed, the scrolling rules with their buttons. The
 * rules side hangs under bg, while the tip button is bg's sibling, so Show() and OnTipsRelease()
 * switch between the two by activating one and deactivating the other. Initialize() fits the
 * scroll window to the screen before BuildPanelEdge() reads its size for the frame and marker, and
 * Update() then moves the marker after the scrolled content. Close() brings back the home page or
 * the table and destroys the pop-up, so state set while it is open does not reach the next
 * opening.
 */
#include "screens/HelpPop.h"

#include <algorithm>

#include "device/PackageManager.h"
#include "engine/core/Input.h"
#include "engine/ui/ScrollView.h"
#include "screens/HomePage.h"
#include "screens/ScreenParts.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/ScreenSingleton.h"

using engine::GameObject;
using engine::Pivot;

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
    // The panel's top is 70 + 288 / 2 = 214, so the cut starts when H falls below 432. With H =
    // 400 the edge is at 198 and the cut is 16: the height drops to 272 and the centre moves down
    // 8, which lowers the top and leaves the bottom where it was.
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
        // Where there is a keyboard its shortcuts follow the rules, a panel of their own.
        if (engine::Input::keyboard())
            if (auto* keys =
                    Extension::AddUISprite(partOne, "PartTwotext", "HelpScreen", "help_keys", 70,
                                           {0, -(text->height() + kKeysHeight) / 2 - kKeysGap})) {
                // Both pictures are placed by their centres, so the offset is half of the two
                // heights plus the gap. With rules 1000 high it is -(1000 + 340) / 2 - 12 = -682:
                // the rules end at -500 and the keys begin at -512.
                Extension::AddCollider(keys);
                keys->gameObject()->AddComponent<engine::DragScrollView>()->scrollView.Reset(
                    scroll);
            }
    }
    // Must follow the cut above, since the frame and the marker's track are sized from the panel's
    // clip rectangle.
    BuildPanelEdge(b);

    btnMenu = ScreenParts::AddButton(b, "btnMenu", 2, {0, -134}, "PauseScreen", "btn_menu",
                                     "btn_menuOn", [this](GameObject* go) { OnMenuRelease(go); });
    btnBack =
        ScreenParts::AddButton(b, "btnBack", 2, {-350, -150 * H / 480}, "HelpScreen", "btn_back",
                               "btn_backOn", [this](GameObject* go) { OnMenuRelease(go); });
    betEmail = ScreenParts::AddButton(b, "betEmail", 2, {350, -150 * H / 480}, "HelpScreen",
                                      "btn_contactus", "btn_contactus_on",
                                      [this](GameObject* go) { OnEmailRelease(go); });
    // Right-aligned inside the frame's corner, below the contact button, however long the
    // version name.
    versionText = Extension::AddTTLabel(b, "versionText", Res::Arial(), 20, {311, -210 * H / 480},
                                        2, Extension::Overflow::ClampContent,
                                        Extension::Alignment::Right, Pivot::Center);
    if (versionText) {
        // The pivot is the centre, so a width of 138 at x = 311 puts the right edge, where the
        // text ends, at 380.
        versionText->SetSize(138, 20);
        versionText->SetText(VersionLabel(PackageManager::GetAppVersion()));
    }
}

void HelpPop::BuildPanelEdge(GameObject* parent) {
    // Drawn over the scrolling rules, so the window shows where the text is cut and how far
    // it has been read.
    GameObject* edge = Extension::AddGo(parent, "introductionEdge");
    edge->localPosition = {introductionPanelPosition.x, introductionPanelPosition.y, 0};
    // A panel of its own, beside the scroll panel and not inside it: the frame is neither clipped
    // nor scrolled with the rules, and one more in depth and queue puts it in front.
    auto* panel = edge->AddComponent<engine::Panel>();
    panel->depth = introductionPanel->depth + 1;
    panel->startingRenderQueue = introductionPanel->startingRenderQueue + 1;
    const engine::Rect window = introductionPanel->LocalRect();
    Extension::AddUISprite(edge, "edgeTop", "HelpScreen", "help_edge_top", 1,
                           {window.center().x, window.top - 10});
    Extension::AddUISprite(edge, "edgeBottom", "HelpScreen", "help_edge_bottom", 1,
                           {window.center().x, window.bottom + 10});
    const float trackHeight = window.height() - 2 * kMarkerInset;
    auto bar = [&](const char* name, float height, engine::Color color, int depth) {
        engine::SpriteWidget* w = Extension::AddUISprite(
            edge, name, "TRoot", "white10_10", depth, {kMarkerX, window.center().y},
            engine::Vec4{2, 2, 2, 2}, engine::Vec2{5, height});
        if (w) w->color = color;
        return w;
    };
    bar("scrollTrack", trackHeight, {0.62f, 0.39f, 0.1f, 0.22f}, 2);
    scrollThumb = bar("scrollThumb", trackHeight, {0.62f, 0.39f, 0.1f, 0.85f}, 3);
    RefreshScrollMarker();
}

// The thumb's length is the share of the content the window shows, and its place is the share
// already read. With a window of 288 and content of 1152 the track is 240 and the thumb 240 * 288
// / 1152 = 60; content scrolled 432 of its 864 units gives read = 0.5 and moves the thumb down 90.
void HelpPop::RefreshScrollMarker() {
    if (!scrollThumb || !introductionPanelGo) return;
    auto* scroll = introductionPanelGo->GetComponent<engine::ScrollView>();
    engine::Rect content;
    if (!scroll || !scroll->ContentBounds(content) || content.height() <= 0) return;
    const engine::Rect window = introductionPanel->LocalRect();
    const float track = window.height() - 2 * kMarkerInset;
    // The floor of 12 keeps the thumb visible beside very long content, and the ceiling makes it
    // fill the track when everything fits. std::clamp needs track to be at least 12, so the window
    // must stay at least 60 high.
    const float length = std::clamp(track * window.height() / content.height(), 12.f, track);
    const float travel = content.height() - window.height();
    const float read = travel > 0 ? std::clamp((content.top - window.top) / travel, 0.f, 1.f) : 0.f;
    // The marker stands beside the window, which stays where the panel was built.
    const float top = introductionPanel->clipCenter.y + track / 2;
    if (scrollThumb->height() != length) scrollThumb->SetSize(5, length);
    const engine::Vec3 at{kMarkerX, top - length / 2 - read * (track - length), 0};
    GameObject* thumb = scrollThumb->gameObject();
    if (thumb->localPosition.x != at.x || thumb->localPosition.y != at.y) thumb->localPosition = at;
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
    // Runs first because it resets OnlyShowHelp and the buttons to the normal form, which the
    // lines after it then change.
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

void HelpPop::ShowOverGame() {
    Show(true);
    overGame_ = true;
    ScreenParts::HideGamePage();
}

void HelpPop::Close() {
    Pop::Close();
    if (overGame_)
        ScreenParts::ReactivateGamePage();
    else
        HomePage::Instance()->Show(true);
    // Cleared so that the next Instance() builds a new pop-up instead of returning the one
    // destroyed below.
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
    RefreshScrollMarker();
    // Closing destroys this object, so it comes last in the update.
    if (ScreenParts::TakeBackKey(this)) Close();
}
