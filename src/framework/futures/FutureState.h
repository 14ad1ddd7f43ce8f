// Where a future is in its one-way life: Pending, then Processing (work queued), then Success or Error.
#pragma once

namespace Korvo {

enum class FutureState { Pending = 0, Processing = 1, Success = 2, Error = 3 };

}  // namespace Korvo
