// Bus observers of destroyed components: no deliveries after destruction, and the bus forgets them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/MessageManager.h"
#include "support/WorldFixture.h"

namespace {

using Korvo::Message;
using Korvo::MessageManager;
using Korvo::MessageObserver;

// Subscribes on Awake, by member function and by named lambda, and never unsubscribes.
class Listener : public Engine::Component {
  public:
    Listener(MessageManager& bus, std::vector<std::string>& calls, std::string label)
        : _bus(bus), _calls(calls), _label(std::move(label)) {}
    // Each listener registers twice, so one post gives two entries for it, first ping and then
    // lambda.
    void Awake() override {
        _bus.AddObserver("Game.Ping", MessageObserver(this, &Listener::OnPing));
        // The lambda captures this, so it must not outlive the component. Passing this as the
        // receiver is what ties the registration to the component's lifetime.
        _bus.AddObserver("Game.Ping", MessageObserver(this, "lambda", [this](const Message&) { Note("lambda"); }));
    }
    std::function<void()> onPing;

  private:
    void OnPing(const Message&) {
        // Noted before the hook, so this entry stands even when the hook destroys another
        // listener.
        Note("ping");
        if (onPing) onPing();
    }
    void Note(const char* what) { _calls.push_back(_label + ":" + what); }
    MessageManager& _bus;
    std::vector<std::string>& _calls;
    std::string _label;
};

class MessageObserverLifetimeTest : public Testing::WorldFixture {
  protected:
    Listener& Add(const char* label) { return world.CreateObject(label).AddComponent<Listener>(bus, calls, label); }
    MessageManager bus;
    std::vector<std::string> calls;
};

TEST_F(MessageObserverLifetimeTest, DestroyedComponentGetsNothingMoreAndLeavesTheBus) {
    Listener& gone = Add("gone");
    Add("kept");
    // Two listeners with two registrations each give 4. No frame has run yet, so Awake was called
    // while the component was being added.
    EXPECT_EQ(bus.ObserverCount("Game.Ping"), 4u);

    world.Destroy(gone.object());
    Frame();  // frees the component: a delivery to it now would read freed memory
    // Nobody called RemoveObserver and nothing has been posted since, so the bus drops the two
    // dead entries by itself.
    EXPECT_EQ(bus.ObserverCount("Game.Ping"), 2u);
    bus.PostNotification("Game.Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"kept:ping", "kept:lambda"}));
}

TEST_F(MessageObserverLifetimeTest, ComponentDestroyedDuringADeliveryGetsNoRestOfIt) {
    Listener& first = Add("first");
    Listener& second = Add("second");
    // Runs inside the first of four deliveries, when both entries of the second listener are still
    // ahead in the list.
    first.onPing = [&] { world.DestroyImmediate(second); };
    bus.PostNotification("Game.Ping");
    // Being in the list when the post began is not enough: each receiver must still be alive when
    // its turn comes. The first listener's lambda still runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:ping", "first:lambda"}));
    Frame();
    EXPECT_EQ(bus.ObserverCount("Game.Ping"), 2u);
}

}  // namespace
