// The score server's HTTP/1.1 front: epoll event loop, deadlines and the worker pool.
#include "HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <limits>
#include <utility>

namespace Scores {
namespace {

constexpr std::uint64_t kListenKey = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kWakeKey = kListenKey - 1;
// Time a closed reply's peer gets to finish sending before the socket goes (so it reads the reply
// instead of a reset).
constexpr auto kDrainTime = std::chrono::seconds(1);
constexpr std::size_t kReadCap = kMaxHeadBytes + kMaxRequestBytes + 4;
constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";

HttpResponse Plain(int status, std::string body) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// "127.0.0.1" or "::1"; "" for an address of another family.
std::string AddressText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof(text));
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof(text));
    }
    return text;
}

}  // namespace

HttpServer::HttpServer(Handler handler, HttpLimits limits) : _handler(std::move(handler)), _limits(limits) {}

HttpServer::~HttpServer() {
    for (auto& [id, c] : _connections) close(c.fd);
    if (_listen >= 0) close(_listen);
    if (_epoll >= 0) close(_epoll);
    if (_wake >= 0) close(_wake);
}

bool HttpServer::Listen(const std::string& host, int port, std::string& error) {
    _listen = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_listen < 0) return error = std::strerror(errno), false;
    // SO_REUSEADDR lets a restart bind over connections in TIME_WAIT but never beside a live listener;
    // SO_REUSEPORT is left off so a second server on the same port fails here.
    const int one = 1;
    setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return error = "not an IPv4 address", false;
    if (bind(_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(_listen, _limits.backlog) != 0)
        return error = std::strerror(errno), false;
    socklen_t length = sizeof(address);
    getsockname(_listen, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);

    _epoll = epoll_create1(EPOLL_CLOEXEC);
    _wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (_epoll < 0 || _wake < 0) return error = std::strerror(errno), false;
    epoll_event listenEvent{EPOLLIN, {.u64 = kListenKey}};
    epoll_event wakeEvent{EPOLLIN, {.u64 = kWakeKey}};
    if (epoll_ctl(_epoll, EPOLL_CTL_ADD, _listen, &listenEvent) != 0 ||
        epoll_ctl(_epoll, EPOLL_CTL_ADD, _wake, &wakeEvent) != 0)
        return error = std::strerror(errno), false;
    return true;
}

void HttpServer::Stop() {
    _stopping = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(_wake, &one, sizeof(one));
}

bool HttpServer::Run() {
    for (int i = 0; i < _limits.workers; ++i) _workers.emplace_back([this] { WorkerLoop(); });
    bool failed = false;
    epoll_event events[128];
    auto lastSweep = Clock::now();
    while (!_stopping) {
        const int n = epoll_wait(_epoll, events, 128, 100);
        if (n < 0 && errno != EINTR) {
            failed = true;
            break;
        }
        for (int i = 0; i < n; ++i) {
            const std::uint64_t key = events[i].data.u64;
            if (key == kListenKey) {
                Accept();
                continue;
            }
            if (key == kWakeKey) {
                TakeFinished();
                continue;
            }
            const auto found = _connections.find(key);
            if (found == _connections.end() || found->second.dead) continue;
            Connection& c = found->second;
            if (events[i].events & (EPOLLERR | EPOLLHUP) && !(events[i].events & EPOLLIN)) Kill(c);
            if (!c.dead && events[i].events & EPOLLOUT) OnWritable(c);
            if (!c.dead && events[i].events & EPOLLIN) OnReadable(c);
            Watch(key, c);
        }
        if (Clock::now() - lastSweep >= std::chrono::milliseconds(100)) {
            SweepDeadlines();
            lastSweep = Clock::now();
        }
        RemoveDead();
    }
    {
        std::lock_guard lock(_jobsMutex);
        _workersStop = true;
    }
    _jobsReady.notify_all();
    for (std::thread& worker : _workers) worker.join();
    _workers.clear();
    return !failed;
}

void HttpServer::Accept() {
    for (;;) {
        sockaddr_storage address{};
        socklen_t addressLength = sizeof(address);
        const int fd = accept4(_listen, reinterpret_cast<sockaddr*>(&address), &addressLength,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;  // EAGAIN, or out of descriptors: the rest wait in the backlog
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        if (_connections.size() >= _limits.maxConnections) {
            const std::string busy = SerializeResponse(Plain(503, "too many connections"), false);
            [[maybe_unused]] const ssize_t n = send(fd, busy.data(), busy.size(), MSG_NOSIGNAL);
            close(fd);
            continue;
        }
        const std::uint64_t id = _nextId++;
        Connection& c = _connections[id];
        c.id = id;
        c.fd = fd;
        c.peer = AddressText(address);
        c.deadline = Clock::now() + _limits.idleTimeout;
        c.events = EPOLLIN;
        epoll_event event{EPOLLIN, {.u64 = id}};
        if (epoll_ctl(_epoll, EPOLL_CTL_ADD, fd, &event) != 0) Kill(c);
    }
}

void HttpServer::OnReadable(Connection& c) {
    char buffer[16 * 1024];
    for (;;) {
        if (!c.draining && c.in.size() >= kReadCap) break;
        const ssize_t n = recv(c.fd, buffer, sizeof(buffer), 0);
        if (n > 0) {
            if (!c.draining) c.in.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) {
            c.peerClosed = true;
            if (c.draining) Kill(c);
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            Kill(c);
        }
        break;
    }
    if (!c.dead && !c.draining) Advance(c);
}

void HttpServer::Advance(Connection& c) {
    if (c.dead || c.busy || c.draining || !c.out.empty()) return;
    ParsedRequest parsed = ParseRequest(c.in);
    switch (parsed.state) {
        case ParsedRequest::State::Bad:
            c.in.clear();
            Reply(c, parsed.error, false);
            return;
        case ParsedRequest::State::NeedMore:
            if (c.peerClosed) {
                Kill(c);  // nothing more will come; a partial request is dropped
                return;
            }
            if (!c.in.empty() && !c.requestStarted) {
                c.requestStarted = true;
                c.deadline = Clock::now() + _limits.requestDeadline;
            }
            if (parsed.expectsContinue && !c.continueSent) {
                c.continueSent = true;
                c.out = kContinue;
                c.sent = 0;
                OnWritable(c);
            }
            return;
        case ParsedRequest::State::Complete:
            break;
    }
    c.in.erase(0, parsed.consumed);
    c.continueSent = false;
    ++c.served;
    c.keepAliveAfter = parsed.request.keepAlive && !c.peerClosed && c.served < _limits.requestsPerConnection;
    {
        std::lock_guard lock(_jobsMutex);
        if (_jobs.size() < _limits.maxQueued) {
            parsed.request.peer = c.peer;
            c.head = parsed.request.method == "HEAD";
            _jobs.push_back({c.id, std::move(parsed.request)});
            c.busy = true;
        }
    }
    if (!c.busy) return Reply(c, Plain(503, "server busy"), false);
    _jobsReady.notify_one();
}

void HttpServer::Reply(Connection& c, const HttpResponse& response, bool keepAlive) {
    c.out = SerializeResponse(response, keepAlive);
    if (std::exchange(c.head, false)) c.out.resize(c.out.size() - response.body.size());  // GET's head
    c.sent = 0;
    c.finalReply = true;
    c.closing = !keepAlive;
    c.deadline = Clock::now() + _limits.writeDeadline;
    OnWritable(c);
}

void HttpServer::OnWritable(Connection& c) {
    while (c.sent < c.out.size()) {
        const ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n > 0) {
            c.sent += static_cast<std::size_t>(n);
            c.deadline = Clock::now() + _limits.writeDeadline;  // a large file may take long, but must move
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // EPOLLOUT resumes
        if (n < 0 && errno == EINTR) continue;
        Kill(c);
        return;
    }
    c.out.clear();
    c.sent = 0;
    if (!c.finalReply) return;  // "100 Continue": the body comes next
    c.finalReply = false;
    c.requestStarted = false;
    if (c.closing) {
        shutdown(c.fd, SHUT_WR);
        c.draining = true;
        c.in.clear();
        c.deadline = Clock::now() + kDrainTime;
        return;
    }
    c.deadline = Clock::now() + _limits.idleTimeout;
    Advance(c);  // a pipelined request may be waiting in `in`
}

void HttpServer::Watch(std::uint64_t id, Connection& c) {
    if (c.dead) return;
    std::uint32_t wanted = 0;
    if (!c.out.empty()) wanted |= EPOLLOUT;
    if (c.draining || (!c.busy && c.out.empty() && !c.peerClosed && c.in.size() < kReadCap)) wanted |= EPOLLIN;
    if (wanted == c.events) return;
    epoll_event event{wanted, {.u64 = id}};
    if (epoll_ctl(_epoll, EPOLL_CTL_MOD, c.fd, &event) != 0) Kill(c);
    c.events = wanted;
}

void HttpServer::SweepDeadlines() {
    const auto now = Clock::now();
    for (auto& [id, c] : _connections) {
        if (c.dead || c.busy || now < c.deadline) continue;
        if (c.requestStarted && c.out.empty() && !c.draining)
            Reply(c, Plain(408, "request not complete in time"), false);  // a slow client
        else
            Kill(c);  // idle, or not taking its reply
        Watch(id, c);
    }
}

void HttpServer::TakeFinished() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(_wake, &count, sizeof(count));
    std::vector<std::pair<std::uint64_t, HttpResponse>> finished;
    {
        std::lock_guard lock(_jobsMutex);
        finished.swap(_finished);
    }
    for (auto& [id, response] : finished) {
        const auto found = _connections.find(id);
        if (found == _connections.end() || found->second.dead) continue;  // the client went meanwhile
        Connection& c = found->second;
        c.busy = false;
        Reply(c, response, c.keepAliveAfter);
        Watch(id, c);
    }
}

void HttpServer::Kill(Connection& c) {
    if (c.dead) return;
    c.dead = true;
    _dead.push_back(c.id);
}

void HttpServer::RemoveDead() {
    for (const std::uint64_t id : _dead) {
        const auto found = _connections.find(id);
        if (found == _connections.end()) continue;
        epoll_ctl(_epoll, EPOLL_CTL_DEL, found->second.fd, nullptr);
        close(found->second.fd);
        _connections.erase(found);
    }
    _dead.clear();
}

void HttpServer::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_jobsMutex);
            _jobsReady.wait(lock, [this] { return _workersStop || !_jobs.empty(); });
            if (_workersStop) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        HttpResponse response;
        // HEAD is answered by the GET route: the same head, Content-Length included, without the body.
        if (job.request.method == "HEAD") job.request.method = "GET";
        try {
            response = _handler(job.request);
        } catch (const std::exception&) {
            response = Plain(500, "server error");
        }
        {
            std::lock_guard lock(_jobsMutex);
            _finished.emplace_back(job.id, std::move(response));
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(_wake, &one, sizeof(one));
    }
}

}  // namespace Scores
