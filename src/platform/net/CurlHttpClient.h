// The HTTP client over libcurl's multi interface: every transfer moves on in Poll, none blocks a frame.
#pragma once

#include <memory>
#include <vector>

#include "platform/net/IHttpClient.h"

namespace Engine {

struct CurlLibrary;

// libcurl is loaded on the first Send, not before. Main thread only. TLS peers are always verified (certificate and
// host name); only http and https are spoken, redirects of a GET are followed up to five times (http and https only), a
// POST is never redirected. Signals are never used (CURLOPT_NOSIGNAL), so timeouts are safe in any thread.
class CurlHttpClient final : public IHttpClient {
  public:
    CurlHttpClient();
    ~CurlHttpClient() override;  // calls still open complete with a transport error
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<HttpCall> Send(HttpRequest request) override;
    void Poll() override;
    std::size_t InFlight() const override { return _transfers.size(); }

  private:
    struct Transfer;
    bool Start();  // loads libcurl and makes the multi handle; false (for good) when it cannot
    void Finish(Transfer& transfer, HttpResult result);

    const CurlLibrary* _curl = nullptr;
    void* _multi = nullptr;  // CURLM*, kept out of the header
    bool _failed = false;
    std::vector<std::unique_ptr<Transfer>> _transfers;
};

}  // namespace Engine
