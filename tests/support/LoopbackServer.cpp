// Loopback servers for HTTP client tests.
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "platform/net/FormBody.h"

namespace Testing {
namespace {

// A socket bound to 127.0.0.1 on a port the kernel picks; -1 on failure.
int BindLoopback(int& port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(s);
        return -1;
    }
    port = ntohs(address.sin_port);
    return s;
}

}  // namespace

LoopbackServer::~LoopbackServer() {
    _server.stop();
    if (_thread.joinable()) _thread.join();
}

void LoopbackServer::Record(const Received& r) {
    std::lock_guard lock(_mutex);
    _received.push_back(r);
}

void LoopbackServer::Post(const std::string& path, Responder responder) {
    _server.Post(path, [this, responder](const httplib::Request& req, httplib::Response& res) {
        const Received r{"POST", req.path, Engine::ParseFormBody(req.body), req.body};
        Record(r);
        const Reply reply = responder(r);
        res.status = reply.status;
        res.set_content(reply.body, "text/plain");
    });
}

void LoopbackServer::Get(const std::string& path, Responder responder) {
    _server.Get(path, [this, responder](const httplib::Request& req, httplib::Response& res) {
        const Received r{"GET", req.path, {}, {}};
        Record(r);
        const Reply reply = responder(r);
        res.status = reply.status;
        res.set_content(reply.body, "application/json");
    });
}

bool LoopbackServer::Start() {
    // One request per connection: a kept-alive connection would hold the server's stop for its read timeout.
    _server.set_keep_alive_max_count(1);
    _port = _server.bind_to_any_port("127.0.0.1");
    if (_port <= 0) return false;
    _thread = std::thread([this] { _server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!_server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return _server.is_running();
}

std::vector<LoopbackServer::Received> LoopbackServer::received() const {
    std::lock_guard lock(_mutex);
    return _received;
}

int ClosedLoopbackPort() {
    int port = 0;
    const int s = BindLoopback(port);
    if (s >= 0) ::close(s);
    return port;
}

SilentLoopbackServer::SilentLoopbackServer() {
    _socket = BindLoopback(_port);
    if (_socket >= 0) ::listen(_socket, 16);
}

SilentLoopbackServer::~SilentLoopbackServer() {
    if (_socket >= 0) ::close(_socket);
}

}  // namespace Testing
