// The libcurl client against real loopback servers, polled by the World's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/net/CurlHttpClient.h"
#include "platform/net/FormBody.h"
#include "platform/objects/Object.h"
#include "platform/objects/Task.h"
#include "platform/registry/Services.h"
#include "platform/world/World.h"
#include "support/LoopbackServer.h"
#include "support/RecordingHttpClient.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sends requests through CurlHttpClient to servers on the loopback address and steps a World until
// they finish, since the client makes progress when a frame polls it. The fixture installs its
// client as the http service for each test, and FramesUntilDone runs frames until a call is done
// or time is up. Later tests swap in a recording client to pin down the order of polling and tasks
// within a frame, and check the form encoding without a network.
class HttpClientTest : public ::testing::Test {
  protected:
    HttpClientTest() : _scope(WithClient(client)) {}

    // Only the http entry of the copy changes; the other services stay as they were.
    static Engine::Services WithClient(Engine::CurlHttpClient& c) {
        Engine::Services s = Engine::Services::Current();
        s.http = &c;
        return s;
    }

    // Steps frames until the call is done or `limit` of wall time has passed; returns the longest frame.
    double FramesUntilDone(const Engine::HttpCall& call, double limit = 10.0) {
        double longest = 0;
        const auto end = Clock::now() + std::chrono::duration<double>(limit);
        // Running out of time is not reported here, so callers check done() afterwards.
        while (!call.done() && Clock::now() < end) {
            const auto start = Clock::now();
            world.Step(1.0f / 60.0f);
            // Only the step is timed; the sleep after it is left out, so the result shows how long
            // a request held up a frame.
            longest = std::max(longest, std::chrono::duration<double>(Clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return longest;
    }

    Engine::CurlHttpClient client;
    Engine::World world;

  private:
    // Declared last, so it is built after `client`, whose address it hands out, and is gone before
    // `client` is destroyed.
    Engine::ServicesScope _scope;
};

TEST_F(HttpClientTest, GetAndPostReachTheServerAndCompleteOnALaterFrame) {
    Testing::LoopbackServer server;
    server.Get("/texts.json", [](const auto&) { return Testing::LoopbackServer::Reply{200, "{\"a\":1}"}; });
    server.Post("/form", [](const auto&) { return Testing::LoopbackServer::Reply{201, "\"7\""}; });
    ASSERT_TRUE(server.Start());

    auto get = client.Send(Engine::HttpRequest::Get(server.url() + "/texts.json"));
    const Engine::HttpForm form{{"b", "2"}, {"a", "x&y=z+1 %"}, {"name", "Zoë"}, {"empty", ""}};
    auto post = client.Send(Engine::HttpRequest::Post(server.url() + "/form", form));
    // Even on loopback a call cannot finish inside Send: completion needs a later step.
    EXPECT_FALSE(get->done());
    EXPECT_FALSE(post->done());
    EXPECT_EQ(client.InFlight(), 2u);

    // These frames move both calls forward, so the second wait may have little or nothing left to
    // do.
    FramesUntilDone(*get);
    FramesUntilDone(*post);
    ASSERT_TRUE(get->done() && post->done());
    EXPECT_TRUE(get->result().transportOk);
    EXPECT_EQ(get->result().status, 200);
    EXPECT_EQ(get->result().body, "{\"a\":1}");
    EXPECT_EQ(post->result().status, 201);
    EXPECT_EQ(post->result().body, "\"7\"");
    EXPECT_EQ(client.InFlight(), 0u);

    const auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    // Both requests are under way at once, so the server may receive them in either order.
    const auto& sentPost = received[0].method == "POST" ? received[0] : received[1];
    EXPECT_EQ(sentPost.form, form);  // order kept, escapes undone by the server
    // A space is sent as %20 rather than "+", and ë as its two UTF-8 bytes, C3 and AB. An empty
    // value keeps its "=".
    EXPECT_EQ(sentPost.body, "b=2&a=x%26y%3Dz%2B1%20%25&name=Zo%C3%AB&empty=");
}

TEST_F(HttpClientTest, AnErrorStatusIsAReplyNotATransportFailure) {
    Testing::LoopbackServer server;
    server.Post("/fail", [](const auto&) { return Testing::LoopbackServer::Reply{500, "oops"}; });
    ASSERT_TRUE(server.Start());
    auto call = client.Send(Engine::HttpRequest::Post(server.url() + "/fail", {}));
    FramesUntilDone(*call);
    ASSERT_TRUE(call->done());
    // transportOk says only that a reply arrived; the status has to be looked at separately.
    EXPECT_TRUE(call->result().transportOk);
    EXPECT_EQ(call->result().status, 500);
    EXPECT_EQ(call->result().body, "oops");
}

TEST_F(HttpClientTest, TransportFailuresCarryTheirReason) {
    Testing::LoopbackServer server;
    server.Get("/big", [](const auto&) { return Testing::LoopbackServer::Reply{200, std::string(5000, 'x')}; });
    ASSERT_TRUE(server.Start());
    Engine::HttpRequest big = Engine::HttpRequest::Get(server.url() + "/big");
    big.maxBodyBytes = 1000;

    // Nothing listens on this port, so the connection itself fails, whereas the second call fails
    // partway through its reply.
    auto refused = client.Send(
        Engine::HttpRequest::Get("http://127.0.0.1:" + std::to_string(Testing::ClosedLoopbackPort()) + "/"));
    auto tooLarge = client.Send(big);
    FramesUntilDone(*refused);
    FramesUntilDone(*tooLarge);
    for (const auto* call : {refused.get(), tooLarge.get()}) {
        ASSERT_TRUE(call->done());
        EXPECT_FALSE(call->result().transportOk);
        EXPECT_FALSE(call->result().transportError.empty());
        // The part of the large reply that did arrive is not handed over.
        EXPECT_TRUE(call->result().body.empty());
    }
    EXPECT_NE(tooLarge->result().transportError.find("larger than 1000 bytes"), std::string::npos);
}

TEST_F(HttpClientTest, TheReplyCapCountsEveryPieceOfTheReply) {
    // 100,000 bytes in 16 KiB pieces against a 20,000-byte cap: no piece is over the cap, their sum is.
    Testing::LoopbackServer server;
    server.Get("/pieces", [](const auto&) {
        return Testing::LoopbackServer::Reply{200, std::string(100000, 'x'), 16 * 1024};
    });
    server.Get("/fits", [](const auto&) { return Testing::LoopbackServer::Reply{200, std::string(20000, 'y'), 4096}; });
    ASSERT_TRUE(server.Start());
    Engine::HttpRequest pieces = Engine::HttpRequest::Get(server.url() + "/pieces");
    pieces.maxBodyBytes = 20000;
    Engine::HttpRequest fits = Engine::HttpRequest::Get(server.url() + "/fits");
    // Here the pieces are 4096 bytes: four of them make 16384, and the last 3616 bring the sum to
    // exactly 20000.
    fits.maxBodyBytes = 20000;
    auto tooLarge = client.Send(pieces);
    auto whole = client.Send(fits);
    FramesUntilDone(*tooLarge);
    FramesUntilDone(*whole);
    ASSERT_TRUE(tooLarge->done());
    EXPECT_FALSE(tooLarge->result().transportOk);
    EXPECT_TRUE(tooLarge->result().body.empty());
    EXPECT_NE(tooLarge->result().transportError.find("larger than 20000 bytes"), std::string::npos);
    ASSERT_TRUE(whole->done());
    EXPECT_TRUE(whole->result().succeeded());
    EXPECT_EQ(whole->result().body.size(), 20000u);  // exactly the cap is allowed
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpoken) {
    // The last two have no scheme at all. They must be refused as well, not completed to http by a
    // guess.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://x", "", "127.0.0.1:80/x"}) {
        auto call = client.Send(Engine::HttpRequest::Get(url));
        ASSERT_TRUE(call->done()) << url;  // refused at once, nothing sent
        EXPECT_FALSE(call->result().transportOk) << url;
    }
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, ASilentServerTimesOutWhileFramesKeepRunning) {
    Testing::SilentLoopbackServer silent;
    Engine::HttpRequest request = Engine::HttpRequest::Get(silent.url() + "/never");
    request.totalTimeoutSeconds = 1.0;
    const auto start = Clock::now();
    auto call = client.Send(request);
    // The default limit of 10 s is well above the request's own 1 s timeout, so it is the timeout
    // that ends the call.
    const double longestFrame = FramesUntilDone(*call);
    const double waited = std::chrono::duration<double>(Clock::now() - start).count();

    ASSERT_TRUE(call->done());
    EXPECT_FALSE(call->result().transportOk);
    // Slightly under 1.0 to allow for timer rounding, yet enough to show that the call did not
    // fail early.
    EXPECT_GE(waited, 0.9);
    EXPECT_LT(longestFrame, 0.25);  // no frame sat on the request
}

TEST_F(HttpClientTest, AnAbandonedCallIsStopped) {
    Testing::SilentLoopbackServer silent;
    auto call = client.Send(Engine::HttpRequest::Get(silent.url() + "/never"));
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(client.InFlight(), 1u);
    // The caller's handle is what keeps the request alive. Once it is dropped, the next step takes
    // the call out of flight, although the server never answered.
    call.reset();
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(client.InFlight(), 0u);
}

// Sends one request when it starts and records the frame in which its task saw the reply.
class Fetcher : public Engine::Component {
  public:
    // Stays -1 until the task gets past its wait.
    int resumedInFrame = -1;
    void Start() override { StartTask(Fetch()); }

  private:
    Engine::Task Fetch() {
        // Kept as a local of the coroutine, so the call lives across the wait; the lambda below
        // only borrows a plain pointer to it.
        const auto call = Engine::Services::Current().http->Send(Engine::HttpRequest::Get("http://127.0.0.1/x"));
        co_await Engine::Until([c = call.get()] { return c->done(); });
        resumedInFrame = world().clock().frameCount();
    }
};

TEST(HttpPollTest, TheWorldPollsTheInstalledClientBeforeTasksRun) {
    Testing::RecordingHttpClient fake;
    Engine::Services services = Engine::Services::Current();
    services.http = &fake;
    Engine::ServicesScope scope(services);
    Engine::World world;
    auto& fetcher = world.CreateObject("Fetcher").AddComponent<Fetcher>();
    world.Step(1.0f / 60.0f);  // Start sends
    ASSERT_EQ(fake.sent.size(), 1u);
    world.Step(1.0f / 60.0f);
    // The fake has no reply yet, so the task is still waiting after its second frame.
    EXPECT_EQ(fetcher.resumedInFrame, -1);

    fake.standingReply = Testing::RecordingHttpClient::Reply("{}");
    const int pollsBefore = fake.polls;
    world.Step(1.0f / 60.0f);  // polled, then the waiting task resumes in the same frame
    EXPECT_EQ(fake.polls, pollsBefore + 1);
    // If tasks ran before the poll, the task would see the reply one frame later and the numbers
    // would differ by one.
    EXPECT_EQ(fetcher.resumedInFrame, world.clock().frameCount());
    EXPECT_EQ(fake.InFlight(), 0u);
}

// Each case is checked both ways, from form to body and back, so the encoding must lose nothing:
// an empty name or value keeps its "=", and an empty form matches an empty body. Separators inside
// a value, as in "1&x=2", are escaped; otherwise they would come back as a second field.
TEST(FormBodyTest, EncodesEveryFieldAndDecodesBack) {
    struct Case {
        Engine::HttpForm form;
        const char* body;
    };
    const Case cases[] = {
        {{}, ""},
        {{{"level", "5"}, {"score", "1200"}}, "level=5&score=1200"},
        {{{"a b", "c+d"}}, "a%20b=c%2Bd"},
        {{{"k", "1&x=2"}}, "k=1%26x%3D2"},
        {{{"k", ""}, {"", "v"}}, "k=&=v"},
        {{{"ü", "\n"}}, "%C3%BC=%0A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::FormBody(c.form), c.body);
        EXPECT_EQ(Engine::ParseFormBody(c.body), c.form) << c.body;
    }
    // "+" is a space in form bodies; a broken escape stays as it stands.
    EXPECT_EQ(Engine::ParseFormBody("a=x+y&b=%zz&c=%4"), (Engine::HttpForm{{"a", "x y"}, {"b", "%zz"}, {"c", "%4"}}));
}

}  // namespace
