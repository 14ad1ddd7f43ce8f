// An event slot carrying one string, for actions wired up in scene data.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Korvo {

// Listeners run in the order added; a listener added or removed while the event runs counts from the next Invoke.
class LumioStringEvent {
  public:
    using Listener = std::function<void(const std::string&)>;

    void AddListener(Listener listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    int listenerCount() const { return static_cast<int>(_listeners.size()); }
    void Invoke(const std::string& value) const {
        const auto listeners = _listeners;
        for (const auto& listener : listeners) listener(value);
    }

  private:
    std::vector<Listener> _listeners;
};

}  // namespace Korvo
