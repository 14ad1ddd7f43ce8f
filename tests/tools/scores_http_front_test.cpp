// [tileloop-scores] The HTTP front frames requests strictly (no request can hide inside another), reads
// Connection as a token list, answers half-closed and pipelining clients, and holds its connection limits.
// Raw sockets only, so these hold whatever library the front is built on.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/RawConnection.h"
#include "support/ScoreStoreDatabase.h"
#include "support/ScoresServerProcess.h"

namespace {

#ifdef TILELOOP_SCORES_BINARY
using namespace std::chrono_literals;
using Testing::RawConnection;

// Starts a real score server for each test and speaks to it in hand-written bytes, so the exact
// framing, timing and closing of connections can be checked. Small helpers build requests and cut
// replies apart; the fixture owns the database and the server process, and tests needing other
// limits drop the server and start it again with options. Several tests send more than one request
// in one write and read the replies in turn, which shows where the server believes each request
// ends.
constexpr char kForm[] = "Content-Type: application/x-www-form-urlencoded\r\n";
// A whole request that must never be answered when it arrives as another request's body.
constexpr char kHidden[] = "GET /game/leaderboard?gameID=g&level=1 HTTP/1.1\r\nHost: x\r\n\r\n";

// Each line in `extra` must carry its own CRLF, since Content-Length follows directly. The length
// is counted from the body: "gameID=g&playerID=" gives 18.
std::string Post(const std::string& path, const std::string& body, const std::string& extra = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + kForm + extra +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Get(const std::string& target, const std::string& extra = "", const char* version = "HTTP/1.1") {
    return "GET " + target + " " + version + "\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

// Without a CRLF, find gives npos and substr returns the whole text, so an empty reply yields an
// empty line and fails the comparison rather than throwing.
std::string StatusLine(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }
std::string Body(const std::string& reply) {
    const size_t at = reply.find("\r\n\r\n");
    return at == std::string::npos ? "" : reply.substr(at + 4);
}
// A registration's answer: a player id in double quotes.
bool IsPlayerId(const std::string& body) { return body.size() > 2 && body.front() == '"' && body.back() == '"'; }

class ScoresHttpFrontTest : public testing::Test {
  protected:
    // The server is started with port 0, and the number it really listens on is read through
    // port(). The assertions return only from Start, not from the test that calls it. Reset
    // _server before calling again, or the old process lives until the new one has started.
    void Start(std::vector<std::string> extra = {}) {
        TILELOOP_REQUIRE_STORE(_database);
        _server = std::make_unique<Testing::ScoresServerProcess>(_database.location(), 0, std::move(extra));
        ASSERT_TRUE(_server->running()) << _server->output();
    }
    void SetUp() override { Start(); }
    int port() const { return _server->port(); }

    // Declared before _server so that the process is gone before its database is torn down.
    Testing::ScoreStoreDatabase _database{Testing::ScoreStoreKind::Sqlite};
    std::unique_ptr<Testing::ScoresServerProcess> _server;
};

// Each of these is refused with its status and the connection closed: nothing after it is read as a request.
TEST_F(ScoresHttpFrontTest, AmbiguousOrMalformedFramingIsRefusedAndClosesTheConnection) {
    // 60 bytes: a reader that honoured the odd length would swallow them as a body, one that
    // ignored it would answer them as a second request.
    const std::string hidden = kHidden;
    const std::string n = std::to_string(hidden.size());
    struct Case {
        const char* what;
        std::string bytes;
        const char* status;
    };
    // Framing must not depend on the reader's choice: with lengths 0 and 60, one reading ends the
    // first request before the hidden one and the other after it. The NUL row passes its length,
    // 37, because a std::string built from a plain literal would stop at the NUL. The last row
    // sends no body at all, so its 413 has to come from the declared 9000.
    const Case cases[] = {
        {"space before the colon",
         "POST /game/add_game HTTP/1.1\r\nHost: x\r\nContent-Length : " + n + "\r\n\r\n" + hidden, "400"},
        {"Transfer-Encoding with a space before the colon",
         "POST /game/add_game HTTP/1.1\r\nHost: x\r\nTransfer-Encoding : chunked\r\n\r\n" + hidden, "400"},
        {"folded header line",
         "POST /game/add_game HTTP/1.1\r\nHost: x\r\nX-Note: a\r\n Content-Length: " + n + "\r\n\r\n" + hidden, "400"},
        {"two differing Content-Length",
         "POST /game/add_game HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nContent-Length: " + n + "\r\n\r\n" + hidden,
         "400"},
        {"Content-Length beside chunked",
         "POST /game/add_game HTTP/1.1\r\nHost: x\r\nContent-Length: " + n + "\r\nTransfer-Encoding: chunked\r\n\r\n" +
             hidden,
         "400"},
        {"a coding other than chunked",
         "POST /game/add_game HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip\r\n\r\n" + hidden, "501"},
        {"gzip then chunked",
         "POST /game/add_game HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", "501"},
        {"no Host", "GET /game/leaderboard?gameID=g&level=1 HTTP/1.1\r\n\r\n" + hidden, "400"},
        {"two Host", "GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n" + hidden, "400"},
        {"NUL in a value", std::string("GET / HTTP/1.1\r\nHost: x\r\nX-A: a\0b\r\n\r\n", 37) + hidden, "400"},
        {"space inside a name", "GET / HTTP/1.1\r\nHost: x\r\nX A: b\r\n\r\n" + hidden, "400"},
        {"bare LF line ends", "GET / HTTP/1.1\nHost: x\n\n" + hidden, "400"},
        {"unknown version", "GET / HTTP/2.0\r\nHost: x\r\n\r\n" + hidden, "505"},
        {"head over 8 KiB", "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(9000, 'a') + "\r\n\r\n", "431"},
        {"body over 8 KiB", "POST /game/add_game HTTP/1.1\r\nHost: x\r\nContent-Length: 9000\r\n\r\n", "413"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection raw(port());
        ASSERT_TRUE(raw.open());
        ASSERT_TRUE(raw.Send(c.bytes));
        const std::string reply = raw.ReadReply(3s);  // promptly: not after the request deadline
        EXPECT_EQ(StatusLine(reply).substr(0, 12), std::string("HTTP/1.1 ") + c.status) << reply;
        EXPECT_NE(reply.find("Connection: close"), std::string::npos) << reply;
        EXPECT_TRUE(raw.ClosedWithin(3s)) << "the connection stayed open";
        EXPECT_EQ(raw.ReadReply(100ms), "") << "a second request was read from the first one's bytes";
    }
}

// One connection carries the first three requests in turn, so a chunked body measured wrongly
// would spoil the reply after it.
TEST_F(ScoresHttpFrontTest, ChunkedBodiesAreReadAsTheBody) {
    RawConnection raw(port());
    ASSERT_TRUE(raw.open());
    // A form in two chunks, with a chunk extension and a trailer, then an ordinary request.
    const std::string chunked = std::string("POST /game/add_player HTTP/1.1\r\nHost: x\r\n") + kForm +
                                "Transfer-Encoding: chunked\r\n\r\n"
                                "9;note=1\r\ngameID=g&\r\n"
                                "9\r\nplayerID=\r\n"
                                "0\r\nX-Trailer: t\r\n\r\n";
    // Both go out in one write: the server has to find the GET right after the trailer's blank
    // line. Each chunk holds 9 bytes, which is the size written before it.
    ASSERT_TRUE(raw.Send(chunked + Get("/game/leaderboard?gameID=g&level=1")));
    const std::string first = raw.ReadReply();
    EXPECT_EQ(StatusLine(first), "HTTP/1.1 200 OK") << first;  // without its body: 400, gameID missing
    EXPECT_TRUE(IsPlayerId(Body(first))) << first;
    const std::string second = raw.ReadReply();
    EXPECT_EQ(StatusLine(second), "HTTP/1.1 200 OK") << second;
    EXPECT_EQ(Body(second), "{\"result\":[]}");

    // A request inside a chunk is body, never a request of its own.
    const std::string hidden = kHidden;
    char size[16];
    // Chunk sizes are hexadecimal: the hidden request's 60 bytes are announced as 3c.
    std::snprintf(size, sizeof(size), "%zx", hidden.size());
    ASSERT_TRUE(raw.Send("POST /game/add_game HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
                         std::string(size) + "\r\n" + hidden + "\r\n0\r\n\r\n"));
    const std::string third = raw.ReadReply();
    EXPECT_EQ(StatusLine(third).substr(0, 12), "HTTP/1.1 400") << third;
    EXPECT_EQ(raw.ReadReply(300ms), "") << "the chunk's request was answered";

    RawConnection broken(port());
    // zz is no hexadecimal size, so the end of the body cannot be found and the connection has to
    // close.
    ASSERT_TRUE(broken.Send("POST /game/add_game HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"));
    EXPECT_EQ(StatusLine(broken.ReadReply(3s)).substr(0, 12), "HTTP/1.1 400");
    EXPECT_TRUE(broken.ClosedWithin(3s));
}

TEST_F(ScoresHttpFrontTest, ConnectionIsReadAsATokenList) {
    struct Case {
        const char* header;  // the Connection header line, or ""
        const char* version;
        bool closes;
    };
    // HTTP/1.1 stays open unless close is among the tokens, in any letter case and on any
    // Connection line; HTTP/1.0 closes unless keep-alive is asked for.
    const Case cases[] = {
        {"Connection: close\r\n", "HTTP/1.1", true},
        {"Connection: keep-alive, close\r\n", "HTTP/1.1", true},
        {"Connection: Upgrade,  CLOSE\r\n", "HTTP/1.1", true},
        {"Connection: keep-alive\r\nConnection: close\r\n", "HTTP/1.1", true},
        {"", "HTTP/1.1", false},
        {"Connection: keep-alive\r\n", "HTTP/1.1", false},
        {"", "HTTP/1.0", true},
        {"Connection: Keep-Alive\r\n", "HTTP/1.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.header);
        RawConnection raw(port());
        ASSERT_TRUE(raw.Send(Get("/game/leaderboard?gameID=g&level=1", c.header, c.version)));
        const std::string reply = raw.ReadReply();
        EXPECT_EQ(StatusLine(reply), "HTTP/1.1 200 OK") << reply;
        EXPECT_NE(reply.find(c.closes ? "Connection: close" : "Connection: keep-alive"), std::string::npos) << reply;
        // An expected close may take 3 s; for the others 300 ms of staying open is enough, and the
        // next request then proves the connection still works.
        EXPECT_EQ(raw.ClosedWithin(c.closes ? 3s : 300ms), c.closes);
        if (!c.closes) {
            ASSERT_TRUE(raw.Send(Get("/game/leaderboard?gameID=g&level=1")));
            EXPECT_EQ(StatusLine(raw.ReadReply()), "HTTP/1.1 200 OK");
        }
    }
}

TEST_F(ScoresHttpFrontTest, AbsoluteFormTargetsAndHeadRequestsAreAnswered) {
    RawConnection raw(port());
    ASSERT_TRUE(raw.Send(Get("http://127.0.0.1/game/leaderboard?gameID=g&level=1")));
    const std::string absolute = raw.ReadReply();
    EXPECT_EQ(StatusLine(absolute), "HTTP/1.1 200 OK") << absolute;
    EXPECT_EQ(Body(absolute), "{\"result\":[]}");

    ASSERT_TRUE(raw.Send(Get("/leaderboard")));
    const std::string get = raw.ReadReply();
    ASSERT_EQ(StatusLine(get), "HTTP/1.1 200 OK") << get;
    // HEAD: the GET's head, Content-Length included, and no body (the next reply follows at once).
    ASSERT_TRUE(raw.Send("HEAD /leaderboard HTTP/1.1\r\nHost: x\r\n\r\n" + Get("/game/leaderboard?gameID=g&level=1")));
    // Tells the reader that the next reply ends at its blank line although it carries a
    // Content-Length; otherwise it would take the following reply for the body.
    raw.ExpectHeadReply();
    const std::string head = raw.ReadReply();
    EXPECT_EQ(StatusLine(head), "HTTP/1.1 200 OK") << head;
    // Compares the whole head, so a header whose value changed between the two requests would fail
    // this too.
    EXPECT_EQ(head, get.substr(0, get.find("\r\n\r\n") + 4));
    const std::string after = raw.ReadReply();
    EXPECT_EQ(StatusLine(after), "HTTP/1.1 200 OK") << "HEAD sent a body: " << after.substr(0, 80);
    EXPECT_EQ(Body(after), "{\"result\":[]}");
}

TEST_F(ScoresHttpFrontTest, AHalfClosedClientGetsEveryPipelinedAnswer) {
    RawConnection raw(port());
    const std::string add = Post("/game/add_player", "gameID=g&playerID=");
    ASSERT_TRUE(raw.Send(add + add + add));
    // Ends only the sending side: the server reads end of stream behind three complete requests
    // and still owes their replies.
    raw.ShutdownWrite();
    std::set<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        const std::string reply = raw.ReadReply();
        EXPECT_TRUE(IsPlayerId(Body(reply))) << "reply " << i << ": " << reply;
        ids.insert(Body(reply));
    }
    // Three equal requests must give three ids; a repeated one would collapse in the set.
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_TRUE(raw.ClosedWithin(3s));
}

TEST_F(ScoresHttpFrontTest, ExpectContinueInvitesTheBody) {
    RawConnection raw(port());
    const std::string body = "gameID=g&playerID=";
    // Only the head is sent, so the interim 100 has to come before any body byte; the final reply
    // follows on the same connection.
    ASSERT_TRUE(raw.Send(std::string("POST /game/add_player HTTP/1.1\r\nHost: x\r\n") + kForm +
                         "Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"));
    EXPECT_EQ(StatusLine(raw.ReadReply(3s)), "HTTP/1.1 100 Continue");
    ASSERT_TRUE(raw.Send(body));
    EXPECT_TRUE(IsPlayerId(Body(raw.ReadReply())));
}

TEST_F(ScoresHttpFrontTest, AnIdleKeptAliveConnectionIsClosed) {
    _server.reset();
    Start({"--idle-timeout", "0.5"});
    RawConnection raw(port());
    ASSERT_TRUE(raw.Send(Get("/game/leaderboard?gameID=g&level=1")));
    EXPECT_EQ(StatusLine(raw.ReadReply()), "HTTP/1.1 200 OK");
    // Half a second of idling should end it, well inside the 3 s allowed.
    EXPECT_TRUE(raw.ClosedWithin(3s));
}

// Opens connections from `from` and makes each one answer once, so the server has surely counted them.
std::vector<std::unique_ptr<RawConnection>> Served(int port, const char* from, int count) {
    // The caller must keep the vector: destroying an entry closes its connection and gives its
    // slot back.
    std::vector<std::unique_ptr<RawConnection>> open;
    for (int i = 0; i < count; ++i) {
        open.push_back(std::make_unique<RawConnection>(port, from));
        open.back()->Send(Get("/game/leaderboard?gameID=g&level=1"));
        EXPECT_EQ(StatusLine(open.back()->ReadReply()), "HTTP/1.1 200 OK") << "connection " << i << " from " << from;
    }
    return open;
}

// The connection lives only for this call, so a probe does not go on holding a slot.
std::string FirstReply(int port, const char* from) {
    RawConnection raw(port, from);
    raw.Send(Get("/game/leaderboard?gameID=g&level=1"));
    return StatusLine(raw.ReadReply());
}

// Once the server has seen a closed connection go, a new one from `from` is served.
bool ServedAgain(int port, const char* from) {
    // The server notices a close some time after it happens, so a refusal is retried for up to 3
    // s; at least one try is made.
    const auto until = std::chrono::steady_clock::now() + 3s;
    while (FirstReply(port, from) != "HTTP/1.1 200 OK")
        if (std::chrono::steady_clock::now() > until) return false;
    return true;
}

TEST_F(ScoresHttpFrontTest, TheConnectionLimitAdmitsExactlyThatMany) {
    _server.reset();
    Start({"--max-connections", "4"});
    auto open = Served(port(), "127.0.0.1", 2);
    // Not read again, but it holds two slots: 2 + 2 from two addresses fill the limit of 4, so a
    // third address is refused.
    auto others = Served(port(), "127.0.0.2", 2);
    EXPECT_EQ(FirstReply(port(), "127.0.0.3").substr(0, 12), "HTTP/1.1 503");
    open.pop_back();
    EXPECT_TRUE(ServedAgain(port(), "127.0.0.3"));
}

TEST_F(ScoresHttpFrontTest, OneAddressCannotLockOthersOut) {
    _server.reset();
    Start({"--max-connections-per-address", "3"});
    auto open = Served(port(), "127.0.0.1", 3);
    // The fourth connection from one address exceeds its 3, while another address is still let in.
    EXPECT_EQ(FirstReply(port(), "127.0.0.1").substr(0, 12), "HTTP/1.1 503");
    EXPECT_EQ(FirstReply(port(), "127.0.0.2"), "HTTP/1.1 200 OK");
    open.clear();
    EXPECT_TRUE(ServedAgain(port(), "127.0.0.1"));
}
#endif

}  // namespace
