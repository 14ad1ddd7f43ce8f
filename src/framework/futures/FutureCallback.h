// A callback that receives a finished future, identified by its receiver and handler so that
// registering the same one twice counts once.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace Korvo {

template <class T>
class IFuture;

template <class T>
class FutureCallback {
public:
    using Call = std::function<void(IFuture<T>&)>;

    template <class R>
    FutureCallback(R* receiver, void (R::*handler)(IFuture<T>&))
        : _receiver(receiver), _handlerType(typeid(handler)), _call([receiver, handler](IFuture<T>& future) {
              (receiver->*handler)(future);
          }) {
        static_assert(sizeof(handler) <= sizeof(_handlerKey));
        std::memcpy(_handlerKey.data(), &handler, sizeof(handler));
    }
    // A callable identified by a receiver and a handler name chosen by the caller (lambdas have no identity).
    FutureCallback(const void* receiver, std::string_view handlerName, Call call)
        : _receiver(receiver), _handlerType(typeid(std::string)), _handlerName(handlerName), _call(std::move(call)) {}

    void operator()(IFuture<T>& future) const { _call(future); }
    bool operator==(const FutureCallback& o) const {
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
