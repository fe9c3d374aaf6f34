// The HTTP client against a small server on 127.0.0.1 that the test runs itself.
#include "services/Http.h"

#include "AppTestKit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using app_test::World;

// Answers each path with a fixed reply; "/slow" holds its answer back for three seconds (or
// until the server stops), longer than the shortened timeouts of these tests.
class TestServer {
public:
    // The address is zeroed, so the port is 0 and the system picks a free one, which getsockname
    // then reads back. The socket listens before the constructor returns, so a client can connect
    // at once even if the thread has not run yet. The thread starts last because it uses the
    // socket and the members declared after it.
    TestServer() {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        EXPECT_EQ(bind(listen_, reinterpret_cast<sockaddr*>(&a), size), 0);
        EXPECT_EQ(listen(listen_, 16), 0);
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    // The order matters: set the flag, wake the handlers that wait, join the acceptor so that no
    // handler can be added any more, then join the handlers. The socket is closed last, when no
    // thread uses it.
    ~TestServer() {
        {
            // Set under the mutex that the slow reply waits with, so the wake-up cannot fall
            // between its check of the flag and its sleep.
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        acceptor_.join();
        for (std::thread& t : handlers_)
            t.join();
        close(listen_);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

private:
    // Polls for 20 ms at a time instead of blocking in accept, so the stop flag is noticed soon
    // even if nobody connects.
    void acceptLoop() {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_)
                    return;
            }
            pollfd p{listen_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            const int fd = accept(listen_, nullptr, nullptr);
            // A thread per connection keeps the slow reply from holding up the others.
            if (fd >= 0)
                handlers_.emplace_back([this, fd] { answer(fd); });
        }
    }

    // Any extra headers must bring their own line ends, as the blank line before the body is added
    // right after them. Without a length the body ends where the connection closes.
    static std::string Reply(int status, const std::string& body, const std::string& extra = "",
                             bool withLength = true) {
        std::string head = "HTTP/1.1 " + std::to_string(status) + " Test\r\nConnection: close\r\n";
        if (withLength)
            head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        return head + extra + "\r\n" + body;
    }

    std::string replyFor(const std::string& path) {
        // One byte more than the client accepts; the exact limit is served separately and must
        // pass.
        const std::string overCap(ts::HttpClient::kMaxBodyBytes + 1, 'U');
        if (path == "/update")
            return Reply(200, "UPDATE");
        if (path == "/update-newline")
            return Reply(200, "UPDATE\n");
        if (path == "/lower")
            return Reply(200, "update");
        if (path == "/empty")
            return Reply(200, "");
        if (path == "/error")
            return Reply(500, "UPDATE");
        if (path == "/exact")
            return Reply(200, std::string(ts::HttpClient::kMaxBodyBytes, 'U'));
        if (path == "/big")
            return Reply(200, overCap);
        // With no length announced, the client can find out that the body is too long only while
        // reading it.
        if (path == "/big-unannounced")
            return Reply(200, overCap, "", false);
        if (path == "/redirect-http")
            return Reply(302, "", "Location: " + url("/update") + "\r\n");
        if (path == "/slow") {
            std::unique_lock<std::mutex> lock(mutex_);
            // The wait releases the mutex, so the destructor can set the flag and end it early.
            wake_.wait_for(lock, std::chrono::seconds(3), [this] { return stopping_; });
            return Reply(200, "UPDATE");
        }
        return Reply(404, "");
    }

    void answer(int fd) {
        std::string request;
        char buffer[1024];
        // The request may arrive in pieces, so it is read until the blank line that ends the
        // headers, or until the peer stops sending.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, size_t(n));
        }
        // In "GET /update HTTP/1.1" the first space is at 3, so the path starts at 4 and runs to
        // the next space at 11. With no request at all, npos + 1 wraps to 0, the path is empty and
        // the answer is 404.
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        const std::string reply = replyFor(path);
        for (size_t sent = 0; sent < reply.size();) {
            // One send may take only part of a large reply, hence the loop. The flag keeps a
            // client that has hung up from killing the test process with SIGPIPE; the call fails
            // instead and the loop ends.
            const ssize_t n = send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += size_t(n);
        }
        close(fd);
    }

    int listen_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> handlers_; // touched by the acceptor only, joined after it
    // Guards stopping_, which the acceptor, the slow handlers and the destructor share.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort() {
    // The system assigns a free port, and closing the socket without ever listening gives the
    // number back, so a connection to it is refused.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), size);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    close(s);
    return ntohs(a.sin_port);
}

TEST(HttpClient, AnswersGiveTheirBodyOrAFailure) {
    const struct {
        const char* path;
        bool ok;
        std::string body;
        // Blank where the wording does not matter: an empty fragment is found in any message.
        const char* error; // a fragment of the failure
    } cases[] = {
        {"/update", true, "UPDATE", ""},
        {"/update-newline", true, "UPDATE\n", ""},
        {"/lower", true, "update", ""},
        {"/empty", true, "", ""},
        {"/exact", true, std::string(ts::HttpClient::kMaxBodyBytes, 'U'), ""},
        {"/error", false, "", "500"},
        {"/big", false, "", "64 KiB"},
        {"/big-unannounced", false, "", "64 KiB"},
        {"/redirect-http", false, "", ""},
        {"/slow", false, "", ""},
    };
    // Declared before the world, so the client is gone before the server stops.
    TestServer server;
    World w;
    ts::HttpClient& http = ts::HttpClient::Of(w.engine());
    // One second is shorter than the three that the slow reply takes, so that request has to time
    // out.
    http.setTimeouts(1.0f, 1.0f);
    std::vector<std::shared_ptr<const ts::HttpRequest>> requests;
    // All requests are started before any is waited for, so they are under way together.
    for (const auto& c : cases)
        requests.push_back(http.get(server.url(c.path)));
    http.waitAll();
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        const ts::HttpRequest& r = *requests[i];
        EXPECT_TRUE(r.done());
        EXPECT_EQ(r.ok(), cases[i].ok) << r.error();
        // A failure leaves the body empty even if the server sent one, as it does with status 500.
        EXPECT_EQ(r.body(), cases[i].body);
        EXPECT_EQ(r.error().empty(), cases[i].ok);
        EXPECT_NE(r.error().find(cases[i].error), std::string::npos) << r.error();
    }
}

TEST(HttpClient, ARefusedConnectionFails) {
    World w;
    ts::HttpClient& http = ts::HttpClient::Of(w.engine());
    auto r = http.get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/update");
    http.waitAll();
    EXPECT_TRUE(r->done());
    EXPECT_FALSE(r->ok());
    EXPECT_FALSE(r->error().empty());
}

TEST(HttpClient, CompletionIsSeenAtTheStartOfAFrame) {
    TestServer server;
    World w;
    ts::HttpClient& http = ts::HttpClient::Of(w.engine());
    auto r = http.get(server.url("/update"));
    // Holds even if the worker has the answer already, because no frame has run since the request.
    EXPECT_FALSE(r->done()); // never inside the frame that asked
    // Frames keep running while the worker fetches; the bound only stops a broken client.
    for (int frame = 0; frame < 2000 && !r->done(); ++frame) {
        w.frames(1);
        // With 2000 rounds of at least 2 ms each, the loop gives the worker four seconds or more.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(r->ok());
    EXPECT_EQ(r->body(), "UPDATE");
    EXPECT_EQ(r->status(), 200);
}

TEST(HttpClient, OnlyHttpsLeavesThisMachine) {
    // The host decides, not how the text begins: a loopback address before an @ is only user
    // information, and one followed by more labels is part of another name. Plain http is accepted
    // for the whole loopback range, for localhost and for the IPv6 form, with or without a port;
    // other schemes are refused even there.
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://updates.example/tiltstrike/launchUpdate.php?versionx=2", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.45.0.9/x", true},
        {"http://localhost/x", true},
        {"http://[::1]:9000/x", true},
        {"http://example.com/x", false},
        {"http://10.0.0.1/x", false},
        {"http://127.0.0.1@example.com/x", false},
        {"http://127.0.0.1.example.com/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"example.com/x", false},
        {"", false},
    };
    World w;
    ts::HttpClient& http = ts::HttpClient::Of(w.engine());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::string why;
        EXPECT_EQ(ts::HttpClient::IsAllowedUrl(c.url, why), c.allowed);
        // Allowed addresses are only checked, not fetched, so the test sends nothing over the
        // network.
        if (c.allowed)
            continue;
        // Refused at once: no worker, no frame needed.
        auto r = http.get(c.url);
        EXPECT_TRUE(r->done());
        EXPECT_FALSE(r->ok());
        // The request carries the same reason that the check gave.
        EXPECT_EQ(r->error(), why);
    }
}

TEST(HttpClient, ShutdownCancelsRequestsUnderWay) {
    TestServer server;
    // Held outside the block, so the request can still be read after the engine and its client are
    // gone.
    std::shared_ptr<const ts::HttpRequest> r;
    {
        World w; // default timeouts: the server would hold its answer for longer than a frame
        r = ts::HttpClient::Of(w.engine()).get(server.url("/slow"));
    }
    // Tearing down the world must finish the request as failed; left open, it would keep its
    // holder waiting for good.
    EXPECT_TRUE(r->done());
    EXPECT_FALSE(r->ok());
}

} // namespace
