// [tileloop-scores] The web folder over raw HTTP: precompressed copies by Accept-Encoding, caching headers,
// ETag revalidation and HEAD.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/ScoreStoreDatabase.h"
#include "support/ScoresServerProcess.h"

namespace {

#ifdef TILELOOP_SCORES_BINARY
// Raw HTTP/1.1 text goes over a plain loopback socket to a server process, and the answer is taken
// apart by hand, so headers and body bytes are checked just as they arrive. Exchange returns
// whatever came until the connection ended, and ParseReplies cuts that into Reply values. Get
// joins the two for a single request, while the HEAD test calls them itself to pipeline three. The
// last request on a connection has to ask for its closing, or the read runs on until the socket's
// timeout.
struct Reply {
    int status = 0;
    // Looked up with operator[], an absent header reads as "", which the tests use to expect "no
    // such header"; a repeated name keeps its last value.
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

// Sends `bytes` on a fresh loopback connection and reads until the server closes it (5 s at most idle).
std::string Exchange(int port, const std::string& bytes) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string got;
    // A failed connect leaves the result empty, which parses to no replies, so the callers' count
    // checks fail.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        timeval timeout{5, 0};
        // The limit holds for each recv, not for the whole exchange: steady data may take longer
        // than 5 s.
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        // With MSG_NOSIGNAL a connection closed by the server gives an error here instead of a
        // SIGPIPE that would end the test process.
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        char buffer[4096];
        // Both an orderly close (0) and an error or timeout (-1) end the loop; what was received
        // before is still returned.
        for (ssize_t n; (n = recv(fd, buffer, sizeof(buffer), 0)) > 0;) got.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return got;
}

// The replies in `bytes`, in order; a HEAD's reply (`bodiless`) has no body whatever its Content-Length says.
std::vector<Reply> ParseReplies(const std::string& bytes, std::vector<bool> bodiless) {
    std::vector<Reply> replies;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t headEnd = bytes.find("\r\n\r\n", at);
        // Stopping here leaves `at` short of the end, so an unfinished head or stray bytes show up
        // as the extra reply added below.
        if (headEnd == std::string::npos || bytes.compare(at, 9, "HTTP/1.1 ") != 0) break;
        Reply reply;
        reply.status = std::stoi(bytes.substr(at + 9, 3));
        // Starts after the status line. The last header's line break is the one at headEnd, so
        // `line` then becomes headEnd + 2 and the loop ends.
        for (std::size_t line = bytes.find("\r\n", at) + 2; line < headEnd;) {
            const std::size_t end = bytes.find("\r\n", line);
            const std::string text = bytes.substr(line, end - line);
            std::string name = text.substr(0, text.find(':'));
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // Skips the colon and exactly one space, so headers must come as "Name: value".
            reply.headers[name] = text.substr(text.find(':') + 2);
            line = end + 2;
        }
        at = headEnd + 4;
        const bool noBody = replies.size() < bodiless.size() && bodiless[replies.size()];
        // Bodies are delimited by Content-Length alone; without that header stoul gets "" and
        // throws.
        const std::size_t length = noBody ? 0 : std::stoul(reply.headers["content-length"]);
        // substr stops at the end of the input but `at` moves by the full length: with 4 of 9
        // bytes received it lands 5 past the end, and the check below adds the extra reply.
        reply.body = bytes.substr(at, length);
        at += length;
        replies.push_back(reply);
    }
    if (at != bytes.size()) replies.push_back({});  // trailing bytes: a reply that is not one
    return replies;
}

// GoogleTest builds a new fixture for each test, so a file rewritten in one test is not seen by
// another.
class ScoresStaticFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        const std::filesystem::path site = _database.dir() / "site";
        std::filesystem::create_directories(site);
        // Each copy has its own plain text, not real compressed data, so the body alone tells
        // which file was sent.
        Write(site / "index.html", "<p>page</p>");
        Write(site / "index.html.gz", "gzip page");
        Write(site / "page.js", "let page;");
        Write(site / kWasm, "plain wasm");
        Write(site / (std::string(kWasm) + ".gz"), "gzip wasm");
        Write(site / (std::string(kWasm) + ".br"), "brotli wasm");
        _server = std::make_unique<Testing::ScoresServerProcess>(_database.location(), 0,
                                                                 std::vector<std::string>{"--web", site.string()});
        ASSERT_TRUE(_server->running()) << _server->output();
    }
    // The temporary stream is closed at the end of the statement, so the text is written out
    // before the next request.
    static void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

    // One request, the connection closed after it.
    Reply Get(const std::string& path, const std::string& extraHeaders = "", const std::string& method = "GET") {
        // `extraHeaders` is pasted in as it is: each header in it must end with its own "\r\n".
        const std::string request =
            method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "Connection: close\r\n\r\n";
        const std::vector<Reply> replies = ParseReplies(Exchange(_server->port(), request), {method == "HEAD"});
        EXPECT_EQ(replies.size(), 1u) << method << " " << path;
        // EXPECT_EQ does not stop the test, so an empty list must not reach front(); status 0 then
        // fails the caller's check.
        return replies.empty() ? Reply{} : replies.front();
    }

    static constexpr char kWasm[] = "tileloop.0123abcd4567ef89.wasm";
    Testing::ScoreStoreDatabase _database{Testing::ScoreStoreKind::Sqlite};
    // Created in SetUp once the site folder is filled; declared after _database, so it is
    // destroyed first.
    std::unique_ptr<Testing::ScoresServerProcess> _server;
};

// Brotli wins over gzip whenever both are accepted, whatever their order; q=0 rules a coding out,
// and "*" stands for those not named.
TEST_F(ScoresStaticFilesTest, TheBestAcceptedCopyIsSentWithItsEncoding) {
    const std::string wasm = std::string("/") + kWasm;
    struct Case {
        std::string path;
        const char* acceptEncoding;  // nullptr: no header
        const char* encoding;        // "": none
        const char* body;
    } const cases[] = {
        {wasm, "gzip, deflate, br", "br", "brotli wasm"},
        {wasm, "gzip", "gzip", "gzip wasm"},
        {wasm, "br;q=0, gzip;q=0.5", "gzip", "gzip wasm"},
        {wasm, "GZIP;Q=1", "gzip", "gzip wasm"},
        {wasm, "*", "br", "brotli wasm"},
        {wasm, "*;q=0, identity", "", "plain wasm"},
        {wasm, "gzip;q=0.000", "", "plain wasm"},
        {wasm, nullptr, "", "plain wasm"},
        {"/", "br, gzip", "gzip", "gzip page"},  // only a gzip copy of the page
        {"/page.js", "br, gzip", "", "let page;"},
    };
    for (const Case& c : cases) {
        const std::string header = c.acceptEncoding ? std::string("Accept-Encoding: ") + c.acceptEncoding + "\r\n" : "";
        Reply reply = Get(c.path, header);
        EXPECT_EQ(reply.status, 200) << c.path << " " << header;
        EXPECT_EQ(reply.body, c.body) << c.path << " " << header;
        EXPECT_EQ(reply.headers["content-encoding"], c.encoding) << c.path << " " << header;
        // A cache must keep the copies apart wherever there is more than one.
        EXPECT_EQ(reply.headers["vary"], c.path == "/page.js" ? "" : "Accept-Encoding") << c.path;
    }
    // The type describes the decoded file, so the .br copy is still announced as wasm.
    EXPECT_EQ(Get(wasm, "Accept-Encoding: br\r\n").headers["content-type"], "application/wasm");
}

TEST_F(ScoresStaticFilesTest, HashedNamesAreKeptForGoodAndThePageIsRevalidated) {
    // 31536000 seconds are 365 days; "no-cache" below still lets a copy be stored, but it must be
    // revalidated before use.
    EXPECT_EQ(Get(std::string("/") + kWasm).headers["cache-control"], "public, max-age=31536000, immutable");
    for (const char* path : {"/", "/index.html", "/page.js"}) EXPECT_EQ(Get(path).headers["cache-control"], "no-cache");
}

TEST_F(ScoresStaticFilesTest, AMatchingETagIsAnswered304PerEncoding) {
    const std::string wasm = std::string("/") + kWasm;
    const std::string gzipTag = Get(wasm, "Accept-Encoding: gzip\r\n").headers["etag"];
    const std::string plainTag = Get(wasm).headers["etag"];
    // The cases below paste the tag into request headers, so an empty one would make them
    // meaningless.
    ASSERT_FALSE(gzipTag.empty());
    EXPECT_NE(gzipTag, plainTag);  // each copy is its own representation
    struct Case {
        std::string headers;
        int status;
    } const cases[] = {
        {"Accept-Encoding: gzip\r\nIf-None-Match: " + gzipTag + "\r\n", 304},
        {"Accept-Encoding: gzip\r\nIf-None-Match: \"x\", W/" + gzipTag + "\r\n", 304},
        {"Accept-Encoding: gzip\r\nIf-None-Match: *\r\n", 304},
        {"Accept-Encoding: br\r\nIf-None-Match: " + gzipTag + "\r\n", 200},  // another copy now
        {"If-None-Match: " + plainTag + "\r\n", 304},
        {"If-None-Match: \"stale\"\r\n", 200},
    };
    for (const Case& c : cases) {
        Reply reply = Get(wasm, c.headers);
        EXPECT_EQ(reply.status, c.status) << c.headers;
        if (c.status == 304) {
            // Parsed as a GET's reply, a 304 needs a Content-Length of 0 here: a larger one would
            // add the extra reply and fail Get's count.
            EXPECT_EQ(reply.body, "") << c.headers;
            EXPECT_FALSE(reply.headers["etag"].empty());
            EXPECT_EQ(reply.headers["cache-control"], "public, max-age=31536000, immutable");
        }
    }
    // A changed file is a new representation.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The pause gives the file a later modification time, and its length goes from 10 to 14 bytes;
    // the running server has to notice without a restart.
    Write(_database.dir() / "site" / kWasm, "new plain wasm");
    EXPECT_EQ(Get(wasm, "If-None-Match: " + plainTag + "\r\n").status, 200);
}

// HEAD sends the GET's head, its Content-Length included, and not one byte of the body: a pipelined GET
// after it is read right where the head ends.
TEST_F(ScoresStaticFilesTest, HeadSendsTheHeadOfGetWithoutItsBody) {
    // Neither HEAD asks to close, so the connection stays open for the GET, whose "Connection:
    // close" ends Exchange's read.
    const std::string pipelined =
        "HEAD /page.js HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
        "HEAD /missing.js HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
        "GET /page.js HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // Had the first HEAD sent its 9 body bytes, they would stand where the next status line is
    // expected: parsing would stop with one reply plus the extra one, 2 instead of 3.
    const std::vector<Reply> replies = ParseReplies(Exchange(_server->port(), pipelined), {true, true, false});
    ASSERT_EQ(replies.size(), 3u);
    Reply head = replies[0];
    Reply missing = replies[1];
    Reply get = replies[2];
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.headers["content-length"], "9");
    EXPECT_EQ(head.headers["content-type"], "text/javascript; charset=utf-8");
    EXPECT_FALSE(head.headers["etag"].empty());
    EXPECT_EQ(head.headers["etag"], get.headers["etag"]);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(get.body, "let page;");
}
#endif

}  // namespace
