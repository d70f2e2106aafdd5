/*
 * Gives the screens shared building blocks that keep no state of their own: each call works on the
 * objects passed in or on the singletons it looks up. Pictures and masks are given a size first
 * and then anchored to the root's base panel, so they still have a usable size if there is no
 * panel. The other helpers route the back key, reach a variant's statistics and switch the game
 * page off and on.
 */
#include "screens/ScreenParts.h"

#include "data/PlayerData.h"
#include "device/Debugger.h"
#include "device/PackageManager.h"
#include "engine/platform/Application.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIRoot.h"
#include "shell/Config.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/Pop.h"
#include "table/GamePage.h"

using engine::GameObject;

// Pop::TakeBackKey stands last because it takes the press: a pop-up that fails an earlier test
// leaves the key for another reader.
bool ScreenParts::TakeBackKey(const Pop* pop) {
    const GameRoot* root = GameRoot::Instance();
    return root && pop && root->CurPop == pop && !pop->ShownThisFrame() && Pop::TakeBackKey();
}

// The value comes from CalcWidth but is used as a height throughout.
float ScreenParts::H() {
    return Config::CalcWidth();
}

// Dividing by the scale cancels the later shrinking: with a height of 480 and a scale of 0.8, a
// pop-up is laid out for 600 and drawn 480 high.
float ScreenParts::PopH() {
    return Config::CalcWidth() / Pop::FitScale();
}

void ScreenParts::AnchorToBase(GameObject* go) {
    GameRoot* root = GameRoot::Instance();
    if (go && root && root->BasePanel) Extension::SetAnchor(go, root->BasePanel->gameObject());
}

engine::SpriteWidget* ScreenParts::FullScreen(GameObject* parent, const std::string& name,
                                              const std::string& dir, const std::string& sprite,
                                              int depth) {
    engine::SpriteWidget* w = Extension::AddUISprite(parent, name, dir, sprite, depth, {0, 0});
    if (!w) return nullptr;
    w->SetSize(static_cast<float>(Config::ScreenWidth), H());
    AnchorToBase(w->gameObject());
    return w;
}

engine::SpriteWidget* ScreenParts::ScreenMask(GameObject* parent, const std::string& name,
                                              float alpha, int depth) {
    // The root's own width is preferred; the configured width serves only when there is no root
    // yet.
    const engine::UIRoot* root = engine::UIRoot::First();
    const float width = static_cast<float>(root ? root->manualWidth : Config::ScreenWidth);
    engine::SpriteWidget* w = Extension::AddUISprite(parent, name, "TRoot", "white10_10", depth,
                                                     {0, 0}, {2, 2, 2, 2}, {width, H()});
    if (!w) return nullptr;
    w->color = {0, 0, 0, alpha};
    // Whole screen whatever the pop-up's size, and after the window changes shape.
    AnchorToBase(w->gameObject());
    return w;
}

ButtonEle* ScreenParts::AddButton(GameObject* parent, const std::string& name, int depth,
                                  engine::Vec2 position, const std::string& dir,
                                  const std::string& sprite, const std::string& pressed,
                                  ButtonEle::Action onRelease, bool autoEffect,
                                  engine::Color pressColor, const std::string& pressSound) {
    GameObject* go = Extension::AddGo(parent, name);
    auto* b = go->AddComponent<ButtonEle>();
    // Both pictures come from the same dir. A null pressed sprite tells the button that it has
    // none, so an empty name is never looked up.
    b->Initialize(depth, position, Res::SpriteGet(dir, sprite),
                  pressed.empty() ? nullptr : Res::SpriteGet(dir, pressed), pressSound, autoEffect,
                  pressColor);
    b->OnRelease = std::move(onRelease);
    return b;
}

std::string ScreenParts::SupportSubject() {
    // The engine knows no more of the device than its platform; the model comes from the
    // device bridge ("unknown" off Android). The mail goes out: no device ID in it.
    const bool android = engine::Application::isAndroid();
    // The platform name, device type and model run together without a separator; hyphens set off
    // only the version.
    return "Fennick Solitaire Support-" + PackageManager::GetAppVersion() + "-" +
           engine::Application::platformName() + (android ? "Handheld" : "Desktop") +
           PackageManager::GetDeviceModel();
}

void ScreenParts::ContactSupport() {
    PackageManager::ContactUs(Config::Email(), SupportSubject(), "");
}

// The pointers lead into the PlayerData singleton, so writing through them changes the statistics
// directly. Each list must follow the field order of VariantStats: all are int pointers, so a
// swapped pair would still compile. Test the result before use, as any other playMode gives null
// pointers.
ScreenParts::VariantStats ScreenParts::Stats(int playMode) {
    PlayerData& p = PlayerData::Instance();
    switch (playMode) {
        case 1:
            return {&p.OnePairPlayCounts, &p.OnePairWonCounts, &p.OnePairHighScore,
                    &p.OnePairBestTime, &p.OnePairWinningStreak};
        case 2:
            return {&p.TwoPairsPlayCounts, &p.TwoPairsWonCounts, &p.TwoPairsHighScore,
                    &p.TwoPairsBestTime, &p.TwoPairsWinningStreak};
        case 3:
            return {&p.FourPairsPlayCounts, &p.FourPairsWonCounts, &p.FourPairsHighScore,
                    &p.FourPairsBestTime, &p.FourPairsWinningStreak};
        default:
            return {};
    }
}

// Having no page is fine when hiding, since there is nothing to hide, but is logged as an error
// when a pop-up tries to return to it.
void ScreenParts::HideGamePage() {
    if (GamePage* page = GamePage::Existing()) page->gameObject()->SetActive(false);
}

void ScreenParts::ReactivateGamePage() {
    if (GamePage* page = GamePage::Existing())
        page->SetActive();
    else
        Debugger::Error("no game page to return to");
}

engine::Panel* ScreenParts::ScrollPanel(engine::GameObject* parent, const std::string& name,
                                        engine::Vec2 position, engine::Vec2 size, const Pop& pop) {
    GameObject* go = Extension::AddGo(parent, name);
    go->localPosition = {position.x, position.y, 0};
    // Depth and render queue are raised by the same 14 from the pop-up's own values, so a panel at
    // depth 30 gets a scroll area at 44. A pop-up without a panel falls back to the base values.
    const int depth = pop.Panel ? pop.Panel->depth : Pop::kBaseDepth;
    engine::Panel* panel = Extension::AddScrollView(go, size, depth + 14);
    panel->startingRenderQueue =
        (pop.Panel ? pop.Panel->startingRenderQueue : Pop::kBaseRenderQueue) + 14;
    go->GetComponent<engine::ScrollView>()->disableDragIfFits = true;
    return panel;
}
