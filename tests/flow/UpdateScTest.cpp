#include "CaseName.h"
#include "FlowTestKit.h"

#include "flow/UpdateSc.h"
#include "services/AppServices.h"
#include "services/Http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

// A one-answer HTTP server on 127.0.0.1: every GET gets `body`; it counts the requests.
class LocalServer {
public:
    explicit LocalServer(std::string body) : body_(std::move(body)) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(socket_, 4) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            ADD_FAILURE() << "cannot open a local server";
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalServer() {
        ::shutdown(socket_, SHUT_RDWR);
        ::close(socket_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/launch"; }
    int requests() const { return requests_.load(); }

private:
    void serve() {
        for (;;) {
            const int client = ::accept(socket_, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
            }
            ++requests_;
            const std::string answer =
                "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
                "\r\nConnection: close\r\n\r\n" + body_;
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    std::string body_;
    int socket_ = -1;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::thread thread_;
};

struct UpdateCase {
    const char* body;
    bool offline;
    bool noticeShown;
};
void PrintTo(const UpdateCase& c, std::ostream* os) {
    *os << "body " << ::testing::PrintToString(std::string(c.body))
        << (c.offline ? " offline" : " online");
}

} // namespace

class UpdateNotice : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateNotice, ShownOnlyForExactlyUPDATE) {
    const UpdateCase& c = GetParam();
    LocalServer server(c.body);
    flow_test::FlowWorld w([&](ts::EngineConfig& config) {
        config.offline = c.offline;
        config.settings.set("updateUrl", server.url());
    });
    // The machine running the tests may have no network interface up; the local server
    // answers on loopback either way.
    if (!c.offline)
        ts::AppServices::Of(w.engine()).forceNetworkReachable(true);
    w.load("main menu");
    ts::HttpClient::Of(w.engine()).waitAll();
    w.frames(2);
    const UpdateSc& update = *w.find("Canvas")->getComponent<UpdateSc>();
    EXPECT_EQ(update.requestSent, !c.offline);
    EXPECT_EQ(update.checked, !c.offline);
    EXPECT_EQ(server.requests(), c.offline ? 0 : 1);
    EXPECT_EQ(w.shown("Canvas/UpdatePanel"), c.noticeShown);
}

INSTANTIATE_TEST_SUITE_P(Bodies, UpdateNotice,
                         ::testing::Values(UpdateCase{"UPDATE", false, true},
                                           UpdateCase{"UPDATE\n", false, false},
                                           UpdateCase{"update", false, false},
                                           UpdateCase{"", false, false},
                                           UpdateCase{"UPDATE", true, false}),
                         ts::test::CaseName());

TEST(UpdateSc, AnAddressWithoutAPathGetsTheDefaultOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://updates.example",
         "https://updates.example/tiltstrike/launchUpdate.php?versionx=2"},
        {"https://updates.example/v3/check", "https://updates.example/v3/check"},
        {"https://updates.example?x=1", "https://updates.example?x=1"},
    };
    for (const auto& [setting, asked] : cases)
        EXPECT_EQ(UpdateSc::EndpointFor(setting), asked);
}
