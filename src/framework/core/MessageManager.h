// String-keyed publish/subscribe bus. Delivery is synchronous, in registration order, on the
// posting thread (main thread only: code on other threads goes through Dispatcher first).
// Each list is immutable: a delivery works on the list as it was when the delivery began.
//
// Observer lifetime: the bus holds an observer's receiver as a raw pointer and never keeps it
// alive. A receiver that is an Engine::Entity (any component) is tracked: once it is destroyed its
// observers get no more deliveries, also later in a delivery that is under way, and they leave the
// bus at its next add, remove or post of that ID. Any other receiver must remove its observers
// before it is freed. Components should still remove theirs in OnDisable or OnDestroy: the bus only
// forgets them after destruction, which comes at the end of the frame.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/Message.h"

namespace Korvo {

class MessageManager {
  public:
    static MessageManager& main();

    void AddObserver(std::string_view messageID, const MessageObserver& observer);
    void RemoveObserver(std::string_view messageID, const MessageObserver& observer);
    // An empty ID is dropped silently. mustDeliver has no effect: there is no queue and no retry.
    void PostNotification(std::string_view messageID, Engine::Object* messageSender = nullptr,
                          std::optional<ParamMap> messageData = std::nullopt, bool mustDeliver = false);
    // A null ID is dropped silently like an empty one (a string_view cannot be built from it).
    void PostNotification(const char* messageID, Engine::Object* messageSender = nullptr,
                          std::optional<ParamMap> messageData = std::nullopt, bool mustDeliver = false);
    // The caller must supply a message with an ID. An observer's exception ends the delivery and
    // reaches the poster.
    void PostNotification(const Message& message, bool mustDeliver = false);

    // Live observers registered under an ID (tests, diagnostics).
    size_t ObserverCount(std::string_view messageID) const;

  private:
    using List = std::shared_ptr<const std::vector<MessageObserver>>;
    // Replaces an ID's list by a copy without the observers of destroyed receivers, if it holds any.
    void DropExpired(std::string_view messageID);
    std::map<std::string, List, std::less<>> observers;
};

}  // namespace Korvo
