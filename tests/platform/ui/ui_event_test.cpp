// Event system: which element takes a press, when a button clicks, and what canvas groups change.
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

#include "support/UiBuilder.h"
#include "support/WorldFixture.h"

namespace {

using Engine::Button;
using Engine::EventSystem;
using Engine::Vec2;
using TestSupport::MakeButton;
using TestSupport::MakeCanvas;
using TestSupport::MakeImage;

// Drives touches through the event system and counts the clicks that reach each button. The
// constructor sets up what the tests share: one event system, one canvas, and a click counter that
// buttons made with it increase. TapScreen gives a whole tap, while TouchDown, TouchMove and
// TouchUp build a gesture step by step, with Frame letting the event system act on it. Counters
// are never reset, so each expected number includes the earlier clicks of that test.
class UiEventTest : public Testing::WorldFixture {
  protected:
    UiEventTest() {
        world.CreateObject("EventSystem").AddComponent<EventSystem>();
        canvas = &MakeCanvas(world, "Canvas");
    }
    Engine::Object* canvas;
    int clicks = 0;
};

TEST_F(UiEventTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    // Covers x 100..300 and y 100..200; "other" has the same x range at y 300..400, so (150, 350)
    // lies on it.
    Button& ok = MakeButton(*canvas, "ok", {100, 100, 200, 100}, clicks);
    int otherClicks = 0;
    MakeButton(*canvas, "other", {100, 300, 200, 100}, otherClicks);

    TapScreen({150, 150});
    EXPECT_EQ(clicks, 1);

    TouchDown({150, 150});  // press on ok, release on other
    // A frame between press and release makes the held state visible to isPressed.
    Frame();
    EXPECT_TRUE(ok.isPressed());
    TouchMove({150, 350});
    TouchUp({150, 350});
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);
    EXPECT_FALSE(ok.isPressed());

    TouchDown({150, 150});  // slide off and back before releasing still clicks
    Frame();
    TouchMove({600, 900});
    Frame();
    TouchMove({160, 160});
    TouchUp({160, 160});
    Frames(2);
    EXPECT_EQ(clicks, 2);

    TouchDown({600, 900});  // press beside it, release on it
    Frame();
    TouchUp({150, 150});
    Frame();
    EXPECT_EQ(clicks, 2);

    ok.interactable = false;
    TapScreen({150, 150});
    EXPECT_EQ(clicks, 2);

    ok.interactable = true;  // made non-interactable while held: no click
    TouchDown({150, 150});
    Frame();
    ok.interactable = false;
    // No frame runs between the switch and the release, so the button's state has to be checked
    // when the click is due, not remembered from the press.
    TouchUp({150, 150});
    Frame();
    EXPECT_EQ(clicks, 2);
}

// With two active systems, only the current one may handle a touch, or a single tap would count
// twice.
TEST_F(UiEventTest, SecondEventSystemDoesNotClickAgain) {
    Engine::Object& second = world.CreateObject("EventSystem2");
    second.AddComponent<EventSystem>();
    MakeButton(*canvas, "ok", {100, 100, 200, 100}, clicks);
    TapScreen({150, 150});
    EXPECT_EQ(clicks, 1);
    // The lookup finds the first system. Once its object is inactive, current() returns the second
    // one and taps work again.
    world.FindObjectOfType<EventSystem>()->object().SetActive(false);  // the other one takes over
    EXPECT_EQ(EventSystem::current(world), second.GetComponent<EventSystem>());
    TapScreen({150, 150});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEventTest, CancelledTouchClicksNothing) {
    MakeButton(*canvas, "ok", {100, 100, 200, 100}, clicks);
    TouchDown({150, 150});
    Frame();
    // The press was already seen, so cancelling must drop it without treating it as a release on
    // the button.
    world.input().Cancel();
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventTest, TopmostElementTakesThePress) {
    MakeButton(*canvas, "under", {0, 0, 400, 400}, clicks);
    Engine::Image& cover = MakeImage(*canvas, "cover", {0, 0, 200, 200});  // later sibling lies on top
    TapScreen({100, 100});
    // The cover has no click action of its own, yet it takes the touch, so the button below gets
    // nothing.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::RaycastUI(world, {100, 100}), &cover);

    cover.raycastTarget = false;  // lets touches through
    TapScreen({100, 100});
    EXPECT_EQ(clicks, 1);

    cover.raycastTarget = true;
    cover.SetAlpha(0);  // invisible still blocks, as in other engines
    TapScreen({100, 100});
    EXPECT_EQ(clicks, 1);

    // Unlike zero alpha, disabling the image takes it out of the hit test.
    cover.SetEnabled(false);
    TapScreen({100, 100});
    EXPECT_EQ(clicks, 2);
}

// The popup is created first but has the higher sorting order. (500, 900) lies on both buttons and
// goes to the popup alone; (100, 100) lies outside the popup and reaches the back button.
TEST_F(UiEventTest, HigherCanvasBlocksLowerOneWhateverTheCreationOrder) {
    Engine::Object& popup = MakeCanvas(world, "Popup", 10);
    Engine::Object& back = MakeCanvas(world, "Back", -5);
    MakeButton(back, "back", {0, 0, 1080, 1920}, clicks);
    int popupClicks = 0;
    MakeButton(popup, "popup", {400, 800, 200, 200}, popupClicks);
    TapScreen({500, 900});
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(clicks, 0);
    TapScreen({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, LabelOnAButtonClicksTheButton) {
    Button& b = MakeButton(*canvas, "play", {100, 100, 300, 100}, clicks);
    // The label fills the whole button, so there is no bare spot to tap. The click has to count
    // for the button even with the text on top.
    Engine::Object& label = TestSupport::MakeBox(b.object(), "label", {0, 0, 300, 100});
    label.AddComponent<Engine::Text>("Play");
    TapScreen({200, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, CanvasGroupSwitches) {
    Engine::Object& panel = TestSupport::MakeBox(*canvas, "panel", {0, 0, 1080, 1920});
    auto& group = panel.AddComponent<Engine::CanvasGroup>();
    Button& inner = MakeButton(panel, "inner", {100, 100, 200, 200}, clicks);
    int underClicks = 0;
    // A full-screen button on a lower canvas shows whether a touch was swallowed by the panel or
    // fell through it.
    Engine::Object& lowCanvas = MakeCanvas(world, "Low", -1);
    MakeButton(lowCanvas, "under", {0, 0, 1080, 1920}, underClicks);

    group.interactable = false;  // still catches the touch, clicks nothing
    // The button picks up its disabled tint during a frame.
    Frame();
    EXPECT_FALSE(inner.IsInteractable());
    EXPECT_EQ(inner.targetGraphic->tint(), inner.colors.disabled);
    TapScreen({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(underClicks, 0);

    group.interactable = true;
    group.blocksRaycasts = false;  // touches fall through to the canvas below
    TapScreen({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(underClicks, 1);

    group.SetEnabled(false);  // a disabled group changes nothing
    TapScreen({150, 150});
    // blocksRaycasts is still false here, but a disabled group has no say, so the inner button is
    // hit again.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(inner.targetGraphic->tint(), inner.colors.normal);
}

TEST_F(UiEventTest, PressedTintWhileHeld) {
    Button& b = MakeButton(*canvas, "b", {0, 0, 100, 100}, clicks);
    Frame();
    TouchDown({50, 50});
    Frame();
    EXPECT_EQ(b.targetGraphic->tint(), b.colors.pressed);
    TouchUp({50, 50});
    Frame();
    EXPECT_EQ(b.targetGraphic->tint(), b.colors.normal);
}

TEST_F(UiEventTest, PointerOverUiFollowsThePointerAndSkipsInactiveElements) {
    Button& b = MakeButton(*canvas, "b", {0, 0, 100, 100}, clicks);
    TouchDown({50, 50});
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverUI(world));
    TouchMove({500, 500});
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverUI(world));
    // RaycastUI tests the given point, not the pointer, so it still finds the button while the
    // pointer is at (500, 500).
    EXPECT_NE(EventSystem::RaycastUI(world, {50, 50}), nullptr);
    b.object().SetActive(false);
    // The hit test sees the inactive object at once, without a frame in between.
    EXPECT_EQ(EventSystem::RaycastUI(world, {50, 50}), nullptr);
}

TEST_F(UiEventTest, ScaledCanvasHitsInLogicalPixels) {
    world.screenSize = {540, 960};  // half the reference: canvas pixels are half a screen pixel
    MakeButton(*canvas, "b", {100, 100, 200, 200}, clicks);
    // The button spans 100..300 on the canvas, which is 50..150 on the screen. So 60 hits and 160
    // misses; without the conversion it would be the other way round.
    TapScreen({60, 60});
    EXPECT_EQ(clicks, 1);
    TapScreen({160, 160});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, ClonedButtonTintsItsOwnGraphic) {
    Button& original = MakeButton(*canvas, "b", {0, 0, 100, 100}, clicks);
    Button& labelled = MakeButton(*canvas, "l", {0, 200, 100, 100}, clicks);
    Engine::Object& label = TestSupport::MakeBox(labelled.object(), "label", {0, 0, 100, 100});
    // This button tints its child label and not its own image, so the clone must find the matching
    // child in its own copy.
    labelled.targetGraphic = &label.AddComponent<Engine::Text>("go");
    Button* copy = world.Clone(original.object(), canvas).GetComponent<Button>();
    Button* labelledCopy = world.Clone(labelled.object(), canvas).GetComponent<Button>();
    ASSERT_TRUE(copy && labelledCopy);
    // The reference must point into the copy. If it still led to the original, disabling the copy
    // would tint the original's graphic.
    EXPECT_EQ(copy->targetGraphic.get(), copy->object().GetComponent<Engine::Graphic>());
    EXPECT_EQ(labelledCopy->targetGraphic.get(),
              labelledCopy->object().FindChild("label")->GetComponent<Engine::Graphic>());
    copy->interactable = false;
    Frame();
    EXPECT_EQ(copy->targetGraphic->tint(), copy->colors.disabled);
    EXPECT_EQ(original.targetGraphic->tint(), original.colors.normal);
}

// MakeButton has already added the listener that counts clicks, so three listeners run on the
// first click. The second one empties the list in the middle of the call, yet the third still
// runs. The next click finds no listeners, and the count stays at 1.
TEST_F(UiEventTest, ClickListenersRunInOrderAndMayChangeTheList) {
    Button& b = MakeButton(*canvas, "b", {0, 0, 100, 100}, clicks);
    std::vector<int> order;
    b.onClick.AddListener([&] {
        order.push_back(2);
        b.onClick.RemoveAllListeners();
    });
    b.onClick.AddListener([&] { order.push_back(3); });
    b.Click();
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
    EXPECT_EQ(clicks, 1);
    b.Click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
