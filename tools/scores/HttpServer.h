// The score server's HTTP/1.1 front: one epoll thread owns every socket and reads whole requests,
// a fixed pool of workers runs the handler.
//
// Why our own front: slow or idle clients must not hold a worker. Here a connection costs a worker only
// once its whole request is in; a request must arrive within one deadline from its first byte (not per
// receive), an idle keep-alive connection is closed after a while, a connection serves a bounded number
// of requests, the queue of complete requests is bounded (503 when full), and pipelined requests are
// answered one after another in order. Sockets: SO_REUSEADDR only (a second server on a busy port fails to
// bind), TCP_NODELAY on every connection, a listen backlog of SOMAXCONN.
#pragma once

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "HttpMessage.h"

namespace Scores {

struct HttpLimits {
    std::chrono::milliseconds requestDeadline{10000};  // from a request's first byte to its last
    std::chrono::milliseconds idleTimeout{5000};       // between requests on a kept-alive connection
    std::chrono::milliseconds writeDeadline{10000};    // for the client to take more of a reply
    int requestsPerConnection = 1000;                  // then the reply says "Connection: close"
    std::size_t maxConnections = 4096;                 // more are answered 503 and closed
    std::size_t maxQueued = 1024;                      // complete requests waiting for a worker
    int workers = 64;                                  // many: SQLite commits the writes of all waiting workers at once
    int backlog = SOMAXCONN;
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
    int port() const { return _port; }
    // Serves until Stop(); returns false when the event loop failed.
    bool Run();
    // From any thread (not from a signal handler).
    void Stop();

  private:
    using Clock = std::chrono::steady_clock;
    struct Connection {
        std::uint64_t id = 0;
        int fd = -1;
        std::string peer;      // the client's address
        std::string in;        // received, not yet parsed
        std::string out;       // reply being written
        std::size_t sent = 0;  // bytes of `out` written
        Clock::time_point deadline;
        int served = 0;
        std::uint32_t events = 0;     // what epoll watches now
        bool requestStarted = false;  // bytes of a request are in: the request deadline runs
        bool busy = false;            // its request is with a worker
        bool keepAliveAfter = true;   // for the reply the worker is making
        bool finalReply = false;      // `out` answers a request (not "100 Continue")
        bool closing = false;         // close once `out` is written
        bool continueSent = false;
        bool peerClosed = false;
        bool draining = false;  // reply written and our side shut: read the rest, then close
        bool dead = false;      // closed at the end of this loop turn
        bool head = false;      // its request is a HEAD: the reply goes without its body
    };
    struct Job {
        std::uint64_t id;
        HttpRequest request;
    };

    void Accept();
    void OnReadable(Connection& c);
    void OnWritable(Connection& c);
    void Advance(Connection& c);
    void Reply(Connection& c, const HttpResponse& response, bool keepAlive);
    void Watch(std::uint64_t id, Connection& c);
    void Kill(Connection& c);
    void RemoveDead();
    void SweepDeadlines();
    void TakeFinished();
    void WorkerLoop();

    Handler _handler;
    HttpLimits _limits;
    int _listen = -1;
    int _epoll = -1;
    int _wake = -1;  // eventfd: a finished job or Stop()
    int _port = 0;
    std::atomic<bool> _stopping{false};

    std::uint64_t _nextId = 1;
    std::unordered_map<std::uint64_t, Connection> _connections;
    std::vector<std::uint64_t> _dead;  // closed at the end of the loop turn

    std::mutex _jobsMutex;
    std::condition_variable _jobsReady;
    std::deque<Job> _jobs;
    bool _workersStop = false;
    std::vector<std::pair<std::uint64_t, HttpResponse>> _finished;  // under _jobsMutex
    std::vector<std::thread> _workers;
};

}  // namespace Scores
