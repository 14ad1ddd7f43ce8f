// [UIAnimation] Styles, the animated properties, loops, delays, missing parts, factories and group operations.
#include "framework/animation/UIAnimation.h"

#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/WorldFixture.h"

namespace {

using Korvo::UIAnimation;
using Type = UIAnimation::Type;

// One element on a canvas, with the rectangle and the image that the animation types write to. The
// helper and the members give each test a known starting state.
class UIAnimationTest : public Testing::WorldFixture {
  protected:
    UIAnimationTest() {
        canvas.AddComponent<Engine::Canvas>();
        // Later checks rely on these numbers: the element starts 100 wide and 50 high.
        rect.Place({0.5f, 0.5f}, {10, 20}, {100, 50});
    }
    // Adds a new component on every call, even for a type the element already has, unlike the
    // static factories, which reuse a live one. Nothing plays until the test calls Play.
    UIAnimation& Add(Type type, float from, float to, float duration = 0.5f) {
        UIAnimation& a = element.AddComponent<UIAnimation>();
        a.type = type;
        a.fromValue = from;
        a.toValue = to;
        a.duration = duration;
        return a;
    }

    // The canvas must be declared before the element, since members are initialised in this order
    // and the element takes it as its parent.
    Engine::Object& canvas = world.CreateObject("Canvas");
    Engine::Object& element = world.CreateObject("Element", &canvas);
    Engine::RectTransform& rect = element.AddComponent<Engine::RectTransform>();
    Engine::Image& image = element.AddComponent<Engine::Image>();
};

// The time and the duration are in seconds; the expected value is the shaped progress, with 1 at
// the end.
struct StyleCase {
    UIAnimation::Style style;
    float t, duration, expected;
};

TEST_F(UIAnimationTest, StylesShapeTheProgress) {
    UIAnimation& a = Add(Type::ScaleX, 0, 1);
    a.animationCurve = Korvo::AnimationCurve({{0, 0}, {0.5f, 0.8f}, {1, 1}});
    // Progress first divides time by duration, then applies the style. EaseIn cubes it, 0.5 giving
    // 0.125, and EaseOut mirrors that to 0.875. The custom case has 0.25 s of 0.5 s, so it reads
    // the curve at 0.5 and finds 0.8.
    const StyleCase cases[] = {
        {UIAnimation::Style::Linear, 0.25f, 1, 0.25f},  {UIAnimation::Style::EaseIn, 0.5f, 1, 0.125f},
        {UIAnimation::Style::EaseOut, 0.5f, 1, 0.875f}, {UIAnimation::Style::Custom, 0.25f, 0.5f, 0.8f},
        {UIAnimation::Style::Linear, 3, 1, 1},  // past the end holds at 1
        {UIAnimation::Style::EaseIn, 0, 0, 1},  // no duration: already at the end
    };
    for (const StyleCase& c : cases) {
        a.style = c.style;
        a.duration = c.duration;
        EXPECT_FLOAT_EQ(a.Progress(c.t), c.expected) << static_cast<int>(c.style) << " at " << c.t;
    }
}

TEST_F(UIAnimationTest, EachTypeWritesItsProperty) {
    // Pairs each type with a function that reads back the property it should have written, so one
    // loop can check them all.
    struct Case {
        Type type;
        float (*read)(const Engine::Object&);
    };
    // The alpha reader looks up a CanvasGroup the fixture never adds. It works because Play adds
    // one, and the reader runs only after Play.
    const Case cases[] = {
        {Type::PositionX,
         [](const Engine::Object& o) { return o.GetComponent<Engine::RectTransform>()->anchoredPosition.x; }},
        {Type::PositionY,
         [](const Engine::Object& o) { return o.GetComponent<Engine::RectTransform>()->anchoredPosition.y; }},
        {Type::ScaleX, [](const Engine::Object& o) { return o.localScale.x; }},
        {Type::ScaleY, [](const Engine::Object& o) { return o.localScale.y; }},
        {Type::RotationZ, [](const Engine::Object& o) { return o.localRotationZ; }},
        {Type::Width, [](const Engine::Object& o) { return o.GetComponent<Engine::RectTransform>()->sizeDelta.x; }},
        {Type::Height, [](const Engine::Object& o) { return o.GetComponent<Engine::RectTransform>()->sizeDelta.y; }},
        {Type::Alpha, [](const Engine::Object& o) { return o.GetComponent<Engine::CanvasGroup>()->alpha(); }},
    };
    for (const Case& c : cases) {
        UIAnimation& a = Add(c.type, 0.2f, 0.8f);
        a.style = UIAnimation::Style::EaseIn;
        a.Play();
        Run(0.25f);  // half way: EaseIn gives 1/8 of the way
        // The expected value is 0.2 + 0.6 × 0.125 = 0.275. The tolerance is there because the run
        // advances in whole frames and may stop slightly past the middle.
        EXPECT_NEAR(c.read(element), 0.2f + 0.6f * 0.125f, 0.02f) << UIAnimation::TypeName(c.type);
        Run(0.3f);
        // By 0.55 s the 0.5 s animation is over, and the end value must be exact, not merely near.
        EXPECT_FLOAT_EQ(c.read(element), 0.8f) << UIAnimation::TypeName(c.type);
        EXPECT_FALSE(a.isPlaying);
    }
}

// The curve ends at 1.5, beyond the normal range. A colour stops at its target, while a number is
// carried past it.
TEST_F(UIAnimationTest, ColourBlendIsClampedWhileFloatsOvershoot) {
    UIAnimation& colour = Add(Type::Color, 0, 0);
    colour.fromColor = Engine::Color::Black();
    colour.toColor = Engine::Color::White();
    colour.style = UIAnimation::Style::Custom;
    colour.animationCurve = Korvo::AnimationCurve({{0, 0}, {1, 1.5f}});
    colour.Play();
    // Applies the end state directly, so no frames are needed.
    colour.ApplyAt(colour.duration);
    EXPECT_EQ(image.color, Engine::Color::White());

    UIAnimation& width = Add(Type::Width, 100, 200);
    width.style = UIAnimation::Style::Custom;
    width.animationCurve = colour.animationCurve;
    width.Play();
    width.ApplyAt(width.duration);
    // 100 plus 1.5 times the distance of 100 gives 250, beyond the target of 200.
    EXPECT_FLOAT_EQ(rect.sizeDelta.x, 250);
}

TEST_F(UIAnimationTest, ReverseSwapsTheEndsAndPlaysAgainRepeatStartsOver) {
    UIAnimation& reverse = Add(Type::ScaleX, 1, 2, 0.2f);
    reverse.loopType = UIAnimation::LoopType::Reverse;
    reverse.useCurrentFrom = true;
    element.localScale.x = 1;
    reverse.Play();
    // The run lasts 0.2 s, so at 0.25 s the first pass has ended and the second is under way with
    // its ends swapped.
    Run(0.25f);
    EXPECT_TRUE(reverse.isPlaying);
    // Looping clears the flag; otherwise the way back would take its start from the element
    // instead of the swapped value.
    EXPECT_FALSE(reverse.useCurrentFrom);
    EXPECT_FLOAT_EQ(reverse.fromValue, 2);
    EXPECT_FLOAT_EQ(reverse.toValue, 1);
    EXPECT_FLOAT_EQ(reverse.fromColor.r, reverse.toColor.r);
    Run(0.2f);
    EXPECT_FLOAT_EQ(reverse.fromValue, 1);  // swapped back after the second run
    EXPECT_LT(element.localScale.x, 1.5f);  // early in the third run, rising from 1 again

    UIAnimation& repeat = Add(Type::RotationZ, 0, 90, 0.2f);
    repeat.loopType = UIAnimation::LoopType::Repeat;
    repeat.Play();
    // At 0.3 s the second pass is about half done. The ends are not swapped, and the angle is
    // below 90 because it started from 0 again.
    Run(0.3f);
    EXPECT_TRUE(repeat.isPlaying);
    EXPECT_FLOAT_EQ(repeat.fromValue, 0);
    EXPECT_LT(element.localRotationZ, 90);
}

TEST_F(UIAnimationTest, FinishingDestroysWhenAskedAndReportsTheElement) {
    UIAnimation& a = UIAnimation::Alpha(element, 0, 1, 0.1f);
    // The factory turns this on by itself, while a component added by hand in the other tests
    // stays after finishing.
    ASSERT_TRUE(a.destroyOnFinish);
    Engine::Object* finished = nullptr;
    a.OnAnimationFinished = [&](Engine::Object& o) { finished = &o; };
    a.Play();
    // The element had no group, so Play added one and remembers that. The flag decides whether the
    // group is removed along with the animation.
    EXPECT_TRUE(a.canvasGroupAdded);
    // The animation is gone after the run, so its end is checked through this reference, which
    // becomes empty, and not through the plain one.
    Engine::Ref<UIAnimation> ref(a);
    Run(0.2f);
    EXPECT_EQ(finished, &element);
    EXPECT_FALSE(ref);
    EXPECT_EQ(element.GetComponent<Engine::CanvasGroup>(), nullptr);  // the group it added went with it
}

TEST_F(UIAnimationTest, DelayStartOnFirstFrameAndCurrentFrom) {
    UIAnimation& a = Add(Type::PositionX, 50, 100, 0.2f);
    // The delay ends at 0.3 s and the animation at 0.5 s. The checks at 0.2 s and 0.35 s fall
    // before the start and within the run.
    a.startDelay = 0.3f;
    a.startOnFirstFrame = true;
    a.Play();
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 50);  // the start value at once
    EXPECT_FALSE(a.isPlaying);
    Run(0.2f);
    EXPECT_FALSE(a.isPlaying);
    Run(0.15f);
    EXPECT_TRUE(a.isPlaying);

    UIAnimation& current = Add(Type::Height, 0, 10);
    current.useCurrentFrom = true;
    current.Play();
    // The given start of 0 is replaced by the height from the fixture as soon as Play is called.
    EXPECT_FLOAT_EQ(current.fromValue, 50);  // the height the element had
    current.Stop();
    EXPECT_FALSE(current.IsPlaying());
    // Longer than the 0.5 s duration, so a stopped animation that kept going would have reached
    // 10.
    Run(0.6f);
    EXPECT_FLOAT_EQ(rect.sizeDelta.y, 50);  // stopped: nothing moves
}

TEST_F(UIAnimationTest, AMissingPartIsLoggedByTypeObjectAndPartAndNothingPlays) {
    Engine::Object& plain = world.CreateObject("Plain");
    struct Case {
        Type type;
        const char* line;
    };
    // Alpha is not among the cases because it adds the group it needs instead of failing.
    const Case cases[] = {
        {Type::PositionY, "[UIAnimation] PositionY animation on Plain needs a RectTransform, but the object has none."},
        {Type::Height, "[UIAnimation] Height animation on Plain needs a RectTransform, but the object has none."},
        {Type::Color, "[UIAnimation] Color animation on Plain needs a Graphic, but the object has none."},
    };
    for (const Case& c : cases) {
        UIAnimation& a = plain.AddComponent<UIAnimation>();
        a.type = c.type;
        a.Play();
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        EXPECT_FALSE(a.isPlaying);
    }
    // Scale is stored on the object itself, so an object without any UI component can still play
    // it.
    UIAnimation& scale = plain.AddComponent<UIAnimation>();  // needs nothing
    scale.type = Type::ScaleX;
    scale.Play();
    EXPECT_TRUE(scale.isPlaying);
}

TEST_F(UIAnimationTest, AnAlphaAnimationWhoseGroupWentAwayLogsIt) {
    UIAnimation& a = Add(Type::Alpha, 0, 1);
    a.Play();
    // Removes the group between Play and the next update, so the loss is met in the middle of the
    // run, not at its start.
    world.DestroyImmediate(*element.GetComponent<Engine::CanvasGroup>());
    Frame();
    EXPECT_TRUE(log.Contains("Canvas Group Null: Element"));
}

TEST_F(UIAnimationTest, FactoriesReuseTheLiveAnimationOfTheirTypeAndDoNotPlay) {
    // Without a start value the factory begins from the element's current position; the overload
    // below takes one and clears that flag again.
    UIAnimation& first = UIAnimation::PositionX(rect, 30, 0.4f);
    EXPECT_TRUE(first.useCurrentFrom);
    EXPECT_FALSE(first.isPlaying);
    UIAnimation& again = UIAnimation::PositionX(rect, 5, 30, 0.2f);
    EXPECT_EQ(&again, &first);
    EXPECT_FALSE(again.useCurrentFrom);
    EXPECT_FLOAT_EQ(again.fromValue, 5);
    EXPECT_FLOAT_EQ(again.duration, 0.2f);
    // Reuse goes by type, so a vertical move on the same element gets a component of its own.
    EXPECT_NE(&UIAnimation::PositionY(rect, 1, 0.2f), &first);
    UIAnimation& colour = UIAnimation::Color(image, Engine::Color::Clear(), Engine::Color::Black(), 0.1f);
    EXPECT_EQ(colour.toColor, Engine::Color::Black());
    EXPECT_EQ(colour.graphic.get(), &image);

    // No frame runs between the two calls, so the lookup must pass over an animation that is
    // already marked as destroyed.
    first.DestroyAnimation();
    EXPECT_NE(&UIAnimation::PositionX(rect, 1, 0.2f), &first);  // a destroyed one is not reused
}

// An id may be shared by several animations, and the group calls touch only those that carry it.
TEST_F(UIAnimationTest, GroupOperationsWorkById) {
    UIAnimation& a = Add(Type::ScaleX, 0, 1);
    UIAnimation& b = Add(Type::ScaleY, 0, 1);
    UIAnimation& c = Add(Type::RotationZ, 0, 1);
    a.id = b.id = "pop";
    c.id = "spin";
    UIAnimation::PlayAllById(element, "pop");
    EXPECT_TRUE(a.isPlaying && b.isPlaying);
    EXPECT_FALSE(c.isPlaying);
    // The matches come back in the order in which they were added.
    EXPECT_EQ(UIAnimation::GetAnimationsById(element, "pop"), (std::vector<UIAnimation*>{&a, &b}));
    EXPECT_EQ(UIAnimation::GetAnimation(element, Type::RotationZ), &c);
    EXPECT_EQ(UIAnimation::GetAnimation(element, Type::Width), nullptr);
    UIAnimation::StopAllById(element, "pop");
    EXPECT_FALSE(a.isPlaying || b.isPlaying);
    UIAnimation::DestroyAllAnimations(element);
    // The flags are set at once but the components leave only with the next frame, so they have to
    // be read before it.
    EXPECT_TRUE(a.isDestroyed && b.isDestroyed && c.isDestroyed);
    Frame();
    EXPECT_EQ(element.GetComponent<UIAnimation>(), nullptr);
}

TEST_F(UIAnimationTest, PlayOnStartPlaysWhenTheComponentStarts) {
    UIAnimation& a = Add(Type::ScaleX, 0, 1);
    a.playOnStart = true;
    // Setting the flag starts nothing; the component's own start in the first frame does.
    EXPECT_FALSE(a.isPlaying);
    Frame();
    EXPECT_TRUE(a.isPlaying);
}

}  // namespace
