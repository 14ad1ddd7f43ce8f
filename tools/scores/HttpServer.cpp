// The score server's HTTP/1.1 front on Asio: the accept loop, each connection's reads and writes, the
// deadlines and the worker pool.
#include "HttpServer.h"

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Scores {
namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using boost::system::error_code;

namespace {

// Time a closed reply's peer gets to finish sending before the socket goes (so it reads the reply
// instead of a reset).
constexpr auto kDrainTime = std::chrono::seconds(1);
constexpr auto kSweepEvery = std::chrono::milliseconds(100);
constexpr std::size_t kReadCap = kMaxHeadBytes + kMaxRequestBytes + 4;
// Refused connections kept open at once to deliver their 503; more are closed without one.
constexpr std::size_t kMaxRefusing = 256;
constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";

HttpResponse Plain(int status, std::string body) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

}  // namespace

struct HttpServer::Impl {
    struct Connection {
        explicit Connection(tcp::socket s) : socket(std::move(s)) {}
        tcp::socket socket;
        std::uint64_t id = 0;
        std::string peer;      // the client's address
        std::string in;        // received, not yet read as requests
        std::string out;       // reply being written
        std::size_t sent = 0;  // bytes of `out` written
        RequestReader reader;
        Clock::time_point deadline;
        int served = 0;
        bool counted = true;          // in the connection limits (a refused one is not)
        bool reading = false;         // a receive is pending
        bool writing = false;         // a send is pending or `out` is not all sent
        bool requestStarted = false;  // bytes of a request are in: the request deadline runs
        bool busy = false;            // its request is with a worker
        bool keepAliveAfter = true;   // for the reply the worker is making
        bool headOnly = false;        // that reply answers HEAD
        bool finalReply = false;      // `out` answers a request (not "100 Continue")
        bool closing = false;         // close once `out` is written
        bool continueSent = false;
        bool peerClosed = false;
        bool draining = false;  // reply written and our side shut: read the rest, then close
        bool dead = false;
        char buffer[16 * 1024];
    };
    using Ptr = std::shared_ptr<Connection>;
    struct Job {
        Ptr connection;
        HttpRequest request;
    };

    Impl(Handler h, HttpLimits l) : handler(std::move(h)), limits(l) {}

    Handler handler;
    HttpLimits limits;
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    asio::steady_timer sweep{io};
    asio::steady_timer retryAccept{io};
    int port = 0;
    bool stopping = false;  // on the I/O thread
    Clock::time_point stopBy;
    std::atomic<std::size_t> open{0};

    std::uint64_t nextId = 1;
    std::unordered_map<std::uint64_t, Ptr> connections;  // the ones the limits count
    std::unordered_map<std::string, std::size_t> perAddress;
    std::unordered_map<std::uint64_t, Ptr> refused;  // delivering their 503

    std::mutex jobsMutex;
    std::condition_variable jobsReady;
    std::deque<Job> jobs;
    bool workersStop = false;
    std::vector<std::thread> workers;

    void Accept();
    void Admit(tcp::socket socket);
    void Refuse(const Ptr& c);
    void Pump(const Ptr& c);
    void Advance(const Ptr& c);
    void StartRead(const Ptr& c);
    void Reply(const Ptr& c, const HttpResponse& response, bool keepAlive);
    void Write(const Ptr& c);
    void Written(const Ptr& c);
    void Close(const Ptr& c);
    void Sweep();
    void BeginStop();
    void WorkerLoop();
};

void HttpServer::Impl::Accept() {
    if (stopping) return;
    acceptor.async_accept([this](error_code error, tcp::socket socket) {
        if (stopping) return;
        if (error) {
            // Out of descriptors or the like: the rest wait in the backlog a moment.
            retryAccept.expires_after(std::chrono::milliseconds(50));
            retryAccept.async_wait([this](error_code e) {
                if (!e) Accept();
            });
            return;
        }
        Admit(std::move(socket));
        Accept();
    });
}

void HttpServer::Impl::Admit(tcp::socket socket) {
    error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    const tcp::endpoint remote = socket.remote_endpoint(ignored);
    auto c = std::make_shared<Connection>(std::move(socket));
    c->id = nextId++;
    c->peer = ignored ? std::string() : remote.address().to_string();
    const std::size_t fromPeer = perAddress.count(c->peer) ? perAddress[c->peer] : 0;
    if (connections.size() >= limits.maxConnections) {
        c->counted = false;
        return Refuse(c);
    }
    if (limits.maxConnectionsPerAddress > 0 && fromPeer >= limits.maxConnectionsPerAddress) {
        c->counted = false;
        return Refuse(c);
    }
    connections.emplace(c->id, c);
    ++perAddress[c->peer];
    open = connections.size();
    c->deadline = Clock::now() + limits.idleTimeout;
    Pump(c);
}

// A connection over a limit: 503, then closed; it never counts toward the limits.
void HttpServer::Impl::Refuse(const Ptr& c) {
    if (refused.size() >= kMaxRefusing) {
        error_code ignored;
        c->socket.close(ignored);
        return;
    }
    refused.emplace(c->id, c);
    Reply(c, Plain(503, "too many connections"), false);
}

void HttpServer::Impl::Pump(const Ptr& c) {
    if (c->dead) return;
    Advance(c);
    if (c->dead || c->reading) return;
    const bool wantBytes = c->draining || (!c->busy && !c->writing && !c->peerClosed && c->in.size() < kReadCap);
    if (wantBytes) StartRead(c);
}

void HttpServer::Impl::StartRead(const Ptr& c) {
    c->reading = true;
    c->socket.async_read_some(asio::buffer(c->buffer), [this, c](error_code error, std::size_t n) {
        c->reading = false;
        if (c->dead) return;
        if (error == asio::error::eof) {
            c->peerClosed = true;
            if (c->draining) return Close(c);
        } else if (error) {
            return Close(c);
        } else if (!c->draining) {
            c->in.append(c->buffer, n);
        }
        Pump(c);
    });
}

void HttpServer::Impl::Advance(const Ptr& c) {
    if (c->dead || c->busy || c->draining || c->writing || !c->counted) return;
    ParsedRequest parsed = c->reader.Read(c->in);
    switch (parsed.state) {
        case ParsedRequest::State::Bad:
            c->in.clear();
            return Reply(c, parsed.error, false);
        case ParsedRequest::State::NeedMore:
            if (c->peerClosed) return Close(c);  // nothing more will come; a partial request is dropped
            if (!c->in.empty() && !c->requestStarted) {
                c->requestStarted = true;
                c->deadline = Clock::now() + limits.requestDeadline;
            }
            if (parsed.expectsContinue && !c->continueSent) {
                c->continueSent = true;
                c->out = kContinue;
                c->sent = 0;
                c->finalReply = false;
                Write(c);
            }
            return;
        case ParsedRequest::State::Complete:
            break;
    }
    c->in.erase(0, parsed.consumed);
    c->continueSent = false;
    ++c->served;
    // A client that has shut its side still gets every request it sent; the last reply closes.
    const bool moreSent = !c->peerClosed || !c->in.empty();
    c->keepAliveAfter =
        parsed.request.keepAlive && moreSent && !stopping && c->served < limits.requestsPerConnection;
    c->headOnly = parsed.head;
    bool queued = false;
    {
        std::lock_guard lock(jobsMutex);
        if (jobs.size() < limits.maxQueued) {
            parsed.request.peer = c->peer;
            jobs.push_back({c, std::move(parsed.request)});
            queued = true;
        }
    }
    if (!queued) return Reply(c, Plain(503, "server busy"), false);
    c->busy = true;
    jobsReady.notify_one();
}

void HttpServer::Impl::Reply(const Ptr& c, const HttpResponse& response, bool keepAlive) {
    c->out = SerializeResponse(response, keepAlive, c->headOnly);
    c->headOnly = false;
    c->sent = 0;
    c->finalReply = true;
    c->closing = !keepAlive;
    c->deadline = Clock::now() + limits.writeDeadline;
    Write(c);
}

void HttpServer::Impl::Write(const Ptr& c) {
    c->writing = true;
    c->socket.async_write_some(asio::buffer(c->out.data() + c->sent, c->out.size() - c->sent),
                               [this, c](error_code error, std::size_t n) {
                                   if (c->dead) return;
                                   if (error) return Close(c);
                                   c->sent += n;
                                   // A large file may take long, but must move.
                                   c->deadline = Clock::now() + limits.writeDeadline;
                                   if (c->sent < c->out.size()) return Write(c);
                                   Written(c);
                               });
}

void HttpServer::Impl::Written(const Ptr& c) {
    c->writing = false;
    c->out.clear();
    c->sent = 0;
    if (!c->finalReply) return Pump(c);  // "100 Continue": the body comes next
    c->finalReply = false;
    c->requestStarted = false;
    if (c->closing) {
        error_code ignored;
        c->socket.shutdown(tcp::socket::shutdown_send, ignored);
        c->draining = true;
        c->in.clear();
        c->deadline = Clock::now() + kDrainTime;
        return Pump(c);
    }
    c->deadline = Clock::now() + limits.idleTimeout;
    Pump(c);  // a pipelined request may be waiting in `in`
}

void HttpServer::Impl::Close(const Ptr& c) {
    if (c->dead) return;
    c->dead = true;
    error_code ignored;
    c->socket.close(ignored);
    if (!c->counted) {
        refused.erase(c->id);
        return;
    }
    connections.erase(c->id);
    const auto found = perAddress.find(c->peer);
    if (found != perAddress.end() && --found->second == 0) perAddress.erase(found);
    open = connections.size();
    if (stopping && connections.empty()) io.stop();
}

void HttpServer::Impl::Sweep() {
    const auto now = Clock::now();
    std::vector<Ptr> due;
    for (const auto* all : {&connections, &refused})
        for (const auto& [id, c] : *all)
            if (!c->busy && now >= c->deadline) due.push_back(c);
    for (const Ptr& c : due) {
        if (c->requestStarted && !c->writing && !c->draining)
            Reply(c, Plain(408, "request not complete in time"), false);  // a slow client
        else
            Close(c);  // idle, or not taking its reply
    }
    if (stopping && now >= stopBy) {
        io.stop();
        return;
    }
    sweep.expires_after(kSweepEvery);
    sweep.async_wait([this](error_code error) {
        if (!error) Sweep();
    });
}

// Stops accepting; an idle connection goes now, one with a request in gets its answer first.
void HttpServer::Impl::BeginStop() {
    if (stopping) return;
    stopping = true;
    stopBy = Clock::now() + limits.stopGrace;
    error_code ignored;
    acceptor.close(ignored);
    retryAccept.cancel();
    std::vector<Ptr> idle;
    for (const auto& [id, c] : connections)
        if (!c->busy && !c->writing && c->in.empty()) idle.push_back(c);
    for (const Ptr& c : idle) Close(c);
    if (connections.empty()) io.stop();
}

void HttpServer::Impl::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(jobsMutex);
            jobsReady.wait(lock, [this] { return workersStop || !jobs.empty(); });
            if (workersStop) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        HttpResponse response;
        try {
            response = handler(job.request);
        } catch (const std::exception&) {
            response = Plain(500, "server error");
        }
        asio::post(io, [this, c = std::move(job.connection), response = std::move(response)] {
            c->busy = false;
            if (c->dead) return;  // the client went meanwhile
            Reply(c, response, c->keepAliveAfter && !stopping);
        });
    }
}

HttpServer::HttpServer(Handler handler, HttpLimits limits)
    : _impl(std::make_unique<Impl>(std::move(handler), limits)) {}

HttpServer::~HttpServer() = default;

int HttpServer::port() const { return _impl->port; }

std::size_t HttpServer::connections() const { return _impl->open; }

bool HttpServer::Listen(const std::string& host, int port, std::string& error) {
    error_code ec;
    const auto address = asio::ip::make_address_v4(host, ec);
    if (ec) return error = "not an IPv4 address", false;
    tcp::acceptor& acceptor = _impl->acceptor;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    acceptor.open(endpoint.protocol(), ec);
    // SO_REUSEADDR lets a restart bind over connections in TIME_WAIT but never beside a live listener;
    // SO_REUSEPORT is left off so a second server on the same port fails here.
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(_impl->limits.backlog, ec);
    if (ec) return error = ec.message(), false;
    _impl->port = acceptor.local_endpoint().port();
    return true;
}

bool HttpServer::Run() {
    Impl& impl = *_impl;
    for (int i = 0; i < impl.limits.workers; ++i) impl.workers.emplace_back([&impl] { impl.WorkerLoop(); });
    impl.Accept();
    impl.Sweep();
    bool failed = false;
    try {
        impl.io.run();
    } catch (const std::exception&) {
        failed = true;
    }
    {
        std::lock_guard lock(impl.jobsMutex);
        impl.workersStop = true;
    }
    impl.jobsReady.notify_all();
    for (std::thread& worker : impl.workers) worker.join();
    impl.workers.clear();
    return !failed;
}

void HttpServer::Stop() {
    asio::post(_impl->io, [impl = _impl.get()] { impl->BeginStop(); });
}

}  // namespace Scores
