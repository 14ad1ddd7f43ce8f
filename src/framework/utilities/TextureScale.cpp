// Texture resizing: the sampling of one slice of rows, and the slices shared out over the worker pool.
#include "framework/utilities/TextureScale.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/log/Log.h"
#include "platform/threads/WorkerPool.h"

namespace Korvo {
namespace {

using Engine::Color;

// Point and Bilinear both end in Scale, which fills a Job with sizes and ratios, cuts the new rows
// into slices and has pool tasks and the calling thread draw them through Slices::Work. The source
// and target pixels are locals of Scale, so the raw pointers in Job hold only until Scale has seen
// every slice done. Slices itself is shared with the tasks, because a queued one may outlive the
// call. The texture is replaced last.
Color LerpUnclamped(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

struct Job {
    const std::vector<Color>* source = nullptr;
    // Sized before any task starts and written without a lock: slices cover separate rows, so no
    // two threads write the same element.
    std::vector<Color>* target = nullptr;
    int width = 0, height = 0;  // source
    int newWidth = 0;
    // Source pixels stepped per target pixel; the two sampling modes compute them differently.
    float ratioX = 0, ratioY = 0;
    bool bilinear = false;
};

void PointRows(const Job& job, int start, int end) {
    const std::vector<Color>& src = *job.source;
    for (int y = start; y < end; ++y) {
        // Truncation picks the source row: 2 rows drawn as 4 give ratioY 0.5 and rows 0, 0, 1, 1.
        // The min keeps float rounding from stepping past the last row.
        const auto row =
            static_cast<size_t>(std::min(static_cast<int>(job.ratioY * static_cast<float>(y)), job.height - 1)) *
            static_cast<size_t>(job.width);
        const size_t out = static_cast<size_t>(y) * static_cast<size_t>(job.newWidth);
        for (int x = 0; x < job.newWidth; ++x) {
            const auto column =
                static_cast<size_t>(std::min(static_cast<int>(job.ratioX * static_cast<float>(x)), job.width - 1));
            (*job.target)[out + static_cast<size_t>(x)] = src[row + column];
        }
    }
}

// The neighbour one step up or right, held at the last pixel (a 1-pixel-wide source has no neighbour).
int Next(int index, int size) { return std::min(index + 1, size - 1); }

void BilinearRows(const Job& job, int start, int end) {
    const std::vector<Color>& src = *job.source;
    for (int y = start; y < end; ++y) {
        const float fy = static_cast<float>(y) * job.ratioY;
        // The whole part picks the lower row, the fraction the weight of the row above: ratioY
        // 0.25 at y = 3 gives 0.75, so row 0 counts a quarter and row 1 three quarters.
        const int yFloor = static_cast<int>(fy);
        const size_t row1 = static_cast<size_t>(yFloor) * static_cast<size_t>(job.width);
        const size_t row2 = static_cast<size_t>(Next(yFloor, job.height)) * static_cast<size_t>(job.width);
        const size_t out = static_cast<size_t>(y) * static_cast<size_t>(job.newWidth);
        for (int x = 0; x < job.newWidth; ++x) {
            const float fx = static_cast<float>(x) * job.ratioX;
            const int xFloor = static_cast<int>(fx);
            const size_t x1 = static_cast<size_t>(xFloor);
            const size_t x2 = static_cast<size_t>(Next(xFloor, job.width));
            const float xLerp = fx - static_cast<float>(xFloor);
            (*job.target)[out + static_cast<size_t>(x)] =
                LerpUnclamped(LerpUnclamped(src[row1 + x1], src[row1 + x2], xLerp),
                              LerpUnclamped(src[row2 + x1], src[row2 + x2], xLerp), fy - static_cast<float>(yFloor));
        }
    }
}

// Slices handed out by an atomic counter; shared with the pool tasks, which may start after the call ended.
struct Slices {
    Job job;
    int count = 0;
    int rowsPerSlice = 0;
    int rows = 0;
    // Once the slices run out this stands at count or more, so a task that starts late leaves the
    // loop without touching job, whose pointers may be dead by then.
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable allDone;
    int done = 0;  // under mutex

    // Runs slices until none is left to take.
    void Work() {
        for (int slice = next.fetch_add(1); slice < count; slice = next.fetch_add(1)) {
            // With 10 rows in 4 slices, rowsPerSlice is 2: the slices start at 0, 2, 4 and 6, and
            // the last one runs to 10.
            const int start = slice * rowsPerSlice;
            const int end = slice == count - 1 ? rows : start + rowsPerSlice;  // the last slice takes the rest
            if (job.bilinear)
                BilinearRows(job, start, end);
            else
                PointRows(job, start, end);
            // Locked only after the drawing, so slices run in parallel; the lock also makes the
            // slice's pixels visible to the caller waiting on the same mutex.
            std::lock_guard lock(mutex);
            if (++done == count) allDone.notify_all();
        }
    }
};

// hardware_concurrency may answer 0 when the count is unknown.
int ProcessorCount() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void Scale(Texture2D& tex, int newWidth, int newHeight, int threads, bool bilinear) {
    const char* kind = bilinear ? "Bilinear" : "Point";
    if (newWidth <= 0 || newHeight <= 0 || tex.width() == 0 || tex.height() == 0) {
        Engine::Log::Error(std::string("TextureScale.") + kind + ": cannot scale a " + std::to_string(tex.width()) +
                           "x" + std::to_string(tex.height()) + " texture to " + std::to_string(newWidth) + "x" +
                           std::to_string(newHeight) + "; the texture is left as it was");
        return;
    }
    const std::vector<Color> source = tex.GetPixels();
    std::vector<Color> target(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight));

    auto slices = std::make_shared<Slices>();
    Job& job = slices->job;
    job.source = &source;
    job.target = &target;
    job.width = tex.width();
    job.height = tex.height();
    job.newWidth = newWidth;
    job.bilinear = bilinear;
    if (bilinear) {
        // Based on size - 1 so that the upper neighbour exists: 2 pixels drawn as 4 are sampled at
        // 0, 0.25, 0.5 and 0.75.
        job.ratioX = static_cast<float>(tex.width() - 1) / static_cast<float>(newWidth);
        job.ratioY = static_cast<float>(tex.height() - 1) / static_cast<float>(newHeight);
    } else {
        job.ratioX = static_cast<float>(tex.width()) / static_cast<float>(newWidth);
        job.ratioY = static_cast<float>(tex.height()) / static_cast<float>(newHeight);
    }
    // The size check above guarantees newHeight is at least 1, which clamp needs; the upper bound
    // gives each slice at least one row.
    slices->count = std::clamp(threads, 1, newHeight);
    slices->rowsPerSlice = newHeight / slices->count;
    slices->rows = newHeight;

    Engine::WorkerPool& pool = Engine::WorkerPool::Shared();
    // One task fewer than slices, as the caller works too; the captured pointer keeps the counter
    // alive for late tasks.
    for (int i = 0; i + 1 < slices->count; ++i) pool.Submit([slices] { slices->Work(); });
    slices->Work();
    {
        std::unique_lock lock(slices->mutex);
        // Workers may still be drawing when the caller finds no slice left, and returning then
        // would free the pixels under them.
        slices->allDone.wait(lock, [&] { return slices->done == slices->count; });
    }
    // The size has to change first, because SetPixels throws unless the pixel count matches it.
    tex.Reinitialize(newWidth, newHeight);
    tex.SetPixels(std::move(target));
}

}  // namespace

void TextureScale::Point(Texture2D& tex, int newWidth, int newHeight) {
    Scale(tex, newWidth, newHeight, ProcessorCount(), false);
}
void TextureScale::Bilinear(Texture2D& tex, int newWidth, int newHeight) {
    Scale(tex, newWidth, newHeight, ProcessorCount(), true);
}
void TextureScale::Point(Texture2D& tex, int newWidth, int newHeight, int threads) {
    Scale(tex, newWidth, newHeight, threads, false);
}
void TextureScale::Bilinear(Texture2D& tex, int newWidth, int newHeight, int threads) {
    Scale(tex, newWidth, newHeight, threads, true);
}

}  // namespace Korvo
