// What the managers bundle holds; a manager's object is added here when the manager exists.
#include "framework/startup/ManagersBundle.h"

namespace Korvo {

// The Dispatcher is not among them: it is needed before the logo and the consent dialog, so it is
// the start-up scene's first object.
void BuildManagersBundle(Engine::Object& /*root*/) {}

}  // namespace Korvo
