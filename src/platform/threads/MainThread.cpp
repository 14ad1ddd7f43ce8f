// Main-thread identity, recorded at static initialisation and on request.
#include "platform/threads/MainThread.h"

#include <atomic>

namespace Engine {
namespace {

// Static initialisation runs on the thread that starts the program.
std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};
std::atomic<MainThread::Waker> g_waker{nullptr};

}  // namespace

void MainThread::SetMainThread() { g_mainThread.store(std::this_thread::get_id()); }
bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_mainThread.load(); }
std::thread::id MainThread::Id() { return g_mainThread.load(); }

void MainThread::SetWaker(Waker waker) { g_waker.store(waker); }
void MainThread::Wake() {
    if (const Waker waker = g_waker.load()) waker();
}

}  // namespace Engine
