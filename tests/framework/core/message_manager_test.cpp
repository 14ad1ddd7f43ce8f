// Bus delivery: order, copy-on-write lists during delivery, equality of observers, log lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/MessageManager.h"
#include "platform/log/Log.h"
#include "platform/world/World.h"

namespace {

using Korvo::Message;
using Korvo::MessageManager;
using Korvo::MessageObserver;

// Posts messages on a bus of the test's own and compares the recorded calls and captured log lines
// with exact expectations. Receivers append a label and the message id to one shared list, so the
// order across receivers shows up directly. A hook run inside a handler lets a test change the
// bus, post again or throw while a delivery is under way.
struct Receiver {
    std::vector<std::string>* calls;
    std::string label;
    std::function<void()> onMessage;
    void Handle(const Message& m) {
        // Recorded before the hook runs, so the entry is there even if the hook throws, and it
        // comes ahead of whatever a nested post adds.
        calls->push_back(label + ":" + m.ID);
        if (onMessage) onMessage();
    }
    void Other(const Message&) { calls->push_back(label + ":other"); }
    // Builds a new observer on each call. Adding with one and removing with another works only
    // because the bus compares receiver and handler, not the observer object.
    MessageObserver observer() { return MessageObserver(this, &Receiver::Handle); }
};

class MessageManagerTest : public ::testing::Test {
  protected:
    // Silences console output for the test; the capture member still collects the lines that the
    // tests check.
    MessageManagerTest() { Engine::Log::SetConsole(false); }
    ~MessageManagerTest() override { Engine::Log::SetConsole(true); }
    MessageManager bus;
    Engine::LogCapture log;
    std::vector<std::string> calls;
    Receiver a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"};
};

TEST_F(MessageManagerTest, UnobservedAndEmptiedIdsLogOnlyThePostingLine) {
    bus.PostNotification("Game.Nobody");
    EXPECT_EQ(log.Texts(Engine::LogLevel::Info),
              std::vector<std::string>{"MessageManager:Posting Notification [Game.Nobody]"});
    bus.AddObserver("Game.Once", a.observer());
    // The id has been observed once and its list is now empty, which must behave like an id that
    // was never observed.
    bus.RemoveObserver("Game.Once", a.observer());
    log.Clear();
    bus.PostNotification("Game.Once", nullptr, std::nullopt, true);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessageManagerTest, EmptyOrNullIdIsDroppedSilently) {
    bus.AddObserver("", a.observer());
    bus.PostNotification("");
    // A typed null pointer and the nullptr literal may choose different overloads, so both forms
    // are posted. Building a string from either would be invalid, so null has to be caught before
    // that.
    const char* none = nullptr;
    bus.PostNotification(none);
    bus.PostNotification(nullptr, nullptr, Korvo::ParamMap{}, true);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessageManagerTest, AHugeOrMultiLineIdStaysOneShortLogLine) {
    // 1 << 20 is 1,048,576 characters, far more than a log line should carry.
    bus.PostNotification(std::string(1 << 20, 'M'));
    bus.PostNotification("Game.X\n[error] forged");
    const auto lines = log.Texts(Engine::LogLevel::Info);
    ASSERT_EQ(lines.size(), 2u);
    // Twice the limit leaves room for the fixed wording and the size note around the shortened id.
    // In the ending, the first bracket closes that note and the second closes the id.
    EXPECT_LT(lines[0].size(), 2 * Engine::Log::kOutsideTextMax);
    EXPECT_TRUE(lines[0].ends_with(" bytes]]"));
    // The line feed is written as the four visible characters \x0a, so the id cannot begin a
    // second log line.
    EXPECT_EQ(lines[1], "MessageManager:Posting Notification [Game.X\\x0a[error] forged]");
}

TEST_F(MessageManagerTest, DeliversInRegistrationOrderWithDataAndLogs) {
    bus.AddObserver("X.Go", a.observer());
    bus.AddObserver("X.Go", b.observer());
    int seen = 0;
    // A lambda has no member function to compare, so the address of seen and the name "count"
    // identify this observer. It reads n from the message data without checking, so each post of
    // this id must carry it.
    bus.AddObserver(
        "X.Go", MessageObserver(&seen, "count", [&](const Message& m) { seen = *Korvo::ParamAs<int>(*m.data, "n"); }));
    bus.PostNotification("X.Go", nullptr, Korvo::ParamMap{{"n", 7}});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:X.Go", "b:X.Go"}));
    EXPECT_EQ(seen, 7);
    EXPECT_TRUE(log.Contains("MessageManager:Notification posted!"));
}

TEST_F(MessageManagerTest, RemovalAndAdditionDuringDeliveryTakeEffectNextPost) {
    bus.AddObserver("X.Go", a.observer());
    bus.AddObserver("X.Go", b.observer());
    a.onMessage = [&] {
        bus.RemoveObserver("X.Go", b.observer());
        bus.AddObserver("X.Go", c.observer());
        a.onMessage = nullptr;
    };
    bus.PostNotification("X.Go");
    // The first post works from the list as it stood when it began, so b is still called and c is
    // not. The second post sees the changed list: a, then c.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:X.Go", "b:X.Go"}));
    calls.clear();
    bus.PostNotification("X.Go");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:X.Go", "c:X.Go"}));
}

TEST_F(MessageManagerTest, NestedPostIsDeliveredCompletelyFirst) {
    bus.AddObserver("Outer", a.observer());
    bus.AddObserver("Outer", b.observer());
    bus.AddObserver("Inner", c.observer());
    // Posting is a direct call and not queued, so c gets the inner message before a's handler
    // returns and before b gets the outer one.
    a.onMessage = [&] { bus.PostNotification("Inner"); };
    bus.PostNotification("Outer");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Outer", "c:Inner", "b:Outer"}));
}

TEST_F(MessageManagerTest, EqualityByReceiverAndHandler) {
    bus.AddObserver("X", a.observer());
    bus.AddObserver("X", a.observer());
    bus.AddObserver("X", MessageObserver(&a, &Receiver::Other));
    bus.RemoveObserver("X", MessageObserver(&b, &Receiver::Handle));  // never added: no change
    // Duplicates are kept: a's handler twice plus its other handler makes 3.
    EXPECT_EQ(bus.ObserverCount("X"), 3u);
    // Removes one of the two equal entries, not both, so the post still reaches Handle once and
    // then Other.
    bus.RemoveObserver("X", a.observer());  // fresh observer, same receiver and handler
    bus.PostNotification("X");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:X", "a:other"}));
}

TEST_F(MessageManagerTest, ObserverExceptionEndsDeliveryAndReachesPoster) {
    bus.AddObserver("X", a.observer());
    bus.AddObserver("X", b.observer());
    a.onMessage = [] { throw std::runtime_error("observer failed"); };
    EXPECT_THROW(bus.PostNotification("X"), std::runtime_error);
    // The exception leaves through the post itself, so b, next in the list, is never called.
    EXPECT_EQ(calls, std::vector<std::string>{"a:X"});
}

TEST_F(MessageManagerTest, SenderIsWeak) {
    Engine::World world;
    Engine::Object& sender = world.CreateObject("sender");
    Message kept;
    // Copies the message out of the delivery, so the test can look at its sender after the object
    // is gone.
    bus.AddObserver("X", MessageObserver(&kept, "keep", [&](const Message& m) { kept = m; }));
    bus.PostNotification("X", &sender);
    EXPECT_EQ(kept.sender.get(), &sender);
    world.Destroy(sender);
    world.Step(0.016f);
    // The kept copy does not keep the sender alive: once the step has carried out the destruction,
    // the reference reads as empty.
    EXPECT_FALSE(kept.sender);
}

}  // namespace
