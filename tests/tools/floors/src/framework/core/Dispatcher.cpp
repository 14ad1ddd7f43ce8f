// A framework ground file that reaches the popups.
#include "framework/core/Message.h"
#include "framework/popups/KorvoToast.h"
