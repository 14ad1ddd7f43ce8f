// Loopback servers for HTTP client tests.
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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
    // bind goes first because getsockname then overwrites address with the port really chosen in
    // place of the 0 sent in. If either call fails, the socket is closed and port keeps the
    // caller's value.
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(s);
        return -1;
    }
    port = ntohs(address.sin_port);
    return s;
}

void Send(httplib::Response& res, const LoopbackServer::Reply& reply, const char* contentType) {
    res.status = reply.status;
    // With pieceBytes at 0 the whole body is handed over at once. Any other value takes the
    // chunked path below.
    if (reply.pieceBytes == 0) {
        res.set_content(reply.body, contentType);
        return;
    }
    // The provider runs after this function has returned, so the lambda holds its own copy of the
    // body. It is called again with the offset reached so far: a 10-byte body in pieces of 4 goes
    // out as 4, 4 and 2 bytes, and the call at offset 10 ends the response.
    res.set_chunked_content_provider(
        contentType, [body = reply.body, piece = reply.pieceBytes](size_t offset, httplib::DataSink& sink) {
            if (offset >= body.size()) {
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const std::size_t bytes = std::min(piece, body.size() - offset);
            return sink.write(body.data() + offset, bytes);
        });
}

}  // namespace

LoopbackServer::~LoopbackServer() {
    // Stopping makes listen_after_bind return, which lets the join finish. The thread uses _server
    // and the recorded list, so it must end before the members go. It is not joinable when Start
    // was never called or could not bind.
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
        // Recorded before the responder runs, and with the lock already released, so a responder
        // may call received() and find its own request there.
        Record(r);
        Send(res, responder(r), "text/plain");
    });
}

void LoopbackServer::Get(const std::string& path, Responder responder) {
    _server.Get(path, [this, responder](const httplib::Request& req, httplib::Response& res) {
        const Received r{"GET", req.path, {}, {}};
        Record(r);
        Send(res, responder(r), "application/json");
    });
}

bool LoopbackServer::Start() {
    // One request per connection: a kept-alive connection would hold the server's stop for its read timeout.
    _server.set_keep_alive_max_count(1);
    _port = _server.bind_to_any_port("127.0.0.1");
    if (_port <= 0) return false;
    // listen_after_bind blocks while serving, so it gets its own thread. The port is already known
    // by then, and the loop below waits up to five seconds for the server to report that it runs.
    _thread = std::thread([this] { _server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!_server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return _server.is_running();
}

std::vector<LoopbackServer::Received> LoopbackServer::received() const {
    // The copy is made under the lock, since handlers may be appending on the server's threads.
    std::lock_guard lock(_mutex);
    return _received;
}

int ClosedLoopbackPort() {
    int port = 0;
    const int s = BindLoopback(port);
    // When binding fails there is nothing to close, and the port returned is 0.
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
