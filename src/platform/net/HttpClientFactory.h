// The platform's HTTP client: libcurl's multi interface on the desktop (HttpClientFactory.cpp), the
// browser's fetch in the web build (HttpClientFactory.web.cpp); the build takes one.
#pragma once

#include <memory>

#include "platform/net/IHttpClient.h"

namespace Engine {

std::unique_ptr<IHttpClient> CreatePlatformHttpClient();

}  // namespace Engine
