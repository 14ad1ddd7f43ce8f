// A bus message and the observer type that receives it.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>

#include "framework/core/ParamMap.h"
#include "platform/Handle.h"
#include "platform/Object.h"

namespace Korvo {

struct Message {
    std::string ID;
    std::optional<ParamMap> data;
    Engine::Ref<Engine::Object> sender;  // does not keep the sender alive; may be empty
};

// A callable bound to a receiver and a handler. Two observers are equal when both match, so a
// freshly built observer removes the one registered earlier.
class MessageObserver {
public:
    template <class R>
    MessageObserver(R* receiver, void (R::*handler)(const Message&))
        : _receiver(receiver), _handlerType(typeid(handler)), _call([receiver, handler](const Message& m) {
              (receiver->*handler)(m);
          }) {
        static_assert(sizeof(handler) <= sizeof(_handlerKey));
        std::memcpy(_handlerKey.data(), &handler, sizeof(handler));
    }
    // A callable identified by receiver and a handler name chosen by the caller.
    MessageObserver(const void* receiver, std::string_view handlerName, std::function<void(const Message&)> call)
        : _receiver(receiver), _handlerType(typeid(std::string)), _handlerName(handlerName), _call(std::move(call)) {}

    void operator()(const Message& message) const { _call(message); }
    bool operator==(const MessageObserver& o) const {
        return _receiver == o._receiver && _handlerType == o._handlerType && _handlerKey == o._handlerKey &&
               _handlerName == o._handlerName;
    }

private:
    const void* _receiver;
    std::type_index _handlerType;
    std::array<unsigned char, 2 * sizeof(void*)> _handlerKey{};
    std::string _handlerName;
    std::function<void(const Message&)> _call;
};

}  // namespace Korvo
