// [PlayerPrefs][FileBackedPrefs] Sets and writes from several threads: no races, and the last write wins.
#include "platform/storage/FileBackedPrefs.h"
#include "platform/storage/PlayerPrefs.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Engine;

// Lets four threads set values and write the same store at once, then reopens the file to see what
// reached it. Each thread owns one key and counts from 0 to 49, so the final value is 49 however
// the threads interleave. The same routine serves the plain store through Save and the protected
// one through Flush.
template <typename Store, typename Write>
void HammerAndCheck(Store& store, const Write& write, const std::filesystem::path& file) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&store, &write, t] {
            for (int i = 0; i < 50; ++i) {
                store.SetInt("thread" + std::to_string(t), i);
                EXPECT_TRUE(write(store));
            }
        });
    for (std::thread& thread : threads) thread.join();
    ASSERT_TRUE(write(store));
    Store reopened(file);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(reopened.GetInt("thread" + std::to_string(t)), 49);
}

TEST(PrefsThreads, ConcurrentSavesOfTheEnginePreferenceStore) {
    TestSupport::TempDir dir;
    PlayerPrefs prefs(dir / "prefs.json");
    HammerAndCheck(
        prefs, [](PlayerPrefs& p) { return p.Save(); }, dir / "prefs.json");
}

TEST(PrefsThreads, ConcurrentProtectedFlushesShareOneKeyFile) {
    TestSupport::TempDir dir;
    FileBackedPrefs prefs(dir / "korvo.prefs");
    // Protection is switched on before the threads start, so the first flushes compete while no
    // key file exists yet.
    prefs.SetProtected(true);
    HammerAndCheck(
        prefs, [](FileBackedPrefs& p) { return p.Flush(); }, dir / "korvo.prefs");
}

}  // namespace
