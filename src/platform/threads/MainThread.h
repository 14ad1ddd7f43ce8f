// Which thread is the main (frame) thread, and how other threads wake it from an idle sleep.
#pragma once

#include <thread>

namespace Engine {

class MainThread {
  public:
    // Records the calling thread. Until called, the thread that started the program counts as main.
    static void SetMainThread();
    static bool IsMainThread();
    static std::thread::id Id();

    // The window driver installs how to cut the frame loop's idle sleep short (nullptr: nothing to wake).
    using Waker = void (*)();
    static void SetWaker(Waker waker);
    // Any thread: work was queued for the main thread; an idle loop runs its next frame now.
    static void Wake();
};

}  // namespace Engine
