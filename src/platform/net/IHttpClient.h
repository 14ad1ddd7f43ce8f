// HTTP requests that a task waits for across frames: GET, and POST of a URL-encoded form.
//
//   std::shared_ptr<Engine::HttpCall> call = client.Send(Engine::HttpRequest::Get(url));
//   co_await Engine::Until([c = call.get()] { return c->done(); });
//   if (!call->result().transportOk) ...
//
// Threads: everything runs on the main thread. Send never blocks; the frame loop calls Poll once
// per frame (World::Update does, before tasks run), and a call becomes done during a Poll.
// Lifetimes: the client holds each call until it is done. A call whose last outside reference is
// dropped before it is done is abandoned: its transfer is stopped at the next Poll.
#pragma once

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Form fields in sending order; names and values are escaped by the client.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;  // http:// or https:// only; anything else fails without a transfer
    HttpForm form;    // the body of a POST as application/x-www-form-urlencoded
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30;
    std::size_t maxBodyBytes = 4u << 20;  // a longer reply body fails the call

    static HttpRequest Get(std::string url) { return {Method::Get, std::move(url), {}}; }
    static HttpRequest Post(std::string url, HttpForm form) { return {Method::Post, std::move(url), std::move(form)}; }

    // Whether `url` starts with http:// or https:// (in any case): every client refuses the rest.
    static bool SpeaksHttp(std::string_view url) {
        const auto startsWith = [url](std::string_view prefix) {
            return url.size() >= prefix.size() &&
                   std::equal(prefix.begin(), prefix.end(), url.begin(),
                              [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
        };
        return startsWith("http://") || startsWith("https://");
    }
};

struct HttpResult {
    bool transportOk = false;    // a reply arrived; false for no connection, timeouts, bad addresses
    std::string transportError;  // why not, when !transportOk
    long status = 0;             // the HTTP status of the reply (any status, 500 included, is a reply)
    std::string body;

    // A reply with a success status (2xx): an error status carries an error page, not an answer.
    bool succeeded() const { return transportOk && status >= 200 && status <= 299; }
    // Why not: the transport's error text, or "HTTP <status>".
    std::string failure() const { return transportOk ? "HTTP " + std::to_string(status) : transportError; }

    // No reply, for the reason given.
    static HttpResult TransportFailure(std::string why) {
        HttpResult r;
        r.transportError = std::move(why);
        return r;
    }
};

class HttpCall {
  public:
    bool done() const { return _done; }
    // Valid once done.
    const HttpResult& result() const { return _result; }

    // For clients: completes the call once.
    void Complete(HttpResult result) {
        _result = std::move(result);
        _done = true;
    }

  private:
    bool _done = false;
    HttpResult _result;
};

class IHttpClient {
  public:
    virtual ~IHttpClient() = default;

    // Starts the request; the call completes on a later Poll (a request refused outright, such as an
    // unsupported scheme, completes at once with a transport error).
    virtual std::shared_ptr<HttpCall> Send(HttpRequest request) = 0;
    // Moves transfers on without blocking and completes the calls whose reply has arrived.
    virtual void Poll() = 0;
    // Calls not yet done.
    virtual std::size_t InFlight() const = 0;
};

}  // namespace Engine
