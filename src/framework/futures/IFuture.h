// The consumer's view of a one-shot result: its state, its value or error, and callbacks for either.
#pragma once

#include <exception>
#include <stdexcept>

#include "framework/futures/FutureCallback.h"
#include "framework/futures/FutureState.h"

namespace Korvo {

// A member used in a state where it has no meaning; the object is unchanged.
class InvalidOperationError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

template <class T>
class IFuture {
  public:
    virtual ~IFuture() = default;

    virtual FutureState state() const = 0;
    // InvalidOperationError unless the state is Success.
    virtual const T& value() const = 0;
    // InvalidOperationError unless the state is Error.
    virtual std::exception_ptr error() const = 0;

    // Callbacks run on the main thread only, once each; registration is main-thread only. Each returns
    // this future for chaining.
    virtual IFuture& OnSuccess(const FutureCallback<T>& callback) = 0;
    virtual IFuture& OnError(const FutureCallback<T>& callback) = 0;
    virtual IFuture& OnComplete(const FutureCallback<T>& callback) = 0;
};

}  // namespace Korvo
