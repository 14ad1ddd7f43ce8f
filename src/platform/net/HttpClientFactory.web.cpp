// The browser's HTTP client: emscripten_fetch over the page's XMLHttpRequest.
#include "platform/net/HttpClientFactory.h"
#include "platform/net/FetchHttpClient.h"

namespace Engine {

std::unique_ptr<IHttpClient> CreatePlatformHttpClient() { return std::make_unique<FetchHttpClient>(); }

}  // namespace Engine
