// Handing an already checked address to the platform: the desktop's in UrlOpener.cpp, the browser's in
// UrlOpener.web.cpp (the build takes one).
#pragma once

#include <string>

namespace Engine {

// Opens url (scheme allowed, no control characters or spaces: Application::OpenURL checked it). True when
// the handler took it; false with a logged error otherwise.
bool OpenUrlWithPlatform(const std::string& url);

}  // namespace Engine
