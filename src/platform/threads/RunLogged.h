// Runs a queued task so that whatever it throws is logged, never let out of the pool: the desktop's
// worker threads and the browser's inline pool both run their tasks through it.
#pragma once

#include "platform/log/Log.h"

#include <exception>
#include <functional>
#include <string>

namespace Engine {

inline void RunLogged(const std::function<void()>& task) {
    try {
        task();
    } catch (const std::exception& e) {
        Log::Error(std::string("WorkerPool: task failed: ") + e.what());
    } catch (...) {
        Log::Error("WorkerPool: task failed with an unknown exception");
    }
}

}  // namespace Engine
