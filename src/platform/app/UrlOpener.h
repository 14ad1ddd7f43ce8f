// Handing an already checked address to the platform: the desktop's in UrlOpener.cpp, the browser's in
// UrlOpener.web.cpp (the build takes one).
#pragma once

#include <string>

namespace Engine {

// Opens url (scheme allowed, no control characters or spaces: Application::OpenURL checked it). True when
// the handler took it; false with a logged error otherwise.
bool OpenUrlWithPlatform(const std::string& url);

// The address of a page shipped in the packaged assets ("legal/terms.html"): on the desktop a file://
// address of the packaged file (empty when it is missing or the path would leave the assets), in the
// browser the same path beside the game. Application::OpenURL opens file:// addresses only inside the
// packaged assets.
std::string ShippedPageAddress(const std::string& relativePath);
// Whether `url` is such an address: one inside the packaged assets.
bool IsShippedPageAddress(const std::string& url);

}  // namespace Engine
