// [TextureScale] Rows split over threads give the same pixels as one thread, also when called from a worker.
#include <gtest/gtest.h>

#include <future>
#include <random>

#include "framework/utilities/TextureScale.h"
#include "platform/threads/WorkerPool.h"

namespace {

using Korvo::Texture2D;
using Korvo::TextureScale;

// The seed is fixed, so a failing comparison can be repeated with the same pixels. The braces make
// the three draws run left to right, which keeps red, green and blue in a set order; alpha stays
// 1.
Texture2D Noise(int width, int height) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> unit(0, 1);
    Texture2D t(width, height);
    std::vector<Engine::Color> pixels(static_cast<size_t>(width * height));
    for (auto& p : pixels) p = {unit(random), unit(random), unit(random), 1};
    t.SetPixels(std::move(pixels));
    return t;
}

// Both wrappers share one signature, so the test can pick the filter through a single function
// pointer.
void ScaleBilinear(Texture2D& t, int w, int h, int threads) { TextureScale::Bilinear(t, w, h, threads); }
void ScalePoint(Texture2D& t, int w, int h, int threads) { TextureScale::Point(t, w, h, threads); }

TEST(TextureScaleThreadsTest, SeveralThreadsGiveTheSamePixelsAsOne) {
    for (const bool bilinear : {true, false}) {
        // From 37x23, the first size grows both sides, the second shrinks both and has fewer rows
        // (3) than the 4 threads, and the third shrinks the width while the height grows.
        for (const auto& [w, h] : {std::pair{64, 50}, std::pair{17, 3}, std::pair{9, 40}}) {
            Texture2D one = Noise(37, 23);
            Texture2D many = one;
            Texture2D more = one;
            void (*scale)(Texture2D&, int, int, int) = bilinear ? &ScaleBilinear : &ScalePoint;
            scale(one, w, h, 1);
            scale(many, w, h, 4);
            scale(more, w, h, 64);  // more threads than rows: one slice per row
            EXPECT_EQ(one.GetPixels(), many.GetPixels()) << bilinear << " " << w << "x" << h;
            EXPECT_EQ(one.GetPixels(), more.GetPixels()) << bilinear << " " << w << "x" << h;
        }
    }
}

TEST(TextureScaleThreadsTest, ScalingFromEveryWorkerAtOnceFinishes) {
    Engine::WorkerPool& pool = Engine::WorkerPool::Shared();
    const Texture2D source = Noise(20, 20);
    Texture2D expected = source;
    TextureScale::Bilinear(expected, 40, 30, 1);
    std::vector<std::future<bool>> results;
    // Twice as many tasks as threads, so scaling calls can occupy the whole pool with more queued
    // behind them. A call that merely waited for queued slices would then never return.
    for (size_t i = 0; i < pool.ThreadCount() * 2; ++i) {
        auto promise = std::make_shared<std::promise<bool>>();
        results.push_back(promise->get_future());
        // The source is copied into each task, but expected is only referenced. That holds because
        // the loop below waits for every result, and each task compares before it sets its result.
        pool.Submit([promise, source, &expected] {
            Texture2D t = source;
            TextureScale::Bilinear(t, 40, 30, 8);  // every worker busy here: the caller takes the slices itself
            promise->set_value(t.GetPixels() == expected.GetPixels());
        });
    }
    // A deadlock shows here as a test that hangs, not as a failed check.
    for (auto& result : results) EXPECT_TRUE(result.get());
}

}  // namespace
