// A callback that receives a finished future, identified by its receiver and handler so that
// registering the same one twice counts once.
#pragma once

#include "framework/core/BoundHandler.h"

namespace Korvo {

template <class T>
class IFuture;

template <class T>
using FutureCallback = BoundHandler<IFuture<T>&>;

}  // namespace Korvo
