// A callable bound to a receiver and a handler, equal to another when both match: a freshly built
// one finds the one registered earlier (bus observers, future callbacks). The receiver is held as a
// raw pointer; when it is an Engine::Entity (a component, an object) its lifetime is held too, so
// expired() tells that the receiver has been destroyed and the handler must not run.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/objects/Handle.h"

namespace Korvo {

template <class Arg>
class BoundHandler {
  public:
    using Call = std::function<void(Arg)>;

    template <class R>
    BoundHandler(R* receiver, void (R::*handler)(Arg))
        : _receiver(receiver),
          _life(LifeOf(receiver)),
          _handlerType(typeid(handler)),
          _call([receiver, handler](Arg arg) { (receiver->*handler)(std::forward<Arg>(arg)); }) {
        static_assert(sizeof(handler) <= sizeof(_handlerKey));
        std::memcpy(_handlerKey.data(), &handler, sizeof(handler));
    }
    // A callable identified by its receiver and a handler name chosen by the caller (lambdas have no identity).
    template <class R>
    BoundHandler(const R* receiver, std::string_view handlerName, Call call)
        : _receiver(receiver),
          _life(LifeOf(receiver)),
          _handlerType(typeid(std::string)),
          _handlerName(handlerName),
          _call(std::move(call)) {}

    void operator()(Arg arg) const { _call(std::forward<Arg>(arg)); }
    // The receiver is an entity that has been destroyed.
    bool expired() const { return _life && !_life->alive; }
    bool operator==(const BoundHandler& o) const {
        return _receiver == o._receiver && _handlerType == o._handlerType && _handlerKey == o._handlerKey &&
               _handlerName == o._handlerName;
    }

  private:
    template <class R>
    static std::shared_ptr<Engine::Lifetime> LifeOf(const R* receiver) {
        if constexpr (std::is_base_of_v<Engine::Entity, R>)
            return receiver ? receiver->lifetime() : nullptr;
        else
            return nullptr;
    }

    const void* _receiver;
    std::shared_ptr<Engine::Lifetime> _life;
    std::type_index _handlerType;
    std::array<unsigned char, 2 * sizeof(void*)> _handlerKey{};
    std::string _handlerName;
    Call _call;
};

}  // namespace Korvo
