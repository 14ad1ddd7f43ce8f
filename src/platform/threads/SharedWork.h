// Items of one job taken in turn by the calling thread and the shared worker pool.
#pragma once

#include <cstddef>
#include <functional>

namespace Engine {

// Runs work(i) once for every i in 0..count-1 and returns when all have run. The calling thread takes
// items too, so the job finishes even while every worker is busy with something else. `work` must be
// safe to run on several threads at once for different items; it must not throw.
void RunSharedWork(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace Engine
