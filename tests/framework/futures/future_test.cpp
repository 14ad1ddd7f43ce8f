// [Future] Main-thread completion, callbacks once, registration rules per state, and the invalid-operation errors.
#include "framework/futures/Future.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/WorldFixture.h"

namespace {

using namespace Korvo;

// Receives callbacks through member handlers, so equal registrations can be built twice.
struct Recorder {
    std::vector<std::string> calls;
    void Succeeded(IFuture<int>& f) { calls.push_back("success " + std::to_string(f.value())); }
    // The error is held as an exception pointer, which has no text of its own, so it is thrown
    // again and caught to read its message. Only types derived from std::exception are turned into
    // an entry.
    void Failed(IFuture<int>& f) {
        try {
            std::rethrow_exception(f.error());
        } catch (const std::exception& e) {
            calls.push_back(std::string("error ") + e.what());
        }
    }
    // Writes the state as its number, which the expectations below use: 2 after a successful
    // assignment and 3 after a failure.
    void Completed(IFuture<int>& f) { calls.push_back("complete " + std::to_string(static_cast<int>(f.state()))); }
};

class FutureTest : public Testing::WorldFixture {
  protected:
    FutureTest() { world.CreateObject("dispatcher").AddComponent<Dispatcher>(); }
    Recorder r;
    // These callbacks hold the address of r, so registering one of them twice gives two
    // registrations with the same receiver and handler.
    FutureCallback<int> succeeded{&r, &Recorder::Succeeded};
    FutureCallback<int> failed{&r, &Recorder::Failed};
    FutureCallback<int> completed{&r, &Recorder::Completed};
};

template <class Call>
std::string InvalidOperationText(Call call) {
    // Hands back the message so that tests can compare its exact wording. Any other exception type
    // passes through and fails the test, and "no error" marks a call that did not throw.
    try {
        call();
    } catch (const InvalidOperationError& e) {
        return e.what();
    }
    return "no error";
}

TEST_F(FutureTest, AssignOnTheMainThreadRunsCallbacksOnceBeforeReturning) {
    auto future = Future<int>::Create();
    EXPECT_EQ(future->state(), FutureState::Pending);
    // The second succeeded equals the first and is not listed again, so success appears once. The
    // rest follow in registration order, and failed is dropped when the value arrives.
    future->OnSuccess(succeeded).OnSuccess(succeeded).OnComplete(completed).OnError(failed);
    future->Assign(7);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"success 7", "complete 2"}));
    EXPECT_EQ(future->value(), 7);

    // Late registrations run at once and only once; the error side never runs.
    future->OnSuccess(succeeded).OnError(failed);
    Frames(2);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"success 7", "complete 2", "success 7"}));
}

TEST_F(FutureTest, OnCompleteThenFailRunsOnceFromTheErrorList) {
    auto future = Future<int>::Create();
    future->OnComplete(completed).OnSuccess(succeeded).OnError(failed);
    future->Fail(std::runtime_error("boom"));
    // OnComplete shares the error side's order with OnError, so complete comes first because it
    // was registered first. The success callback is never run.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"complete 3", "error boom"}));
    EXPECT_EQ(future->state(), FutureState::Error);

    // On a failed future a success callback is ignored, while OnComplete runs at once. That adds
    // just one more entry, the second "complete 3".
    future->OnSuccess(succeeded);
    future->OnComplete(completed);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"complete 3", "error boom", "complete 3"}));
}

TEST_F(FutureTest, CallbacksWithTheSameReceiverAndHandlerNameAreEqual) {
    int runs = 0;
    // Each call creates a new lambda under the same name. Functions cannot be compared, so the
    // receiver and the name alone decide whether two callbacks are equal.
    auto named = [&runs](const void* receiver) {
        return FutureCallback<int>(receiver, "count", [&runs](IFuture<int>&) { ++runs; });
    };
    Recorder other;
    auto future = Future<int>::Create();
    // The second registration repeats receiver r and "count" and is dropped, while the third has
    // another receiver and stays, so runs ends at 2 and not 3.
    future->OnSuccess(named(&r)).OnSuccess(named(&r)).OnSuccess(named(&other));
    // Same receiver as the registration before it but a different handler, so both are kept.
    future->OnSuccess({&other, &Recorder::Succeeded});
    EXPECT_FALSE(FutureCallback<int>(&r, &Recorder::Succeeded) == FutureCallback<int>(&r, &Recorder::Failed));
    future->Assign(1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(other.calls, (std::vector<std::string>{"success 1"}));
}

TEST_F(FutureTest, ValueAndErrorOutsideTheirStateRaiseInvalidOperation) {
    auto pending = Future<int>::Create();
    // A pending future has neither result, so both accessors refuse rather than wait or return a
    // default.
    EXPECT_EQ(InvalidOperationText([&] { pending->value(); }), "value is not available unless state is Success.");
    EXPECT_EQ(InvalidOperationText([&] { pending->error(); }), "error is not available unless state is Error.");

    auto failed = Future<int>::Create();
    failed->Fail(std::runtime_error("x"));
    EXPECT_EQ(InvalidOperationText([&] { failed->value(); }), "value is not available unless state is Success.");

    auto done = Future<int>::Create();
    done->Assign(3);
    EXPECT_EQ(InvalidOperationText([&] { done->error(); }), "error is not available unless state is Error.");
}

TEST_F(FutureTest, SecondProducerIsRefusedAndTheFutureIsUnchanged) {
    auto done = Future<int>::Create();
    done->Assign(3);
    EXPECT_EQ(InvalidOperationText([&] { done->Assign(4); }),
              "Cannot assign a value to a future that isn't in the Pending state.");
    EXPECT_EQ(InvalidOperationText([&] { done->Fail(std::runtime_error("late")); }),
              "Cannot fail future that isn't in the Pending state.");
    // Process has to claim the future just as Assign and Fail do, so it is refused too, and the
    // value stays 3 rather than becoming 4 or 5.
    EXPECT_EQ(InvalidOperationText([&] { done->Process([] { return 5; }); }),
              "Cannot process a future that isn't in the Pending state.");
    EXPECT_EQ(done->state(), FutureState::Success);
    EXPECT_EQ(done->value(), 3);
}

// A null error, however it is spelt, is refused before the future is claimed.
TEST_F(FutureTest, FailWithoutAnErrorIsRefusedAndTheFutureStaysPending) {
    auto future = Future<int>::Create();
    EXPECT_THROW(future->Fail(std::exception_ptr{}), std::invalid_argument);
    EXPECT_THROW(future->Fail(nullptr), std::invalid_argument);
    // The check comes before the state changes, so a refused call does not use up the future's
    // single completion.
    EXPECT_EQ(future->state(), FutureState::Pending);
}

TEST_F(FutureTest, ThrowingCallbackEndsTheFlush) {
    int later = 0;
    auto future = Future<int>::Create();
    future->OnSuccess({&r, "throws", [](IFuture<int>&) { throw std::runtime_error("callback failed"); }});
    future->OnSuccess({&r, "later", [&later](IFuture<int>&) { ++later; }});
    // Callbacks run inside Assign on the main thread, so their exception comes out of Assign
    // itself.
    EXPECT_THROW(future->Assign(1), std::runtime_error);
    EXPECT_EQ(later, 0);
    // The state was set before the callbacks ran. A throwing callback costs the remaining
    // callbacks their call, but it does not turn the result into an error.
    EXPECT_EQ(future->state(), FutureState::Success);
}

}  // namespace
