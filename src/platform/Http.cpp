// Interim client: every request fails at once until the HTTP layer lands.
#include "platform/Http.h"

namespace ts {

TS_SYSTEM(HttpClient, 20);

HttpClient::HttpClient(Engine& engine) : engine_(engine) {}
// A std::thread destroyed while still joinable terminates the program, so the workers are joined
// first.
HttpClient::~HttpClient() { waitAll(); }
HttpClient& HttpClient::Of(Engine& engine) { return *engine.system<HttpClient>(); }

std::shared_ptr<const HttpRequest> HttpClient::get(const std::string& url) {
    auto r = std::make_shared<HttpRequest>();
    r->url_ = url;
    r->error_ = "no HTTP client in this build";
    // Set last, so whoever sees done() also finds the error text in place.
    r->done_ = true;
    return r;
}

void HttpClient::waitAll() {
    // Held during the joins, so a worker must not need this mutex to finish.
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::thread& t : workers_)
        if (t.joinable())
            t.join();
    workers_.clear();
}

void HttpClient::run(std::shared_ptr<HttpRequest>) {}

} // namespace ts
