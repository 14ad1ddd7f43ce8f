// The error line of the frame loop's error policy.
#include "platform/objects/Guarded.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/objects/Component.h"
#include "platform/objects/TypeName.h"

namespace Engine {

void ReportError(const char* what, const Component* where, const char* message) {
    std::string text = std::string("Exception in ") + what;
    if (where) text += " of " + TypeName(*where) + " on '" + where->name() + "'";
    text += ": ";
    text += message;
    Log::Error(text);
}

}  // namespace Engine
