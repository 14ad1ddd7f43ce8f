// The frame loop's error policy: an exception escaping a callback is logged as an error with its
// message, and the frame goes on.
#pragma once

#include <exception>

namespace Engine {

class Component;

// Logs "Exception in <what>[ of <Type> on '<object>']: <message>".
void ReportError(const char* what, const Component* where, const char* message);

// Runs a callback under that policy; `where` names the component it ran for (nullptr for none).
template <class F>
void Guarded(const char* what, const Component* where, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        ReportError(what, where, e.what());
    } catch (...) {
        ReportError(what, where, "unknown exception");
    }
}

}  // namespace Engine
