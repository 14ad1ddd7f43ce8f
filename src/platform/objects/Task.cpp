// The running task's slot, read by the awaitables while the Scheduler resumes a task.
#include "platform/objects/Task.h"

namespace Engine::detail {
namespace {

RunningTask* g_running = nullptr;

}  // namespace

RunningTaskScope::RunningTaskScope(RunningTask& task) : _outer(g_running) { g_running = &task; }
RunningTaskScope::~RunningTaskScope() { g_running = _outer; }

TaskWait& RunningWait() { return *g_running->wait; }
void SetRunningHandle(std::coroutine_handle<> handle) { *g_running->handle = handle; }
double CurrentGameTime() { return g_running->gameTime; }
double CurrentRealTime() { return g_running->realTime; }
int CurrentFrame() { return g_running->frame; }

}  // namespace Engine::detail
