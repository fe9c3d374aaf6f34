#pragma once
// A local HTTP endpoint on 127.0.0.1 for the update check: each connection gets the server's
// answer once its request has arrived. The answer is written as given (so it may be no HTTP at
// all), all at once or a byte at a time, or never; the server counts the requests.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace flow_test {

class LocalServer {
public:
    enum class Pace {
        AtOnce,     // the whole answer, then the connection closes
        ByteByByte, // one byte every 100 ms, until the client gives up
        Never,      // the request is read and nothing is ever answered
    };

    // An HTTP 200 answer carrying `body`.
    static std::string Ok(const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    explicit LocalServer(std::string answer, Pace pace = Pace::AtOnce)
        : answer_(std::move(answer)), pace_(pace) {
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
        stopping_ = true;
        ::shutdown(socket_, SHUT_RDWR);
        ::close(socket_);
        thread_.join();
        for (int client : silent_)
            ::close(client);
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
            if (pace_ == Pace::Never) {
                silent_.push_back(client); // held open, unanswered, until the server ends
                continue;
            }
            if (pace_ == Pace::AtOnce)
                ::send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
            for (size_t i = 0; pace_ == Pace::ByteByByte && i < answer_.size() && !stopping_; ++i) {
                if (::send(client, &answer_[i], 1, MSG_NOSIGNAL) != 1)
                    break; // the client gave up
                // Real time on purpose: the client's own timeout is what this pace tests.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            ::close(client);
        }
    }

    std::string answer_;
    Pace pace_;
    int socket_ = -1;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::atomic<bool> stopping_{false};
    std::vector<int> silent_;
    std::thread thread_;
};

} // namespace flow_test
