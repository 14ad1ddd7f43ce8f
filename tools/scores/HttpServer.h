// The score server's HTTP/1.1 front: a few Asio threads, each owning its share of the sockets, read whole
// requests (Beast's parser); a fixed pool of workers runs the handler.
//
// Slow or idle clients must not hold a worker: a connection costs a worker only once its whole request
// is in; a request must arrive within one deadline from its first byte (not per receive), an idle
// keep-alive connection is closed after a while, a connection serves a bounded number of requests, the
// connections in all and per client address are bounded, the queue of complete requests is bounded
// (503 when full), and pipelined requests are answered one after another in order. Sockets: SO_REUSEADDR
// only (a second server on a busy port fails to bind), TCP_NODELAY on every connection, a listen backlog
// of SOMAXCONN. Asio stays inside HttpServer.cpp: this header is all its users compile.
#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "HttpMessage.h"

namespace Scores {

struct HttpLimits {
    std::chrono::milliseconds requestDeadline{10000};  // from a request's first byte to its last
    std::chrono::milliseconds idleTimeout{5000};       // between requests on a kept-alive connection
    std::chrono::milliseconds writeDeadline{10000};    // for the client to take more of a reply
    std::chrono::milliseconds stopGrace{10000};        // on Stop(), for requests in flight to be answered
    int requestsPerConnection = 1000;                  // then the reply says "Connection: close"
    std::size_t maxConnections = 4096;                 // more are answered 503 and closed
    std::size_t maxConnectionsPerAddress = 256;        // from one client address; 0: no such limit
    std::size_t maxQueued = 1024;                      // complete requests waiting for a worker
    int workers = 64;                                  // many: SQLite commits the writes of all waiting workers at once
    int ioThreads = 4;                                 // event loops; each connection stays on one
    int backlog = SOMAXCONN;
    std::string trustedProxy;  // its X-Forwarded-For names the client (HttpRequest::peer); empty: none
};

class HttpServer {
  public:
    // Called on a worker thread, possibly on several at once.
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    HttpServer(Handler handler, HttpLimits limits);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds host:port (0 picks a free port) and listens; false with `error` set when that fails.
    bool Listen(const std::string& host, int port, std::string& error);
    int port() const;
    // Serves until Stop(); returns false when the event loop failed.
    bool Run();
    // From any thread (not from a signal handler): stops accepting, closes idle connections, answers the
    // requests already in (their replies say "Connection: close") within `stopGrace`, then Run() returns.
    void Stop();
    // Open connections now (for /metrics); from any thread.
    std::size_t connections() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Scores
