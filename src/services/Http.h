#pragma once
// The HTTP client: GET of an address, body read as text, on a worker thread.
//
// Completion is published on the main thread at the start of a frame (or by waitAll), so
// `done()` never changes in the middle of a frame and no callback runs on the worker's stack:
// poll `done()`, or `co_await WaitUntil{[r] { return r->done(); }}` in a timed sequence.
//
// HTTPS with certificate and host checks; plain http only to loopback addresses (127.0.0.0/8,
// ::1, "localhost"); connect timeout 5 s, whole request 10 s; bodies over 64 KiB fail;
// redirects are followed only to https.

#include "engine/Engine.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ts {

class HttpRequest {
public:
    // The request has finished (with a body or a failure); set on the main thread.
    bool done() const { return done_.load(); }
    // It finished with a 2xx answer; `body()` holds the text.
    bool ok() const { return done() && ok_; }
    // The answer's body (empty until done, and on failures).
    const std::string& body() const { return body_; }
    // Why it failed (empty on success).
    const std::string& error() const { return error_; }
    // The HTTP status of the answer (0 when none arrived).
    long status() const { return status_; }
    const std::string& url() const { return url_; }

private:
    friend class HttpClient;
    std::string url_;
    std::string body_;
    std::string error_;
    long status_ = 0;
    bool ok_ = false;
    std::atomic<bool> finished_{false}; // the worker is done writing
    std::atomic<bool> done_{false};     // published to the game
};

class HttpClient : public EngineSystem {
public:
    static constexpr size_t kMaxBodyBytes = 64 * 1024;

    explicit HttpClient(Engine& engine);
    // Cancels what is still running and joins every worker.
    ~HttpClient() override;

    static HttpClient& Of(Engine& engine);

    // Starts a GET. Refused addresses (bad scheme, plain http off loopback) complete at once
    // with an error. The request is shared: the client keeps it alive until it completes.
    std::shared_ptr<const HttpRequest> get(const std::string& url);

    // Blocks until every running request has finished and publishes them (tests, shutdown).
    void waitAll();

    // Timeouts in seconds (defaults 5 and 10); tests shorten them.
    void setTimeouts(float connectSeconds, float totalSeconds);

    // Whether `url` may be fetched: https anywhere, http only to a loopback host. On refusal
    // `why` says what is wrong.
    static bool IsAllowedUrl(const std::string& url, std::string& why);

    // Publishes the requests whose workers have finished and joins those workers.
    void beginFrame() override;

private:
    struct Worker {
        std::shared_ptr<HttpRequest> request;
        std::thread thread;
    };

    void run(HttpRequest& request, long connectMs, long totalMs);

    std::mutex mutex_; // guards workers_ against waitAll from the destructor
    std::vector<Worker> workers_;
    std::atomic<bool> stopping_{false};
    long connectTimeoutMs_ = 5000;
    long totalTimeoutMs_ = 10000;
};

} // namespace ts
