// Driver policies without a window: renderer choice, quality levels, and the paused state.
#include <gtest/gtest.h>

#include "platform/sdl/PauseTracker.h"
#include "platform/sdl/RenderQuality.h"
#include "platform/sdl/RendererChoice.h"

namespace {

using namespace Engine::Sdl;

// Checks three independent decisions that need no window. ChooseRenderer turns a request and facts
// about the machine into a renderer kind with a reason, RenderQuality::ForLevel maps a level
// number to a scale and a texture filter, and PauseTracker folds overlapping window signals into
// single pause and resume events. Only the tracker keeps state between calls, so its signals are
// order-dependent.
TEST(RendererChoice, SoftwareUnlessARealGpuDrawsOpenGl) {
    struct Case {
        RendererRequest request;
        bool headless;
        bool gpu;
        std::optional<std::string> gl;
        RendererKind kind;
    };
    const auto S = RendererKind::Software;
    const auto A = RendererKind::Accelerated;
    // An explicit request wins over the machine: Accelerated holds even headless without a GPU.
    // Auto accelerates only with a display, a GPU and a GL name that isn't a software rasteriser.
    // The radeonsi row mentions LLVM and is still real hardware, so matching on "LLVM" alone would
    // misjudge it.
    const Case cases[] = {
        {RendererRequest::Auto, true, true, "NVIDIA GeForce RTX 3060", S},
        {RendererRequest::Auto, false, false, std::nullopt, S},
        {RendererRequest::Auto, false, true, std::nullopt, S},
        {RendererRequest::Auto, false, true, "llvmpipe (LLVM 15.0.6, 256 bits)", S},
        {RendererRequest::Auto, false, true, "softpipe", S},
        {RendererRequest::Auto, false, true, "Mesa X11 swrast", S},
        {RendererRequest::Auto, false, true, "Apple Software Renderer", S},
        {RendererRequest::Auto, false, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", A},
        {RendererRequest::Auto, false, true, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", A},
        {RendererRequest::Software, false, true, "NVIDIA GeForce RTX 3060", S},
        {RendererRequest::Accelerated, true, false, std::nullopt, A},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseRenderer(c.request, c.headless, c.gpu, c.gl).kind, c.kind) << c.gl.value_or("(no GL)");
    EXPECT_EQ(ChooseRenderer(RendererRequest::Auto, false, true, "llvmpipe (LLVM 15)").reason,
              "OpenGL runs on the software rasteriser llvmpipe (LLVM 15)");
    // Both the z and the s spelling have to match, and letter case is ignored.
    EXPECT_TRUE(IsSoftwareRasteriser("Software Rasterizer"));
    EXPECT_TRUE(IsSoftwareRasteriser("LLVMPIPE"));
}

TEST(RenderQuality, LevelsReallyDifferAndClimbMonotonically) {
    constexpr int kLevels = 6;
    const RenderQuality lowest = RenderQuality::ForLevel(0, kLevels);
    const RenderQuality highest = RenderQuality::ForLevel(kLevels - 1, kLevels);
    EXPECT_EQ(lowest, (RenderQuality{0.5f, TextureFilter::Nearest}));
    EXPECT_EQ(highest, (RenderQuality{1.0f, TextureFilter::Best}));
    for (int level = 1; level < kLevels; ++level) {
        const RenderQuality below = RenderQuality::ForLevel(level - 1, kLevels);
        const RenderQuality here = RenderQuality::ForLevel(level, kLevels);
        // Neighbouring levels may be equal; the two ends checked above are what must differ. The
        // filter comparison relies on the enumerators being declared from worst to best.
        EXPECT_GE(here.renderScale, below.renderScale) << level;
        EXPECT_GE(static_cast<int>(here.filter), static_cast<int>(below.filter)) << level;
    }
    // Levels outside 0 to 5 are clamped to the nearest end.
    EXPECT_EQ(RenderQuality::ForLevel(-3, kLevels), lowest);
    EXPECT_EQ(RenderQuality::ForLevel(99, kLevels), highest);
    // A single level is both first and last, so there is no range to interpolate over; it gets
    // full scale with Linear, matching neither end of the six-level ladder.
    EXPECT_EQ(RenderQuality::ForLevel(0, 1), (RenderQuality{1.0f, TextureFilter::Linear}));
}

TEST(PauseTracker, OnePauseForOverlappingCausesAndOneResume) {
    PauseTracker tracker;
    std::vector<std::optional<bool>> sent;
    for (LifecycleSignal s : {LifecycleSignal::FocusLost, LifecycleSignal::Minimized, LifecycleSignal::Minimized,
                              LifecycleSignal::Restored, LifecycleSignal::FocusGained, LifecycleSignal::FocusGained})
        sent.push_back(tracker.Apply(s));
    // FocusLost pauses. Minimized, its repeat and Restored change nothing, as focus is still lost;
    // FocusGained removes the last cause and resumes. One Restored undoes two Minimized, so causes
    // are flags and not counters.
    EXPECT_EQ(sent,
              (std::vector<std::optional<bool>>{true, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt}));
}

TEST(PauseTracker, SuspendedOnlyWhenNotVisible) {
    PauseTracker tracker;
    tracker.Apply(LifecycleSignal::FocusLost);
    EXPECT_TRUE(tracker.paused());
    EXPECT_FALSE(tracker.suspended());  // an unfocused window still draws
    tracker.Apply(LifecycleSignal::EnteredBackground);
    EXPECT_TRUE(tracker.suspended());
    tracker.Apply(LifecycleSignal::EnteredForeground);
    // Focus loss and background were both raised, so both are withdrawn before the tracker is
    // expected to be unpaused.
    tracker.Apply(LifecycleSignal::FocusGained);
    EXPECT_FALSE(tracker.paused());
}

}  // namespace
