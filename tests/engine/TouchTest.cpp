/*
 * Sends taps, presses and raw pointer events through a headless app and checks which object
 * receives them and in what order. Probes on the test objects append "name:event" strings to one
 * shared trace, which the tests compare whole or count, clearing it between steps. Taps and
 * presses made through the app are given in design units from the screen centre, while queued
 * pointer events are in pixels from the top left corner; at 1280 pixels wide one unit is 1.6
 * pixels. The finger and mouse limits are tested with a new app for each screen density.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/EngineTestUtil.h"
#include "engine/ui/Collider.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Layers.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/Widget.h"

using namespace engine;

namespace {

class TouchTest : public EngineTest {
  protected:
    // A 100 x 100 touchable widget at (x, y) under `parent`.
    GameObject* Button(const std::string& name, GameObject* parent, float x, float y, int depth,
                       const std::string& layer = "UI") {
        GameObject* go = GameObject::Create(name, parent);
        go->layer = LayerMask::NameToLayer(layer);
        go->localPosition = {x, y, 0};
        auto* w = go->AddComponent<SpriteWidget>();
        w->depth = depth;
        w->SetSize(100, 100);
        // No size is given here: the collider takes its box from the widget, so tests resize the
        // widget to change where touches land.
        go->AddComponent<BoxCollider>();
        go->AddComponent<Probe>(&trace, name, false);
        return go;
    }
    UICamera* Cam() { return UICamera::Main(); }
    // A mouse event at a pixel, then a frame.
    void Mouse(PointerPhase phase, float x, float y) {
        eng().QueuePointer({phase, x, y, false});
        // One frame for each event keeps the moves apart, so each gives its own drag delta in the
        // trace.
        Frames(1);
    }
};

}  // namespace

TEST_F(TouchTest, TopmostColliderByPanelDepthTimesThousandPlusWidgetDepth) {
    GameObject* low = GameObject::Create("lowPanel", Root());
    low->AddComponent<Panel>()->depth = 0;
    GameObject* high = GameObject::Create("highPanel", Root());
    high->AddComponent<Panel>()->depth = 1;
    // Counts 0 * 1000 + 999 = 999 against b's 1 * 1000 + 0 = 1000, so b wins by one although its
    // widget depth is far lower.
    Button("a", low, 0, 0, 999);
    Button("b", high, 0, 0, 0);
    app().Tap(0, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"b:press", "b:release", "b:click"}));
}

TEST_F(TouchTest, EqualDepthGoesToTheOneDrawnLater) {
    Button("first", Root(), 0, 0, 5);
    // This box covers x from -30 to 70 and the first from -50 to 50, so the tap at 10 lies in
    // both.
    Button("second", Root(), 20, 0, 5);
    app().Tap(10, 0);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), "second:press");
}

TEST_F(TouchTest, OnlyLayersInTheMaskActiveObjectsAndEnabledCollidersTakeTouches) {
    GameObject* ui = Button("ui", Root(), 0, 0, 1);
    // Lies above ui at the same spot, so the first tap also shows that a collider outside the mask
    // does not block the one below it.
    GameObject* pop = Button("pop", Root(), 0, 0, 2, "POP");
    app().Tap(0, 0);
    EXPECT_EQ(trace.front(), "ui:press") << "POP is not in the mask";
    trace.clear();
    Cam()->eventReceiverMask = LayerMask::Bit(LayerMask::NameToLayer("POP"));
    app().Tap(0, 0);
    EXPECT_EQ(trace.front(), "pop:press");
    trace.clear();
    // The mask still holds POP alone, so ui does not take the tap in pop's place.
    pop->GetComponent<BoxCollider>()->SetEnabled(false);
    app().Tap(0, 0);
    EXPECT_TRUE(trace.empty());
    Cam()->eventReceiverMask = LayerMask::Bit(LayerMask::NameToLayer("UI"));
    ui->SetActive(false);
    app().Tap(0, 0);
    EXPECT_TRUE(trace.empty());
    Cam()->eventReceiverMask = LayerMask::Bit(LayerMask::NameToLayer("BUSY"));
    ui->SetActive(true);
    app().Tap(0, 0);
    EXPECT_TRUE(trace.empty()) << "nothing lives on BUSY";
}

TEST_F(TouchTest, ReleaseGoesToThePressedObjectWhereverTheTouchEnds) {
    Button("a", Root(), 0, 0, 1);
    Button("b", Root(), 300, 0, 1);
    app().Press(0, 0);
    // This point is on b, which hears nothing; a gets its release but no click, because the touch
    // ended off it.
    app().Release(300, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:press", "a:release"}));
}

TEST_F(TouchTest, DragStartsPastTheThresholdThenReportsPixelDeltasAndDragOut) {
    Button("a", Root(), 0, 0, 1);
    const float px = 1280.f / 800.f;  // pixels per design unit at 1280 wide
    const float cx = 640, cy = 360;   // the screen centre in pixels
    Mouse(PointerPhase::Down, cx, cy);
    Mouse(PointerPhase::Move, cx + 2, cy);  // 2 px: below a mouse's threshold
    EXPECT_EQ(trace, (std::vector<std::string>{"a:press"}));
    Mouse(PointerPhase::Move, cx + 5, cy);  // 5 px in all: the drag starts with this move's delta
    Mouse(PointerPhase::Move, cx + 40 * px, cy);
    // This is 128 px from the centre and the box ends at 50 * 1.6 = 80. The move is still reported
    // as a drag, and the drag out follows it.
    Mouse(PointerPhase::Move, cx + 80 * px, cy);  // leaves the 100-wide box
    Mouse(PointerPhase::Move, cx + 90 * px, cy);
    Mouse(PointerPhase::Up, cx + 90 * px, cy);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"a:press", "a:dragstart", "a:drag", "a:drag", "a:drag",
                                        "a:dragout", "a:drag", "a:release", "a:dragend"}));
    auto* probe = Root()->Find("a")->GetComponent<Probe>();
    // One delta for each move from the drag's start on: 5 - 2 = 3, then 64 - 5 = 59, 64 and 16
    // pixels. The 2 px moved below the threshold are not added in later.
    ASSERT_EQ(probe->drags.size(), 4u);
    EXPECT_NEAR(probe->drags[0].x, 3, 1e-3);
    EXPECT_NEAR(probe->drags[1].x, 40 * px - 5, 1e-3);
}

// A finger may wander 8 density-independent pixels before its press becomes a drag; a
// mouse only 4 pixels, whatever the density.
TEST(TouchSlop, AFingerGetsEightDpAMouseFourPixels) {
    struct Case {
        float dpi;
        bool finger;
        float moved;  // pixels
        bool drag;
    };
    // A finger's limit is 8 * dpi / 160 pixels: 8 at 160 dpi, 20 at 400 and 32 at 640. A move of
    // exactly the limit is still a click, as the rows with 4, 8 and 20 pixels show.
    const Case cases[] = {
        {160, false, 4, false}, {160, false, 5, true}, {400, false, 5, true},
        {160, true, 8, false},  {160, true, 9, true},  {400, true, 12, false},
        {400, true, 20, false}, {400, true, 21, true}, {400, true, 40, true},
        {640, true, 31, false}, {640, true, 33, true},
    };
    for (const Case& c : cases) {
        // The density is an option the app is built with, so each case needs an app of its own.
        HeadlessApp::Options o = HeadlessApp::Options::Bare();
        o.dpi = c.dpi;
        HeadlessApp app(o);
        std::vector<std::string> trace;
        GameObject* go = GameObject::Create("a", app.uiRoot());
        go->layer = LayerMask::NameToLayer("UI");
        // Half of 200 units is 160 px, so even the 40 px move stays inside the box and the
        // distance alone decides between click and drag.
        go->AddComponent<SpriteWidget>()->SetSize(200, 200);
        go->AddComponent<BoxCollider>();
        go->AddComponent<Probe>(&trace, "a", false);
        auto pointer = [&](PointerPhase phase, float dx) {
            app.engine().QueuePointer({phase, 640 + dx, 360, c.finger});
            app.Frame();
        };
        pointer(PointerPhase::Down, 0);
        // Moving in two steps shows that the distance counts from the press: a mouse's 5 px come
        // as 2.5 and 2.5, neither past 4 by itself.
        pointer(PointerPhase::Move, c.moved / 2);
        pointer(PointerPhase::Move, c.moved);
        pointer(PointerPhase::Up, c.moved);
        const bool dragged = std::count(trace.begin(), trace.end(), "a:dragstart") == 1;
        const bool clicked = std::count(trace.begin(), trace.end(), "a:click") == 1;
        EXPECT_EQ(dragged, c.drag) << c.moved << " px at " << c.dpi << " dpi, finger " << c.finger;
        EXPECT_EQ(clicked, !c.drag) << c.moved << " px at " << c.dpi << " dpi, finger " << c.finger;
    }
}

TEST_F(TouchTest, ASecondTapCountsAsADoubleTapOnlyWithinTheSlopOfTheFirst) {
    Button("a", Root(), 0, 0, 1);
    const float px = 1280.f / 800.f;
    for (const auto& [apart, isDouble] : {std::pair{6.f, true}, std::pair{11.f, false}}) {
        trace.clear();
        app().Tap(0, 0);
        Frames(4);
        app().Tap(apart / px, 0);  // script taps are a finger's: 8 px of slop at 160 dpi
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "a:doubleclick"), isDouble ? 1 : 0)
            << apart << " px apart";
        // Lets the double-click time run out, so the next pair's first tap is not taken as a
        // second tap of this pair.
        app().RunSeconds(0.5);
    }
}

TEST_F(TouchTest, QuickSecondClickOnTheSameObjectIsAlsoADoubleClick) {
    Button("a", Root(), 0, 0, 1);
    app().DoubleTap(0, 0);
    // The double click comes after the second click, not in place of it.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:press", "a:release", "a:click", "a:press",
                                               "a:release", "a:click", "a:doubleclick"}));
    trace.clear();
    app().Tap(0, 0);
    app().RunSeconds(0.4);
    app().Tap(0, 0);
    // The trace was cleared after the double tap, so this covers both later taps: the one straight
    // after it and the one 0.4 s later.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a:doubleclick"), 0);
}

TEST_F(TouchTest, HandlersOfOneObjectRunInTheOrderTheyWereAdded) {
    GameObject* go = Button("a", Root(), 0, 0, 1);
    // Button has already added the probe named "a", so the trigger comes second and the late probe
    // third.
    auto* trig = go->AddComponent<EventTrigger>();
    trig->onPress.push_back([&] { trace.push_back("trigger:press"); });
    go->AddComponent<Probe>(&trace, "late", false);
    app().Press(0, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:press", "trigger:press", "late:press"}));
}

TEST_F(TouchTest, ColliderFollowsItsWidgetPlusMargin) {
    GameObject* go = Button("a", Root(), 0, 0, 1);
    // The margin is the total for both sides: the box reaches (100 + 40) / 2 = 70 from the centre,
    // and (20 + 40) / 2 = 30 once the widget shrinks. The second tap, at 35, would have hit the
    // old box.
    go->GetComponent<BoxCollider>()->margin = {40, 0};
    app().Tap(65, 0);  // inside 100 + 40
    EXPECT_FALSE(trace.empty());
    trace.clear();
    go->GetComponent<SpriteWidget>()->SetSize(20, 20);
    app().Tap(35, 0);  // outside 20 + 40
    EXPECT_TRUE(trace.empty());
}
