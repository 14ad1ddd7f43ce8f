// The desktop's HTTP client: libcurl, loaded at the first transfer.
#include "platform/net/HttpClientFactory.h"

#include "platform/net/CurlHttpClient.h"

namespace Engine {

std::unique_ptr<IHttpClient> CreatePlatformHttpClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace Engine
