// Modal stack: open, close, back to the top entry.
#include "platform/input/ModalStack.h"

#include <algorithm>
#include <utility>

namespace Engine {

void ModalStack::Open(Object& cover, BackAction onBack) {
    Prune();
    for (Entry& entry : _entries) {
        if (entry.cover.get() == &cover) {
            entry.onBack = std::move(onBack);
            return;
        }
    }
    _entries.push_back({Ref<Object>(&cover), std::move(onBack)});
}

void ModalStack::Close(const Object& cover) {
    std::erase_if(_entries, [&cover](const Entry& entry) { return !entry.cover || entry.cover.get() == &cover; });
}

bool ModalStack::Back() {
    Prune();
    if (_entries.empty()) return false;
    // A copy: the action closes its cover, which takes the entry (and its function) off the stack.
    const BackAction action = _entries.back().onBack;
    if (action) action();
    return true;
}

const Object* ModalStack::top() const {
    for (auto entry = _entries.rbegin(); entry != _entries.rend(); ++entry)
        if (entry->cover) return entry->cover.get();
    return nullptr;
}

bool ModalStack::contains(const Object& cover) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&cover](const Entry& entry) { return entry.cover.get() == &cover; });
}

void ModalStack::Prune() {
    std::erase_if(_entries, [](const Entry& entry) { return !entry.cover; });
}

}  // namespace Engine
