// Bus delivery over copy-on-write observer lists.
#include "framework/core/MessageManager.h"

#include <algorithm>
#include <iterator>

#include "platform/log/Log.h"

namespace Korvo {

// Keeps one shared, immutable observer list per ID. Adding, removing and purging build a new
// vector and swap the map's pointer, so a delivery in progress goes on walking the list it holds.
// The text and C-string posts both end in the Message overload, which does the lookup and the
// calls. Expired observers are purged before an add or remove and after a delivery.
MessageManager& MessageManager::main() {
    static MessageManager bus;
    return bus;
}

void MessageManager::DropExpired(std::string_view messageID) {
    const auto it = observers.find(messageID);
    if (it == observers.end()) return;
    const auto& old = *it->second;
    if (std::none_of(old.begin(), old.end(), [](const MessageObserver& o) { return o.expired(); })) return;
    auto list = std::make_shared<std::vector<MessageObserver>>();
    std::copy_if(old.begin(), old.end(), std::back_inserter(*list),
                 [](const MessageObserver& o) { return !o.expired(); });
    // Frees the old vector unless a delivery still holds it, so old must not be read after this.
    // If all observers expired, the ID keeps an empty list.
    it->second = std::move(list);
}

void MessageManager::AddObserver(std::string_view messageID, const MessageObserver& observer) {
    DropExpired(messageID);
    auto it = observers.find(messageID);
    auto list = std::make_shared<std::vector<MessageObserver>>();
    if (it != observers.end()) *list = *it->second;
    // Duplicates are not checked: the same observer added twice is called twice per post.
    list->push_back(observer);
    if (it != observers.end())
        it->second = std::move(list);
    else
        observers.emplace(std::string(messageID), std::move(list));
}

void MessageManager::RemoveObserver(std::string_view messageID, const MessageObserver& observer) {
    DropExpired(messageID);  // a new receiver at a destroyed one's address must not match its entries
    auto it = observers.find(messageID);
    if (it == observers.end()) return;
    const auto& old = *it->second;
    // Searches from the back and removes one match: with A, B, A registered, removing A leaves A,
    // B.
    for (size_t i = old.size(); i-- > 0;) {
        if (!(old[i] == observer)) continue;
        auto list = std::make_shared<std::vector<MessageObserver>>(old);
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        it->second = std::move(list);
        return;
    }
}

void MessageManager::PostNotification(std::string_view messageID, Engine::Object* messageSender,
                                      std::optional<ParamMap> messageData, bool /*mustDeliver*/) {
    if (messageID.empty()) return;
    PostNotification(
        Message{std::string(messageID), std::move(messageData), Engine::Ref<Engine::Object>(messageSender)}, false);
}

void MessageManager::PostNotification(const char* messageID, Engine::Object* messageSender,
                                      std::optional<ParamMap> messageData, bool mustDeliver) {
    if (!messageID) return;
    // The explicit string_view selects the overload above; passing the pointer would call this one
    // again without end.
    PostNotification(std::string_view(messageID), messageSender, std::move(messageData), mustDeliver);
}

void MessageManager::PostNotification(const Message& message, bool /*mustDeliver*/) {
    Engine::Log::Info("MessageManager:Posting Notification [" + Engine::Log::Escape(message.ID) + "]");
    const auto it = observers.find(message.ID);
    if (it == observers.end() || it->second->empty()) return;
    Engine::Log::Info("MessageManager:Notification posted!");
    const List snapshot = it->second;  // keeps this delivery's list alive while observers edit the map
    // An observer added during the loop waits for the next post; one removed during it is still
    // called unless it has expired.
    for (const MessageObserver& observer : *snapshot)
        if (!observer.expired()) observer(message);
    DropExpired(message.ID);
}

size_t MessageManager::ObserverCount(std::string_view messageID) const {
    const auto it = observers.find(messageID);
    if (it == observers.end()) return 0;
    // Counts instead of taking the size, since expired entries stay listed until the next purge.
    return static_cast<size_t>(
        std::count_if(it->second->begin(), it->second->end(), [](const MessageObserver& o) { return !o.expired(); }));
}

}  // namespace Korvo
