// A raw loopback TCP connection for the score server's tests: byte-level control (framing, half-close,
// the source address) that an HTTP client library does not give, so the tests hold whatever library the
// server's front is built on.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>

namespace Testing {

class RawConnection {
  public:
    // `from` binds the client's end first (any 127.x.y.z is a loopback address on Linux).
    explicit RawConnection(int port, const char* from = nullptr) {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        if (from) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            inet_pton(AF_INET, from, &local.sin_addr);
            if (bind(_fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) Drop();
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (_fd >= 0 && connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) Drop();
    }
    ~RawConnection() { Drop(); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool open() const { return _fd >= 0; }
    bool Send(const std::string& bytes) {
        return _fd >= 0 && send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Our side is done sending; the server may still answer.
    void ShutdownWrite() {
        if (_fd >= 0) shutdown(_fd, SHUT_WR);
    }
    // Reads until the peer closes, `until` appears `times` times, or `quiet` passes without a byte.
    std::string Read(const std::string& until = "", int times = 1,
                     std::chrono::milliseconds quiet = std::chrono::seconds(5)) {
        std::string got;
        char buffer[4096];
        for (;;) {
            if (!until.empty()) {
                int seen = 0;
                for (size_t at = got.find(until); at != std::string::npos; at = got.find(until, at + 1)) ++seen;
                if (seen >= times) return got;
            }
            if (!Wait(quiet)) return got;
            const ssize_t n = recv(_fd, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                _peerClosed = true;
                return got;
            }
            got.append(buffer, static_cast<size_t>(n));
        }
    }
    // One whole reply (head and Content-Length body); empty when none came within `quiet`.
    std::string ReadReply(std::chrono::milliseconds quiet = std::chrono::seconds(5)) {
        const bool head = std::exchange(_headReply, false);
        std::string got = std::exchange(_pending, {});
        char buffer[4096];
        for (;;) {
            const size_t headEnd = got.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                size_t length = 0;
                const size_t at = Lower(got.substr(0, headEnd)).find("\r\ncontent-length:");
                if (at != std::string::npos) length = std::stoul(got.substr(at + 17));
                const size_t total = headEnd + 4 + (head ? 0 : length);
                if (got.size() >= total) {
                    _pending = got.substr(total);
                    return got.substr(0, total);
                }
            }
            if (!Wait(quiet)) return {};
            const ssize_t n = recv(_fd, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                _peerClosed = true;
                return {};
            }
            got.append(buffer, static_cast<size_t>(n));
        }
    }
    // True when the server closes its end within `within` (bytes that come first are kept for ReadReply).
    bool ClosedWithin(std::chrono::milliseconds within) {
        if (_peerClosed) return true;
        const auto deadline = std::chrono::steady_clock::now() + within;
        char buffer[4096];
        while (std::chrono::steady_clock::now() < deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (!Wait(left)) return false;
            const ssize_t n = recv(_fd, buffer, sizeof(buffer), 0);
            if (n <= 0) return _peerClosed = true;
            _pending.append(buffer, static_cast<size_t>(n));
        }
        return false;
    }
    // The next reply is to a HEAD request: its Content-Length describes a body that is not sent.
    void ExpectHeadReply() { _headReply = true; }

  private:
    bool Wait(std::chrono::milliseconds quiet) {
        pollfd p{_fd, POLLIN, 0};
        return _fd >= 0 && poll(&p, 1, static_cast<int>(quiet.count())) > 0;
    }
    static std::string Lower(std::string text) {
        for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return text;
    }
    void Drop() {
        if (_fd >= 0) close(_fd);
        _fd = -1;
    }

    int _fd = -1;
    bool _peerClosed = false;
    bool _headReply = false;
    std::string _pending;  // bytes received after the last whole reply
};

}  // namespace Testing
