// An engine file under the world that includes it.
#include "platform/log/Log.h"
#include "platform/world/World.h"
