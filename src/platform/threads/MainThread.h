// Which thread is the main (frame) thread.
#pragma once

#include <thread>

namespace Engine {

class MainThread {
  public:
    // Records the calling thread. Until called, the thread that started the program counts as main.
    static void SetMainThread();
    static bool IsMainThread();
    static std::thread::id Id();
};

}  // namespace Engine
