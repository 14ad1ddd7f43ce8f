// The stack of what covers the screen (popups, dialogs, full-screen ads): back closes the top one, and
// while anything is on it the game under it takes no key and no drag.
//
// Entries are objects: one opens when its object appears (Engine::Modal does it from OnEnable) and leaves
// when the object is hidden or destroyed; a destroyed object's entry reads as gone, so the stack never
// holds a dead cover. Everything runs on the main thread.
#pragma once

#include <functional>
#include <vector>

#include "platform/objects/Handle.h"
#include "platform/objects/Object.h"

namespace Engine {

class ModalStack {
  public:
    // What back does to an entry; empty where back may not close it (an ad before its close button).
    using BackAction = std::function<void()>;

    // Puts `cover` on top; an object already on the stack keeps its place and takes the new action.
    void Open(Object& cover, BackAction onBack);
    void Close(const Object& cover);
    // Back or Escape: runs the top entry's action. True when anything was open, so the back was
    // taken even when the top entry cannot be closed by it; false leaves the back to the screen.
    bool Back();

    bool empty() const { return top() == nullptr; }
    // The top live entry's object, or nullptr.
    const Object* top() const;
    bool contains(const Object& cover) const;

  private:
    struct Entry {
        Ref<Object> cover;
        BackAction onBack;
    };
    void Prune();

    std::vector<Entry> _entries;  // bottom first
};

}  // namespace Engine
