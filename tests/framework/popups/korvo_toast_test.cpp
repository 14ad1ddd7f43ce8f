// [KorvoToast] Queue order and timing, hidden between toasts, background fitted on a later frame, fade in.
#include "framework/popups/KorvoToast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/popups/KorvoToastTemplate.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/WorldFixture.h"

namespace {

using namespace Korvo;

class KorvoToastTest : public Testing::WorldFixture {
  protected:
    KorvoToastTest()
        : root(world.Instantiate(BuildKorvoToastTemplate, "Toast")), toast(*root.GetComponent<KorvoToast>()) {}

    Engine::Object& panel() const { return toast.backgroundTransform->object(); }
    const std::string& label() const { return toast.messageTransform->object().GetComponent<Engine::Text>()->text; }
    // The message on screen now, or "" while the panel is hidden.
    std::string Showing() const { return panel().activeSelf() ? label() : ""; }

    // Steps `seconds` of frames and records each change of what is on screen with its time.
    struct Change {
        std::string message;
        float at;
    };
    std::vector<Change> Watch(float seconds) {
        std::vector<Change> changes;
        std::string last = Showing();
        const float start = world.clock().time();
        while (world.clock().time() - start < seconds) {
            Frame();
            if (Showing() != last) {
                last = Showing();
                changes.push_back({last, world.clock().time()});
            }
        }
        return changes;
    }

    Engine::Object& root;
    KorvoToast& toast;
};

TEST_F(KorvoToastTest, StartsHiddenAndRegistered) {
    EXPECT_EQ(KorvoToast::instance.get(), &toast);
    for (const Engine::Object* child : root.children()) EXPECT_FALSE(child->activeSelf());
    EXPECT_FALSE(toast.isShowing);
}

TEST_F(KorvoToastTest, ThreeMessagesShowInOrderEachForItsTimePlusOneSecondOfHiding) {
    toast.ShowMessage("first", 1.0f);
    toast.ShowMessage("second", 2.0f);
    toast.TestMessage("third");  // 1.5 s
    EXPECT_EQ(Showing(), "first");
    EXPECT_EQ(toast.queue.size(), 2u);

    const auto changes = Watch(8.0f);
    // Hiding and the next show happen in the same frame, so only the text change is seen there.
    std::vector<std::string> seen;
    for (const auto& c : changes) seen.push_back(c.message);
    ASSERT_EQ(seen, (std::vector<std::string>{"second", "third", ""}));
    // Each delayed call lands on the first frame at or after its time, so lateness adds up by a frame per call.
    EXPECT_NEAR(changes[0].at, 2.0f, 2 * kStep);
    EXPECT_NEAR(changes[1].at, 5.0f, 4 * kStep);
    EXPECT_NEAR(changes[2].at, 7.5f, 6 * kStep);
    EXPECT_FALSE(toast.isShowing);
    EXPECT_TRUE(toast.queue.empty());
}

TEST_F(KorvoToastTest, MessageQueuedWhileHidingWaitsForTheHideToEnd) {
    toast.ShowMessage("a", 0.5f);
    Watch(0.75f);  // now hiding
    EXPECT_TRUE(toast.isShowing);
    toast.ShowMessage("b", 0.5f);
    EXPECT_EQ(label(), "a");
    const auto changes = Watch(2.5f);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes[0].message, "b");
    EXPECT_NEAR(changes[0].at, 1.5f, 2 * kStep);
}

TEST_F(KorvoToastTest, BackgroundFitsTheMessageOnALaterFrameAndFadesIn) {
    auto& background = *toast.backgroundTransform;
    const float before = background.size().x;
    const float height = background.size().y;
    toast.ShowMessage("a much longer message than the panel", 2.0f);
    EXPECT_EQ(background.size().x, before);  // not at once
    auto* group = panel().GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha(), 0.0f);

    Frames(30);
    const float preferred = toast.messageTransform->object().GetComponent<Engine::Text>()->preferredWidth();
    EXPECT_FLOAT_EQ(background.size().x, preferred + 30.0f);
    EXPECT_FLOAT_EQ(background.size().y, height);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

}  // namespace
