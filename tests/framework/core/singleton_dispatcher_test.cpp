// Singletons and the dispatcher on the main thread.
#include <gtest/gtest.h>

#include <thread>

#include "framework/core/Dispatcher.h"
#include "framework/core/KeepAcrossScenes.h"
#include "framework/core/SingletonComponent.h"
#include "platform/threads/MainThread.h"
#include "support/WorldFixture.h"

namespace {

// Checks how a singleton component picks, refuses and finds its instance, and how the dispatcher
// behaves when called on the main thread. The instance and the main-thread identity are static,
// while the components belong to each test's world. An ordinary second singleton is only refused,
// but a second dispatcher also removes itself.
class Solo : public Korvo::SingletonComponent<Solo> {};

using SingletonTest = Testing::WorldFixture;

TEST_F(SingletonTest, SecondInstanceIsRefusedAndLeftInPlace) {
    Solo& first = world.CreateObject("one").AddComponent<Solo>();
    Solo& second = world.CreateObject("two").AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), &first);
    EXPECT_TRUE(log.Contains("[SingletonComponent] Instance already set for type (anonymous namespace)::Solo"));
    // Refusal only logs; the second component stays on its object, and Instance keeps returning
    // the first.
    EXPECT_TRUE(second.IsAlive());
}

TEST_F(SingletonTest, DestroyedInstanceCountsAsNoneThenIsFoundLazily) {
    Engine::Object& one = world.CreateObject("one");
    one.AddComponent<Solo>();
    world.Destroy(one);
    Frame();
    EXPECT_FALSE(Solo::Exists());
    EXPECT_EQ(Solo::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(
        "[SingletonComponent] Returning null instance for component of type (anonymous namespace)::Solo."));
    // After a lookup that found nothing, a new component must still become the instance, so the
    // earlier null result is not final.
    world.CreateObject("late").AddComponent<Solo>();
    EXPECT_NE(Solo::Instance(), nullptr);
}

class DispatcherTest : public Testing::WorldFixture {
  protected:
    DispatcherTest() { dispatcher = &world.CreateObject("dispatcher").AddComponent<Korvo::Dispatcher>(); }
    Korvo::Dispatcher* dispatcher;
};

TEST_F(DispatcherTest, MainThreadRunsAtOnce) {
    EXPECT_TRUE(Korvo::Dispatcher::isMainThread());
    int ran = 0;
    Korvo::Dispatcher::InvokeAsync([&] { ++ran; });
    // Checked with no frame in between: on the main thread even the asynchronous call runs its
    // action before returning.
    EXPECT_EQ(ran, 1);
    Korvo::Dispatcher::Invoke([&] { ++ran; });
    EXPECT_EQ(ran, 2);
}

TEST_F(DispatcherTest, InvokeOnMainThreadPassesTheFailureBack) {
    EXPECT_THROW(Korvo::Dispatcher::Invoke([] { throw std::runtime_error("nope"); }), std::runtime_error);
}

TEST_F(DispatcherTest, SecondDispatcherDestroysOnlyItselfAndFirstKeepsWorking) {
    Engine::Object& other = world.CreateObject("other");
    auto& second = other.AddComponent<Korvo::Dispatcher>();
    // The reference empties when the component is destroyed, so it can be tested after the frame,
    // when the plain reference second may no longer be used.
    Engine::Ref<Korvo::Dispatcher> secondRef(second);
    Frame();
    EXPECT_FALSE(secondRef);
    // Only the extra component goes. Its object may carry other components and has to stay alive.
    EXPECT_TRUE(other.IsAlive());
    EXPECT_TRUE(dispatcher->IsAlive());
    EXPECT_TRUE(Korvo::Dispatcher::Exists());
}

// One main-thread identity: the engine's, known before any dispatcher and recorded again by one.
TEST_F(SingletonTest, DispatcherSharesTheEngineMainThread) {
    ASSERT_FALSE(Korvo::Dispatcher::Exists());
    ASSERT_TRUE(Engine::MainThread::IsMainThread());
    EXPECT_TRUE(Korvo::Dispatcher::isMainThread());
    int ran = 0;
    Korvo::Dispatcher::InvokeAsync([&] { ++ran; });
    Korvo::Dispatcher::Invoke([&] { ++ran; });
    EXPECT_EQ(ran, 2);

    std::thread::id creator;
    Engine::Object& holder = world.CreateObject("dispatcher");
    // Adding the dispatcher on another thread records that thread as the main one. The join makes
    // sure creator is written before it is compared.
    std::thread([&] {
        creator = std::this_thread::get_id();
        holder.AddComponent<Korvo::Dispatcher>();
    }).join();
    EXPECT_EQ(Engine::MainThread::Id(), creator);
    EXPECT_FALSE(Korvo::Dispatcher::isMainThread());
    // Hands the identity back to the test thread. It is process-wide, so without this later tests
    // would queue their actions instead of running them at once.
    Engine::MainThread::SetMainThread();
    EXPECT_TRUE(Korvo::Dispatcher::isMainThread());
}

TEST_F(SingletonTest, KeepAcrossScenesSurvivesALoad) {
    world.RegisterScene("a",
                        [](Engine::World& w) { w.CreateObject("holder").AddComponent<Korvo::KeepAcrossScenes>(); });
    world.RegisterScene("b", [](Engine::World&) {});
    world.LoadSceneNow("a");
    Frame();
    world.LoadScene("b");
    Frame();
    // Scene b creates nothing, so a holder found here can only be the object from scene a that was
    // kept through the load.
    EXPECT_NE(world.Find("holder"), nullptr);
}

}  // namespace
