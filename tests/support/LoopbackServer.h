// A real HTTP server on 127.0.0.1 for client tests: routes answer from the test, every request is recorded.
#pragma once

#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/IHttpClient.h"

namespace Testing {

class LoopbackServer {
  public:
    struct Received {
        std::string method;
        std::string path;
        Engine::HttpForm form;  // the decoded form body of a POST
        std::string body;
    };
    struct Reply {
        int status = 200;
        std::string body;
        // When set, the body goes out in pieces of this many bytes, each its own write a little after the
        // last (chunked transfer), so the client receives it in parts.
        std::size_t pieceBytes = 0;
    };
    using Responder = std::function<Reply(const Received&)>;

    LoopbackServer() = default;
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Routes are added before Start. The responder runs on the server's threads.
    void Post(const std::string& path, Responder responder);
    void Get(const std::string& path, Responder responder);
    // Binds a free port and serves until destroyed; false when the server did not come up.
    bool Start();

    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    int port() const { return _port; }
    std::vector<Received> received() const;

  private:
    void Record(const Received& r);
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::vector<Received> _received;
};

// A port on 127.0.0.1 with nothing listening on it (bound once to find it free, then closed).
int ClosedLoopbackPort();

// Accepts connections on 127.0.0.1 (the kernel completes them) and never answers.
class SilentLoopbackServer {
  public:
    SilentLoopbackServer();
    ~SilentLoopbackServer();
    SilentLoopbackServer(const SilentLoopbackServer&) = delete;
    SilentLoopbackServer& operator=(const SilentLoopbackServer&) = delete;
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port); }

  private:
    int _socket = -1;
    int _port = 0;
};

}  // namespace Testing
