// A bus message and the observer type that receives it.
#pragma once

#include <optional>
#include <string>

#include "framework/core/BoundHandler.h"
#include "framework/core/ParamMap.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Object.h"

namespace Korvo {

struct Message {
    std::string ID;
    std::optional<ParamMap> data;
    Engine::Ref<Engine::Object> sender;  // does not keep the sender alive; may be empty
};

// Receives bus messages; equal to another observer with the same receiver and handler, so a
// freshly built observer removes the one registered earlier.
using MessageObserver = BoundHandler<const Message&>;

}  // namespace Korvo
