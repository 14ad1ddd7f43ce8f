// The first adapter's mediation-test button.
#include "ads/tools/PellamTest.h"

#include "ads/AdvertisementManager.h"
#include "platform/app/Application.h"
#include "platform/objects/Object.h"
#include "platform/ui/Button.h"
#include "platform/world/World.h"

namespace Korvo {

// Adds its own click listener to the Button on the same object when it starts, and answers each
// click, as long as the component still exists, by asking the ad manager for the test with index
// 0.
void PellamTest::Start() {
    if (!Engine::Application::Current().isDevelopmentBuild()) world().Destroy(object());
    if (Engine::Button* button = object().GetComponent<Engine::Button>())
        button->onClick.AddListener([self = Engine::Ref<PellamTest>(this)] {
            if (PellamTest* test = self.get()) test->OnButtonClick();
        });
}

void PellamTest::OnButtonClick() { AdvertisementManager::ShowAdvertisementTest(0); }

}  // namespace Korvo
