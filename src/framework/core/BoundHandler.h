// A callable bound to a receiver and a handler, equal to another when both match: a freshly built
// one finds the one registered earlier (bus observers, future callbacks).
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace Korvo {

template <class Arg>
class BoundHandler {
  public:
    using Call = std::function<void(Arg)>;

    template <class R>
    BoundHandler(R* receiver, void (R::*handler)(Arg))
        : _receiver(receiver),
          _handlerType(typeid(handler)),
          _call([receiver, handler](Arg arg) { (receiver->*handler)(std::forward<Arg>(arg)); }) {
        static_assert(sizeof(handler) <= sizeof(_handlerKey));
        std::memcpy(_handlerKey.data(), &handler, sizeof(handler));
    }
    // A callable identified by its receiver and a handler name chosen by the caller (lambdas have no identity).
    BoundHandler(const void* receiver, std::string_view handlerName, Call call)
        : _receiver(receiver), _handlerType(typeid(std::string)), _handlerName(handlerName), _call(std::move(call)) {}

    void operator()(Arg arg) const { _call(std::forward<Arg>(arg)); }
    bool operator==(const BoundHandler& o) const {
        return _receiver == o._receiver && _handlerType == o._handlerType && _handlerKey == o._handlerKey &&
               _handlerName == o._handlerName;
    }

  private:
    const void* _receiver;
    std::type_index _handlerType;
    std::array<unsigned char, 2 * sizeof(void*)> _handlerKey{};
    std::string _handlerName;
    Call _call;
};

}  // namespace Korvo
