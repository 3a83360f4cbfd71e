// Web GET against servers the test starts on the loopback interface: text
// arrives on the main thread, every failure gives empty text without holding
// the caller up, shutdown cancels, and path segments are escaped.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include <httplib.h>

#include "platform/device/url.h"
#include "platform/device/web.h"
#include "tests/platform/platform_fixture.h"

namespace glb::test {
namespace {

using namespace std::chrono_literals;

// A listening socket on 127.0.0.1 that never accepts, so it never answers:
// connects succeed (the kernel queues them) and reads wait forever.
class SilentListener {
public:
    // Port 0 lets the kernel choose a free port, which getsockname then reads back, so tests
    // running side by side do not compete for a fixed number.
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentListener() { close(); }
    // May be called more than once: a test closes the socket early and the destructor closes it
    // again. Setting fd_ to -1 keeps the second call from closing a descriptor that has since been
    // given to something else.
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// An HTTP server on its own thread, ready for requests as soon as the constructor returns. Tests
// declare it before their client, so the client is destroyed first and the server is still there
// while it winds up.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("name1|300\nname2|200\n", "text/plain");
        });
        server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server trouble", "text/plain");
        });
        // The 65536 bytes are harmless under default options in themselves; the failure test sets
        // a cap of 1024 to make this reply too large.
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        // Answers with the raw request target, as it came over the wire.
        server_.Get("/add-pipe/.*", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.target, "text/plain");
        });
        // Binding happens here, before the thread starts, so port_ is written before the other
        // thread exists and url() can read it without a lock.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        // stop() makes listen_after_bind() return, which ends the thread. Without it join() would
        // wait forever, and destroying a thread that was not joined would end the program.
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// Runs deliver() as a frame would until the answer is in (or a generous
// safety limit passes, which fails the test rather than hanging it).
std::optional<std::string> await(WebClient& client, const std::optional<std::string>& answer) {
    // The callback fills the caller's optional from within deliver(), on this same thread, so the
    // loop can watch it through a pointer without any locking.
    auto* slot = &answer;
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (!*slot && std::chrono::steady_clock::now() < limit) {
        client.deliver();
        std::this_thread::sleep_for(1ms);
    }
    return *slot;
}

TEST(Web, TheResponseArrivesAsTextOnTheMainThread) {
    LoopbackServer server;
    WebClient client;
    std::optional<std::string> answer;
    std::thread::id where;
    client.get(server.url("/hello"), [&](const std::string& text) {
        answer = text;
        where = std::this_thread::get_id();
    });
    // Even if the server has already replied, the callback has to wait for a deliver(), and none
    // has run yet.
    EXPECT_FALSE(answer) << "never inside get()";
    ASSERT_TRUE(await(client, answer));
    EXPECT_EQ(*answer, "name1|300\nname2|200\n");
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_EQ(client.pending(), 0u);
}

TEST(Web, EveryFailureGivesEmptyText) {
    LoopbackServer server;
    SilentListener refused;
    // Listening first and closing afterwards yields a port number that was free a moment ago,
    // which is surer than picking one and hoping that nothing uses it.
    const int refusedPort = refused.port();
    refused.close();  // nothing listens there now: the connection is refused
    struct Case {
        const char* what;
        std::string url;
        WebOptions options;
    };
    WebOptions small;
    small.maxBytes = 1024;
    const Case cases[] = {
        {"status 500", server.url("/fail"), {}},
        {"not found", server.url("/nothing"), {}},
        {"refused", "http://127.0.0.1:" + std::to_string(refusedPort) + "/hello", {}},
        {"over the size cap", server.url("/big"), small},
        {"not an http address", "https://127.0.0.1/hello", {}},
        {"no host", "http:///hello", {}},
    };
    LogCapture log;
    // One client serves all the cases in turn, so a failure that left it unusable would show up in
    // the case after it.
    WebClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<std::string> answer;
        client.get(c.url, c.options, [&](const std::string& text) { answer = text; });
        ASSERT_TRUE(await(client, answer));
        EXPECT_EQ(*answer, "");
    }
    // Three of the failing addresses end in /hello, so a log line that quoted the full address
    // would be caught here.
    for (const LogLine& l : log.lines()) {
        EXPECT_EQ(l.text.find("/hello"), std::string::npos) << "paths stay out of the log";
    }
}

TEST(Web, AServerThatNeverAnswersTimesOutWithoutHoldingTheFrame) {
    SilentListener silent;
    WebClient client;
    WebOptions o;
    o.connectTimeout = 200ms;
    // The kernel completes the connection although nobody accepts it, so the connect timeout does
    // not come into play; the wait ends in the read, with the total of 400 ms as the outer limit.
    o.readTimeout = 200ms;
    o.totalTimeout = 400ms;
    std::optional<std::string> answer;
    int frames = 0;
    client.get("http://127.0.0.1:" + std::to_string(silent.port()) + "/hello", o,
               [&](const std::string& text) { answer = text; });
    client.deliver();
    ++frames;
    EXPECT_FALSE(answer) << "the frame does not wait for the network";
    EXPECT_EQ(client.pending(), 1u);
    // Each turn sleeps for at least 1 ms, so 20000 frames allow 20 seconds or more before the test
    // gives up.
    while (!answer && frames < 20000) {
        client.deliver();
        ++frames;
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, "");
    // A wait of 200 ms with 1 ms sleeps leaves room for many more frames than this; the low bound
    // of 10 tolerates a slow machine.
    EXPECT_GT(frames, 10) << "frames kept running while the request waited";
}

TEST(Web, ShutdownCancelsRequestsAndJoinsTheirWorkers) {
    SilentListener silent;
    bool called = false;
    {
        // Request timeouts of seconds; the workers only have to notice the stop
        // (a loaded machine may take more than the usual half second to run them).
        WebOptions options;
        options.shutdownWait = std::chrono::seconds(10);
        WebClient client(options);
        for (int i = 0; i < 3; ++i)
            client.get("http://127.0.0.1:" + std::to_string(silent.port()) + "/x",
                       [&](const std::string&) { called = true; });
        std::this_thread::sleep_for(20ms);  // let the workers reach their blocking reads
        client.shutdown();
        EXPECT_EQ(client.workers(), 0u);
        EXPECT_EQ(client.pending(), 0u);
        client.deliver();
        // After shutdown a request is turned away with id 0, and its callback must not run either,
        // which the deliver() below gives it a chance to do.
        EXPECT_EQ(client.get("http://127.0.0.1/", [&](const std::string&) { called = true; }), 0u);
        client.deliver();
    }
    // Checked after the block, so the client's destructor has run as well and is covered by the
    // same claim.
    EXPECT_FALSE(called);
}

TEST(Web, ACancelledRequestNeverCallsBack) {
    LoopbackServer server;
    WebClient client;
    bool cancelledCalled = false;
    std::optional<std::string> other;
    WebRequestId id = client.get(server.url("/hello"), [&](const std::string&) { cancelledCalled = true; });
    client.cancel(id);
    // The second request shows that deliveries still work after the cancel; otherwise the silence
    // of the first could just mean that nothing was delivered at all.
    client.get(server.url("/hello"), [&](const std::string& t) { other = t; });
    ASSERT_TRUE(await(client, other));
    EXPECT_FALSE(cancelledCalled);
}

TEST(Web, ANameIsEscapedIntoOnePathSegment) {
    const std::pair<const char*, const char*> table[] = {
        {"vesk", "vesk"},
        {"a/b", "a%2Fb"},
        {"x|y", "x%7Cy"},
        {"two words", "two%20words"},
        {"50%", "50%25"},
        {"é", "%C3%A9"},
        {"safe-._~", "safe-._~"},
    };
    for (auto [in, out] : table) {
        // Escaping works on bytes, not characters: é is two bytes in UTF-8 and becomes %C3%A9. The
        // percent sign itself has to be escaped too, or decoding "50%" could not give back the
        // same text.
        EXPECT_EQ(percentEncodeSegment(in), out);
        EXPECT_EQ(percentDecode(percentEncodeSegment(in)), in);
    }

    LoopbackServer server;
    WebClient client;
    std::optional<std::string> target;
    const std::string name = "a/b|c d";
    client.get(server.url("/add-pipe/" + percentEncodeSegment(name) + "/42"),
               [&](const std::string& t) { target = t; });
    ASSERT_TRUE(await(client, target));
    EXPECT_EQ(*target, "/add-pipe/a%2Fb%7Cc%20d/42");
    // Exactly the segments "add-pipe", the name and the score.
    std::vector<std::string> segments;
    // Drops the leading slash, which would otherwise produce an empty first segment. The loop then
    // cuts at each remaining slash, and what is left after the last one is the score.
    std::string rest = target->substr(1);
    for (std::size_t p; (p = rest.find('/')) != std::string::npos; rest = rest.substr(p + 1))
        segments.push_back(rest.substr(0, p));
    segments.push_back(rest);
    // An unescaped slash in the name would split it in two and make four segments.
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(percentDecode(segments[1]), name);
}

TEST(Web, AddressesParse) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
        const char* target;
    };
    const Case cases[] = {
        {"http://example.test/a/b?c=1", true, "example.test", 80, "/a/b?c=1"},
        {"http://127.0.0.1:8080", true, "127.0.0.1", 8080, "/"},
        {"http://h?q", true, "h", 80, "/?q"},
        {"https://h/", false, "", 0, ""},
        {"http://h:0/", false, "", 0, ""},
        {"http://h:99999/", false, "", 0, ""},
        {"http://h:x/", false, "", 0, ""},
        {"http://user@h/", false, "", 0, ""},
        {"http://h/a b", false, "", 0, ""},
        {"http://", false, "", 0, ""},
    };
    // Accepted rows show the defaults: port 80 when none is given, "/" for a missing path, and "/"
    // put before a bare query. Rejected rows include ports outside 1 to 65535, user information, a
    // space and an empty host.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto u = parseHttpUrl(c.url);
        ASSERT_EQ(u.has_value(), c.ok);
        // A rejected address has no parts to compare, and reading u would be undefined.
        if (!u) continue;
        EXPECT_EQ(u->host, c.host);
        EXPECT_EQ(u->port, c.port);
        EXPECT_EQ(u->target, c.target);
    }
}

class WebInTheFrame : public PlatformTest {};

TEST_F(WebInTheFrame, ThePlatformSubsystemDeliversAtTheStartOfAFrame) {
    LoopbackServer server;
    std::optional<std::string> answer;
    bool inFrame = false;
    // Nothing in this test calls deliver(); running frames has to be enough, and inFrame records
    // whether the engine was inside one when the callback ran.
    platform->web().get(server.url("/hello"), [&](const std::string& t) {
        answer = t;
        inFrame = engine.inFrame();
    });
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (!answer && std::chrono::steady_clock::now() < limit) {
        frames(1);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(answer);
    EXPECT_TRUE(inFrame);
    EXPECT_FALSE(answer->empty());
}

}  // namespace
}  // namespace glb::test
