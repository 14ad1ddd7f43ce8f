// Pointer events become one phase change per frame.
#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace {

using Engine::TouchPhase;

// Queues pointer events on an Input and steps BeginFrame to see what each frame reports. Events
// show up only at BeginFrame, and a press and its release are never reported in the same frame;
// what does not fit waits for a later one. Touch 0 and mouse button 0 are two views of the same
// pointer, so both are checked side by side.
TEST(InputTest, PressMoveReleaseAcrossFrames) {
    Engine::Input in;
    in.PointerDown({10, 10});
    in.PointerMove({20, 10});  // after the press: next frame
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), (Engine::Vec2{10, 10}));
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the position of the frame before: 20 - 10 = 10.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Engine::Vec2{10, 0}));
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.PointerUp({25, 10});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    // In the release frame the touch is still listed and the button-up is true, but the button no
    // longer counts as held.
    EXPECT_FALSE(in.GetMouseButton(0));
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.GetMouseButtonUp(0));
}

// A press without a release before it (two buttons, or a lost release) used to block the queue for good.
TEST(InputTest, SecondPressWithoutReleaseMovesAndTheReleaseStillArrives) {
    Engine::Input in;
    in.PointerDown({10, 10});
    // With the pointer already down, this press acts as a move to x = 30. It takes no frame of its
    // own here: the next frame reports the release at the new position.
    in.PointerDown({30, 10});
    in.PointerUp({30, 10});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(0).position, (Engine::Vec2{30, 10}));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputTest, TapBetweenTwoFramesIsNotLost) {
    Engine::Input in;
    in.PointerDown({5, 5});
    // Both events are queued before the first frame, so the tap is spread over two: Began, then
    // Ended.
    in.PointerUp({5, 5});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
}

}  // namespace
