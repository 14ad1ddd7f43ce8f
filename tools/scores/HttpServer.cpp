// The score server's HTTP/1.1 front on Asio: the accept loop, each connection's reads and writes, the
// deadlines and the worker pool.
#include "HttpServer.h"

#include <algorithm>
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
    // One I/O thread: its own event loop and the connections it owns, touched only on that thread.
    struct Connection;
    struct Loop {
        asio::io_context io{1};
        asio::steady_timer sweep{io};
        std::unordered_map<std::uint64_t, std::shared_ptr<Connection>> connections;  // the ones the limits count
        std::unordered_map<std::uint64_t, std::shared_ptr<Connection>> refused;      // delivering their 503
        bool stopping = false;
        Clock::time_point stopBy;
    };
    struct Connection {
        Connection(Loop& l, tcp::socket s) : loop(l), socket(std::move(s)) {}
        Loop& loop;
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

    Impl(Handler h, HttpLimits l) : handler(std::move(h)), limits(std::move(l)) {}

    Handler handler;
    HttpLimits limits;
    std::vector<std::unique_ptr<Loop>> loops = MakeLoops(limits.ioThreads);
    // On the first loop's thread: accepting and handing each connection to a loop in turn.
    tcp::acceptor acceptor{loops.front()->io};
    asio::steady_timer retryAccept{loops.front()->io};
    std::size_t nextLoop = 0;
    std::uint64_t nextId = 1;
    int port = 0;

    std::mutex countsMutex;  // the limits' counts, changed by every loop
    std::size_t counted = 0;
    std::unordered_map<std::string, std::size_t> perAddress;
    std::size_t refusing = 0;
    std::atomic<std::size_t> open{0};

    std::mutex jobsMutex;
    std::condition_variable jobsReady;
    std::deque<Job> jobs;
    bool workersStop = false;
    std::vector<std::thread> workers;

    static std::vector<std::unique_ptr<Loop>> MakeLoops(int count) {
        std::vector<std::unique_ptr<Loop>> made;
        for (int i = 0; i < std::max(1, count); ++i) made.push_back(std::make_unique<Loop>());
        return made;
    }
    void Accept();
    void Admit(Loop& loop, tcp::socket socket);
    void Refuse(const Ptr& c);
    void Pump(const Ptr& c);
    void Advance(const Ptr& c);
    void StartRead(const Ptr& c);
    void Reply(const Ptr& c, const HttpResponse& response, bool keepAlive);
    void Write(const Ptr& c);
    void Written(const Ptr& c);
    void Close(const Ptr& c);
    void Sweep(Loop& loop);
    void BeginStop(Loop& loop);
    void WorkerLoop();
};

void HttpServer::Impl::Accept() {
    if (loops.front()->stopping) return;
    Loop& target = *loops[nextLoop];
    nextLoop = (nextLoop + 1) % loops.size();
    acceptor.async_accept(target.io, [this, &target](error_code error, tcp::socket socket) {
        if (loops.front()->stopping) return;
        if (error) {
            // Out of descriptors or the like: the rest wait in the backlog a moment.
            retryAccept.expires_after(std::chrono::milliseconds(50));
            retryAccept.async_wait([this](error_code e) {
                if (!e) Accept();
            });
            return;
        }
        Admit(target, std::move(socket));
        Accept();
    });
}

// On the accepting thread: counts the connection against the limits, then hands it to its loop.
void HttpServer::Impl::Admit(Loop& loop, tcp::socket socket) {
    error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    const tcp::endpoint remote = socket.remote_endpoint(ignored);
    auto c = std::make_shared<Connection>(loop, std::move(socket));
    c->id = nextId++;
    c->peer = ignored ? std::string() : remote.address().to_string();
    {
        std::lock_guard lock(countsMutex);
        const auto fromPeer = perAddress.find(c->peer);
        const bool full =
            counted >= limits.maxConnections || (limits.maxConnectionsPerAddress > 0 && fromPeer != perAddress.end() &&
                                                 fromPeer->second >= limits.maxConnectionsPerAddress);
        if (full) {
            c->counted = false;
            if (refusing >= kMaxRefusing) return;  // closed without a word
            ++refusing;
        } else {
            ++counted;
            ++perAddress[c->peer];
            open = counted;
        }
    }
    asio::post(loop.io, [this, c] {
        Loop& l = c->loop;
        if (!c->counted) {
            l.refused.emplace(c->id, c);
            return Refuse(c);
        }
        l.connections.emplace(c->id, c);
        c->deadline = Clock::now() + limits.idleTimeout;
        if (l.stopping) return Close(c);
        Pump(c);
    });
}

// A connection over a limit: 503, then closed; it never counts toward the limits.
void HttpServer::Impl::Refuse(const Ptr& c) { Reply(c, Plain(503, "too many connections"), false); }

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
        parsed.request.keepAlive && moreSent && !c->loop.stopping && c->served < limits.requestsPerConnection;
    c->headOnly = parsed.head;
    bool queued = false;
    {
        std::lock_guard lock(jobsMutex);
        if (jobs.size() < limits.maxQueued) {
            parsed.request.peer = ClientAddress(parsed.request, c->peer, limits.trustedProxy);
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
    Loop& loop = c->loop;
    {
        std::lock_guard lock(countsMutex);
        if (!c->counted) {
            --refusing;
        } else {
            --counted;
            const auto found = perAddress.find(c->peer);
            if (found != perAddress.end() && --found->second == 0) perAddress.erase(found);
            open = counted;
        }
    }
    (c->counted ? loop.connections : loop.refused).erase(c->id);
    if (loop.stopping && loop.connections.empty()) loop.io.stop();
}

void HttpServer::Impl::Sweep(Loop& loop) {
    const auto now = Clock::now();
    std::vector<Ptr> due;
    for (const auto* all : {&loop.connections, &loop.refused})
        for (const auto& [id, c] : *all)
            if (!c->busy && now >= c->deadline) due.push_back(c);
    for (const Ptr& c : due) {
        if (c->requestStarted && !c->writing && !c->draining)
            Reply(c, Plain(408, "request not complete in time"), false);  // a slow client
        else
            Close(c);  // idle, or not taking its reply
    }
    if (loop.stopping && now >= loop.stopBy) {
        loop.io.stop();
        return;
    }
    loop.sweep.expires_after(kSweepEvery);
    loop.sweep.async_wait([this, &loop](error_code error) {
        if (!error) Sweep(loop);
    });
}

// Stops accepting; an idle connection goes now, one with a request in gets its answer first.
void HttpServer::Impl::BeginStop(Loop& loop) {
    if (loop.stopping) return;
    loop.stopping = true;
    loop.stopBy = Clock::now() + limits.stopGrace;
    if (&loop == loops.front().get()) {
        error_code ignored;
        acceptor.close(ignored);
        retryAccept.cancel();
    }
    std::vector<Ptr> idle;
    for (const auto& [id, c] : loop.connections)
        if (!c->busy && !c->writing && c->in.empty()) idle.push_back(c);
    for (const Ptr& c : idle) Close(c);
    if (loop.connections.empty()) loop.io.stop();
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
        // HEAD is answered by the GET route: the same head, Content-Length included, without the body.
        if (job.request.method == "HEAD") job.request.method = "GET";
        try {
            response = handler(job.request);
        } catch (...) {  // whatever a route throws, the client gets an answer and the server goes on
            response = Plain(500, "server error");
        }
        Loop& loop = job.connection->loop;
        asio::post(loop.io, [this, c = std::move(job.connection), response = std::move(response)] {
            c->busy = false;
            if (c->dead) return;  // the client went meanwhile
            Reply(c, response, c->keepAliveAfter && !c->loop.stopping);
        });
    }
}

HttpServer::HttpServer(Handler handler, HttpLimits limits)
    : _impl(std::make_unique<Impl>(std::move(handler), std::move(limits))) {}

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
    std::atomic<bool> failed{false};
    auto run = [&impl, &failed](Impl::Loop& loop) {
        impl.Sweep(loop);
        try {
            loop.io.run();
        } catch (const std::exception&) {
            failed = true;
        }
    };
    impl.Accept();
    std::vector<std::thread> others;
    for (std::size_t i = 1; i < impl.loops.size(); ++i) others.emplace_back(run, std::ref(*impl.loops[i]));
    run(*impl.loops.front());
    for (std::thread& t : others) t.join();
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
    for (auto& loop : _impl->loops) asio::post(loop->io, [impl = _impl.get(), l = loop.get()] { impl->BeginStop(*l); });
}

}  // namespace Scores
