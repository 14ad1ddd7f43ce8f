// The web build's HTTP client over emscripten_fetch: the browser moves each transfer on between frames.
#pragma once

#include <memory>
#include <vector>

#include "platform/net/IHttpClient.h"

namespace Engine {

// Main thread only. As on the desktop, only http and https addresses are spoken, a reply longer than the
// request's cap fails the call and the total timeout holds; the browser has no separate connect timeout (the
// total one covers it), follows redirects itself and checks TLS peers itself. Cross-origin requests need
// the server's CORS consent: the web build's back-end is its own page's origin.
class FetchHttpClient final : public IHttpClient {
  public:
    FetchHttpClient();
    ~FetchHttpClient() override;  // calls still open complete with a transport error
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    std::shared_ptr<HttpCall> Send(HttpRequest request) override;
    void Poll() override;
    std::size_t InFlight() const override { return _transfers.size(); }

    struct Transfer;

  private:
    std::vector<std::unique_ptr<Transfer>> _transfers;
};

}  // namespace Engine
