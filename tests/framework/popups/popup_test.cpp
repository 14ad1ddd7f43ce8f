// [Popup][UIComponent][SafeArea] Popup states, the shake, pulse and twist effects, and the safe-area fit.
#include "framework/popups/Popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/animation/UIAnimation.h"
#include "framework/scene/SafeArea.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "support/WorldFixture.h"

namespace {

using Korvo::Popup;
using State = Popup::State;

// Records the hooks and keeps its object when hidden.
class TestPopup : public Popup {
  public:
    // Entries are appended in call order, so back() is the hook that ran last and a comparison of
    // the whole vector also proves that no other hook ran.
    std::vector<std::string> hooks;

  protected:
    // The cast throws std::bad_any_cast when the data holds anything but a std::string, so a test
    // has to pass std::string("level 3") and not a bare literal, which would be stored as a const
    // char*. Show() without data records "showing -".
    void OnShowing(const std::any& inData) override {
        hooks.push_back("showing " + (inData.has_value() ? std::any_cast<std::string>(inData) : std::string("-")));
    }
    // Leaves out the base class's hiding, which destroys the object. The tests still read the
    // state, the alpha and the hooks through references after a hide, and those references would
    // dangle.
    void OnHiding() override { hooks.emplace_back("hiding"); }
};

class PopupTest : public Testing::WorldFixture {
  protected:
    // The constructor body runs once the objects and the popup below exist. The linear curve over
    // 0.3 s makes the container's scale equal to elapsed time / 0.3, which is what the timing
    // checks count on.
    PopupTest() {
        canvas.AddComponent<Engine::Canvas>();
        root.AddComponent<Engine::RectTransform>().StretchToParent();
        container.AddComponent<Engine::RectTransform>().Place({0.5f, 0.5f}, {}, {600, 400});
        popup.animContainer = *container.GetComponent<Engine::RectTransform>();
        popup.animDuration = 0.3f;
        popup.animCurve = Korvo::AnimationCurve::Linear();
    }
    // The fixture adds no CanvasGroup itself, so the pointer can be followed only once the popup's
    // own code has made one.
    float Alpha() const { return root.GetComponent<Engine::CanvasGroup>()->alpha(); }

    // These four are initialised in the order they are declared, and each uses one above it: root
    // needs canvas, while container and popup need root. Reordering them would read a reference
    // that is not bound yet.
    Engine::Object& canvas = world.CreateObject("Canvas");
    Engine::Object& root = world.CreateObject("Popup", &canvas);
    Engine::Object& container = world.CreateObject("Container", &root);
    TestPopup& popup = root.AddComponent<TestPopup>();
};

TEST_F(PopupTest, InitializeHidesShowFadesAndScalesInThenShown) {
    popup.Initialize();
    EXPECT_FALSE(root.activeSelf());
    EXPECT_EQ(Alpha(), 0);
    EXPECT_EQ(popup.state, State::Hidden);

    EXPECT_TRUE(popup.Show(std::string("level 3"), {}));
    EXPECT_EQ(popup.state, State::Showing);
    EXPECT_TRUE(root.activeSelf());
    EXPECT_EQ(popup.hooks, std::vector<std::string>{"showing level 3"});
    EXPECT_EQ(container.localScale.x, 0);  // applied from the first frame
    EXPECT_EQ(Alpha(), 0);
    EXPECT_FALSE(popup.Show());  // only from Hidden
    // Half of the 0.3 s has passed, so the linear scale should be 0.5. The tolerance of 0.06
    // allows for about 0.018 s of frame rounding.
    Run(0.15f);
    EXPECT_GT(Alpha(), 0.5f);  // EaseOut runs ahead of the linear scale
    EXPECT_NEAR(container.localScale.y, 0.5f, 0.06f);
    // 0.15 + 0.2 = 0.35 s, just past the 0.3 s duration, so the fade and the scale have both
    // ended.
    Run(0.2f);
    EXPECT_EQ(popup.state, State::Shown);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_FLOAT_EQ(container.localScale.x, 1);
}

TEST_F(PopupTest, HideFadesOutReportsAndEndsHiddenAndInactive) {
    popup.Show();
    Run(0.4f);
    std::vector<std::string> closed;
    // Casts the result to a string without a check. The two later Hide(true) calls carry no data,
    // so if one of them got as far as this callback the cast would throw as well as the count
    // being wrong.
    popup.callback = [&](bool cancelled, const std::any& out) {
        closed.push_back(std::string(cancelled ? "cancelled " : "done ") + std::any_cast<std::string>(out));
    };
    // The callback and the hook both run inside this call, before any frame of the fade, so the
    // checks below need no Run first.
    popup.Hide(false, std::string("next"));
    EXPECT_EQ(popup.state, State::Hidding);
    EXPECT_EQ(closed, std::vector<std::string>{"done next"});
    EXPECT_EQ(popup.hooks.back(), "hiding");
    popup.Hide(true);  // ignored while hiding
    EXPECT_EQ(closed.size(), 1u);
    Run(0.4f);
    EXPECT_EQ(popup.state, State::Hidden);
    EXPECT_FALSE(root.activeSelf());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    popup.Hide(true);  // ignored when hidden
    EXPECT_EQ(closed.size(), 1u);
    // Hidden is a starting point again: the same popup can be shown after a full cycle.
    EXPECT_TRUE(popup.Show());
}

// Shown, a popup is the top cover: back cancels it where it allows that and is only taken where it does
// not. It leaves the stack as it starts hiding, so what is under it takes back and touches during the fade.
TEST_F(PopupTest, APopupIsOnTheModalStackFromShowUntilItStartsHiding) {
    // Both rounds use the same popup, so each must end in Hidden or the next Show() would return
    // false.
    for (const bool closable : {true, false}) {
        SCOPED_TRACE(closable ? "back may close it" : "back may not close it");
        popup.canAndroidBackClose = closable;
        ASSERT_TRUE(popup.Show());
        Run(0.4f);
        EXPECT_EQ(world.modals().top(), &root);
        // True in both rounds: a popup that may not be closed still uses up the back press, and
        // only its state tells the two cases apart.
        EXPECT_TRUE(world.modals().Back());
        EXPECT_EQ(popup.state, closable ? State::Hidding : State::Shown);
        if (!closable) popup.Hide(false);
        // Checked before the fade is run, as the popup must be off the stack while it is still
        // Hidding.
        EXPECT_TRUE(world.modals().empty());
        Run(0.4f);
        EXPECT_EQ(popup.state, State::Hidden);
    }
}

TEST_F(PopupTest, HidingWhileShowingDropsTheShowAnimations) {
    popup.Show();
    Run(0.1f);
    // Copied to a float before hiding. About a third of the way through the show it is neither 0
    // nor 1, so a later match proves the scale was neither finished nor reset.
    const float scale = container.localScale.y;
    popup.Hide(true);
    // Longer than the 0.2 s the show had left, so a show animation that survived the hide would
    // have had time to finish and report.
    Run(0.5f);
    EXPECT_EQ(popup.state, State::Hidden);  // the dropped y scale never reports Shown
    EXPECT_FLOAT_EQ(container.localScale.y, scale);
    EXPECT_EQ(container.GetComponent<Korvo::UIAnimation>(), nullptr);
}

// Uses Popup itself, without the overriding hook. After the frame the references plain and base no
// longer refer to a live object, so the test looks it up by name.
TEST_F(PopupTest, TheBaseHidingDestroysThePopupsObject) {
    Engine::Object& plain = world.CreateObject("Plain", &canvas);
    Popup& base = plain.AddComponent<Popup>();
    base.Show();
    base.Hide(true);
    Frame();
    EXPECT_EQ(world.Find("Plain"), nullptr);
}

class EffectsTest : public Testing::WorldFixture {
  protected:
    EffectsTest() {
        canvas.AddComponent<Engine::Canvas>();
        rect.Place({0.5f, 0.5f}, {0, 0}, {100, 100});
    }
    Engine::Object& canvas = world.CreateObject("Canvas");
    Engine::Object& element = world.CreateObject("Element", &canvas);
    Engine::RectTransform& rect = element.AddComponent<Engine::RectTransform>();
    Korvo::UIComponent& component = element.AddComponent<Korvo::UIComponent>();
};

// The lowest and highest value a property reaches over `seconds`, and the frames at which they were reached.
struct Extremes {
    // The starting values lie outside any real sample, so the first frame replaces both. With
    // strict comparisons in the loop, each frame number is that of the first arrival at the
    // extreme.
    float low = 1e9f, high = -1e9f;
    int lowFrame = 0, highFrame = 0;
};

TEST_F(EffectsTest, ShakeSwingsLeftThenRightAndSettlesBack) {
    component.Shake(0, 2, 10, 0.1f);
    EXPECT_TRUE(component.shakeRoutine);
    Extremes x;
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        const float v = rect.anchoredPosition.x;
        if (v < x.low) x = {v, x.high, frame, x.highFrame};
        if (v > x.high) x = {x.low, v, x.lowFrame, frame};
    }
    EXPECT_NEAR(x.low, -10, 1);
    EXPECT_NEAR(x.high, 10, 2);
    EXPECT_LT(x.lowFrame, x.highFrame);  // left first
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 0);
    EXPECT_FALSE(component.shakeRoutine);
}

// Both effects run together on one element without disturbing each other, since one changes
// localScale and the other localRotationZ.
TEST_F(EffectsTest, PulseAndTwistReachTheirForceAndEndWhereTheyStarted) {
    component.Pulse({1, 1, 1}, 2, 1.5f, 0.2f);
    component.Twist(3, 15, 0.05f);
    Extremes scale, angle;
    for (int frame = 0; frame < 40; ++frame) {
        Frame();
        scale.high = std::max(scale.high, element.localScale.x);
        angle.low = std::min(angle.low, element.localRotationZ);
        angle.high = std::max(angle.high, element.localRotationZ);
    }
    EXPECT_NEAR(scale.high, 1.5f, 0.1f);
    EXPECT_NEAR(angle.low, -15, 1);
    EXPECT_NEAR(angle.high, 15, 3);
    EXPECT_FLOAT_EQ(element.localScale.y, 1);
    EXPECT_FLOAT_EQ(element.localRotationZ, 0);
    EXPECT_FALSE(component.pulseRoutine || component.twistRoutine);
}

TEST_F(EffectsTest, AnEffectWithoutARectangleIsLogged) {
    Korvo::UIComponent& bare = world.CreateObject("Bare").AddComponent<Korvo::UIComponent>();
    bare.Twist(1, 10, 0.1f);
    EXPECT_TRUE(log.Contains("[UIComponent] Twist on Bare needs a RectTransform, but the object has none."));
    EXPECT_FALSE(bare.twistRoutine);
    EXPECT_NE(&bare.CG(), nullptr);  // the group is added on first use
    EXPECT_EQ(&bare.CG(), bare.object().GetComponent<Engine::CanvasGroup>());
}

// The anchors are fractions of the screen, while the logged line gives the same area in pixels.
struct SafeAreaCase {
    const char* name;
    Engine::Vec2 screen;
    Korvo::SafeArea::SimDevice sim;
    bool bottom;
    Engine::Vec2 anchorMin, anchorMax;
    const char* line;
};

class SafeAreaTest : public Testing::WorldFixture, public ::testing::WithParamInterface<SafeAreaCase> {};

TEST_P(SafeAreaTest, FitsThePanelOnceAndLogsTheArea) {
    const SafeAreaCase& c = GetParam();
    world.screenSize = c.screen;
    Engine::Object& panel = world.CreateObject("Panel");
    // Kept inactive while the component is set up. Otherwise it would wake, and fit the panel,
    // before Sim and isBottomPanel have their values.
    panel.SetActive(false);
    auto& rect = panel.AddComponent<Engine::RectTransform>();
    // Starts with an offset and a size that are not zero, so the zero checks below show that
    // fitting clears them.
    rect.Place({0.5f, 0.5f}, {5, 5}, {10, 10});
    auto& area = panel.AddComponent<Korvo::SafeArea>();
    area.Sim = c.sim;
    area.isBottomPanel = c.bottom;
    panel.SetActive(true);  // wakes: refreshes once
    // One pixel of 2436 is about 0.0004, so a tolerance of 0.00001 still catches an area that is a
    // single pixel off.
    EXPECT_NEAR(rect.anchorMin.x, c.anchorMin.x, 1e-5f);
    EXPECT_NEAR(rect.anchorMin.y, c.anchorMin.y, 1e-5f);
    EXPECT_NEAR(rect.anchorMax.x, c.anchorMax.x, 1e-5f);
    EXPECT_NEAR(rect.anchorMax.y, c.anchorMax.y, 1e-5f);
    EXPECT_EQ(rect.sizeDelta, Engine::Vec2{});
    EXPECT_EQ(rect.anchoredPosition, Engine::Vec2{});
    EXPECT_TRUE(log.Contains(c.line)) << log.Texts(Engine::LogLevel::Info).back();
    area.Refresh();  // unchanged: not applied again
    EXPECT_EQ(log.Count(c.line), 1);
}

// In portrait the area starts at 102 and is 2202 high, so its top is 2304 and the anchors are
// 102/2436 and 2304/2436. In landscape it runs from 132 to 132 + 2172 = 2304 across. The bottom
// panel's lower anchor is 0 although the logged area starts at y=63: the panel reaches the screen
// edge, and the log keeps the area as reported. GoogleTest allows no spaces in the case names.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeAreaTest,
    ::testing::Values(
        SafeAreaCase{"WholeScreen",
                     {1080, 1920},
                     Korvo::SafeArea::SimDevice::None,
                     false,
                     {0, 0},
                     {1, 1},
                     "New safe area applied to Panel: x=0, y=0, w=1080, h=1920 on full extents w=1080, h=1920"},
        SafeAreaCase{"NotchedPortrait",
                     {1125, 2436},
                     Korvo::SafeArea::SimDevice::iPhoneX,
                     false,
                     {0, 102.0f / 2436},
                     {1, 2304.0f / 2436},
                     "New safe area applied to Panel: x=0, y=102, w=1125, h=2202 on full extents w=1125, h=2436"},
        SafeAreaCase{"NotchedLandscapeBottomPanel",
                     {2436, 1125},
                     Korvo::SafeArea::SimDevice::iPhoneX,
                     true,
                     {132.0f / 2436, 0},
                     {2304.0f / 2436, 1},
                     "New safe area applied to Panel: x=132, y=63, w=2172, h=1062 on full extents w=2436, h=1125"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
