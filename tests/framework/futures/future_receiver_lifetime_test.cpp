// [Future] A callback whose receiving component was destroyed before the future completed never runs.
#include <gtest/gtest.h>

#include "framework/futures/Future.h"
#include "support/WorldFixture.h"

namespace {

using namespace Korvo;

struct Waiter : Engine::Component {
    int runs = 0;
    void Done(IFuture<int>&) { ++runs; }
};

class FutureReceiverLifetimeTest : public Testing::WorldFixture {
  protected:
    FutureReceiverLifetimeTest() { world.CreateObject("dispatcher").AddComponent<Dispatcher>(); }
};

TEST_F(FutureReceiverLifetimeTest, DestroyedReceiverIsSkippedWhetherListedOrLate) {
    Waiter& kept = world.CreateObject("kept").AddComponent<Waiter>();
    Waiter& gone = world.CreateObject("gone").AddComponent<Waiter>();
    auto future = Future<int>::Create();
    future->OnSuccess(FutureCallback<int>(&gone, &Waiter::Done)).OnSuccess(FutureCallback<int>(&kept, &Waiter::Done));
    world.DestroyImmediate(gone);  // destroyed now; its memory stays until the frame ends

    future->Assign(1);
    future->OnComplete(FutureCallback<int>(&gone, &Waiter::Done));  // late: would run at once
    EXPECT_EQ(gone.runs, 0);
    EXPECT_EQ(kept.runs, 1);
    Frames(2);  // frees it; nothing queued reaches it afterwards
    EXPECT_EQ(kept.runs, 1);
}

}  // namespace
