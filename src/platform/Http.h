#pragma once
// The HTTP client: GET of an address, body read as text, on a worker thread. Completion is
// seen by the game on the main thread (poll `done()`, or `co_await WaitUntil` on it); no
// callback ever runs on the worker's stack.
//
// HTTPS with certificate and host checks; plain http only to loopback addresses; connect
// timeout 5 s, whole request 10 s; bodies over 64 KiB fail; redirects only to https.

#include "platform/Engine.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ts {

class HttpRequest {
public:
    // The request has finished (with a body or a failure).
    bool done() const { return done_.load(); }
    // It finished with a 2xx answer; `body()` holds the text.
    bool ok() const { return done() && ok_; }
    const std::string& body() const { return body_; }
    // Why it failed (empty on success).
    const std::string& error() const { return error_; }
    long status() const { return status_; }
    const std::string& url() const { return url_; }

private:
    friend class HttpClient;
    std::string url_;
    std::string body_;
    std::string error_;
    long status_ = 0;
    bool ok_ = false;
    std::atomic<bool> done_{false};
};

class HttpClient : public EngineSystem {
public:
    explicit HttpClient(Engine& engine);
    ~HttpClient() override;

    static HttpClient& Of(Engine& engine);

    // Starts a GET. The request is shared: the client keeps it alive until it completes.
    std::shared_ptr<const HttpRequest> get(const std::string& url);

    // Waits for every running request (tests, shutdown).
    void waitAll();

private:
    void run(std::shared_ptr<HttpRequest> request);

    Engine& engine_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
};

} // namespace ts
