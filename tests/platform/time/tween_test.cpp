// Tweens: eased values at known times, unscaled time, loops, kill by target, completion.
#include "platform/time/Tween.h"
#include "support/WorldFixture.h"

namespace {

// Each test starts tweens through world.tweens(), passes time with Frame or Frames, then checks
// the target, a captured variable or the active count. Expected values follow from the duration
// and the sum of the steps. The target is made in the base fixture's world, which is built before
// this member.
class TweenTest : public Testing::WorldFixture {
  protected:
    Engine::Object& target = world.CreateObject("target");
};

TEST(EasingTest, KnownValues) {
    struct Case {
        Engine::Ease ease;
        float t, expected;
    };
    const Case cases[] = {
        {Engine::Ease::Linear, 0.25f, 0.25f},       {Engine::Ease::OutBack, 0.0f, 0.0f},
        {Engine::Ease::OutBack, 0.5f, 1.0876975f},  {Engine::Ease::OutBack, 1.0f, 1.0f},
        {Engine::Ease::InCubic, 0.5f, 0.125f},      {Engine::Ease::OutCubic, 0.5f, 0.875f},
        {Engine::Ease::InOutCubic, 0.25f, 0.0625f}, {Engine::Ease::InOutCubic, 0.75f, 0.9375f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Engine::Evaluate(c.ease, c.t), c.expected, 1e-5) << c.t;
}

TEST_F(TweenTest, BackOutMoveOvershootsThenLandsAndCompletes) {
    int done = 0;
    world.tweens().Move(target, {10, 0, 0}, 0.2f).SetEase(Engine::Ease::OutBack).OnComplete([&] { ++done; });
    Frame(0.1f);
    // Half of 0.2 s gives t = 0.5, where OutBack is 1.0876975, so x is ten times that and past the
    // goal.
    EXPECT_NEAR(target.position().x, 10.876975f, 1e-3);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(target.position().x, 10.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, UnscaledTweenRunsUnderTimeScaleZero) {
    world.clock().timeScale = 0;
    world.tweens().Scale(target, {3, 3, 1}, 0.5f).SetUpdate(true);
    world.tweens().MoveLocal(target, {5, 0, 0}, 0.5f);
    // 5 steps of 0.1 s fill the whole 0.5 s, but only for the unscaled tween; the move counts
    // scaled time, which stands still.
    Frames(5, 0.1f);
    EXPECT_FLOAT_EQ(target.localScale.x, 3.0f);
    EXPECT_FLOAT_EQ(target.localPosition.x, 0.0f);
}

TEST_F(TweenTest, EndlessRestartLoopAndKillByTarget) {
    float value = -1;
    world.tweens().Value(target, 0, 1, 1.0f, [&](float v) { value = v; }).SetLoops(-1);
    Frames(15, 0.1f);
    // 15 steps of 0.1 s make 1.5 s: one full pass and half of the next.
    EXPECT_NEAR(value, 0.5f, 1e-4);
    EXPECT_EQ(world.tweens().Kill(target), 1);
    Frame(0.1f);
    EXPECT_NEAR(value, 0.5f, 1e-4);
}

TEST_F(TweenTest, TweenStopsWhenTargetIsDestroyed) {
    bool completed = false;
    world.tweens().Move(target, {1, 1, 0}, 1.0f).OnComplete([&] { completed = true; });
    world.Destroy(target);
    Frames(70);
    EXPECT_FALSE(completed);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, CompletionCanStartAnotherTweenAndCustomCurve) {
    world.tweens().MoveLocal(target, {1, 0, 0}, 0.1f).OnComplete([&] {
        world.tweens().MoveLocal(target, {1, 4, 0}, 0.2f).SetEase([](float t) { return t * t; });
    });
    Frame(0.1f);
    Frame(0.1f);
    // The follow-up gets no time from the frame that started it. This second step is half of its
    // 0.2 s, so y = 4 * 0.5 * 0.5 = 1.
    EXPECT_NEAR(target.localPosition.y, 1.0f, 1e-4);
    Frame(0.1f);
    EXPECT_NEAR(target.localPosition.y, 4.0f, 1e-4);
}

}  // namespace
