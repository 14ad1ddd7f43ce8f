// Weak handles: a Ref to an object or component reads as none once its target has been destroyed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Engine {

// Shared between a target and every Ref to it; outlives the target so stale Refs stay safe.
struct Lifetime {
    bool alive = true;
};

// Base of everything a Ref can point to.
class Entity {
  public:
    Entity() : _life(std::make_shared<Lifetime>()) {}
    Entity(const Entity&) : Entity() {}                 // a copy is a new entity with its own lifetime
    Entity& operator=(const Entity&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment): lifetime stays
    virtual ~Entity() { _life->alive = false; }

    bool IsAlive() const { return _life->alive; }
    const std::shared_ptr<Lifetime>& lifetime() const { return _life; }

  protected:
    void MarkDestroyed() { _life->alive = false; }

  private:
    std::shared_ptr<Lifetime> _life;
};

namespace detail {
// Dereferencing a Ref whose target is gone is a bug at the call site: test get() or the bool first.
// Development and heavy-check builds stop there; other builds read nullptr as before.
#if defined(TILELOOP_DEV_BUILD) || defined(TILELOOP_HEAVY_CHECKS)
inline constexpr bool kCheckRefs = true;
#else
inline constexpr bool kCheckRefs = false;
#endif
[[noreturn]] inline void StaleRefDereferenced() {
    std::fputs("Ref dereferenced after its target was destroyed\n", stderr);
    std::abort();
}
}  // namespace detail

// Non-owning handle; pass by value. get() and the bool read nullptr / false after the target is
// destroyed, in every build and at no cost beyond the load; -> and * expect a live target.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}                                                          // NOLINT: reads like a pointer
    Ref(T* target) : _ptr(target), _life(target ? target->lifetime() : nullptr) {}  // NOLINT
    Ref(T& target) : Ref(&target) {}                                                // NOLINT
    template <class U>
    Ref(const Ref<U>& other) : _ptr(other.get()), _life(_ptr ? _ptr->lifetime() : nullptr) {}  // NOLINT

    T* get() const { return _life && _life->alive ? _ptr : nullptr; }
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void Reset() { *this = Ref(); }

  private:
    T* Live() const {
        if constexpr (detail::kCheckRefs)
            if (_ptr && !_life->alive) detail::StaleRefDereferenced();
        return get();
    }

    T* _ptr = nullptr;
    std::shared_ptr<Lifetime> _life;
};

}  // namespace Engine
