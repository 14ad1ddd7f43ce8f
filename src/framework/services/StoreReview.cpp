// Store helpers over the app facts.
#include "framework/services/StoreReview.h"

#include "platform/app/Application.h"

namespace Korvo {

bool StoreReview::AskForReview(std::string_view reviewURL) { return Engine::Application::Current().OpenURL(reviewURL); }

int StoreReview::GetBuildNumber() { return Engine::Application::Current().versionCode(); }

}  // namespace Korvo
