/*
 * Fetches addresses over HTTP with libcurl, using one thread for each request. `get` checks the
 * address and starts a worker; `run` performs the transfer on that thread, fills in the request
 * and sets `finished_` last. `beginFrame` or `waitAll` then joins the thread and sets `done_`, the
 * flag the game polls. The list of workers keeps each request alive until its thread has been
 * joined, and `stopping_` lets the destructor cut running transfers short.
 */
#include "services/Http.h"

#include "engine/Log.h"
#include "services/UrlRule.h"

#include <curl/curl.h>

#include <algorithm>

namespace ts {

TS_SYSTEM(HttpClient, 20);

namespace {

struct UrlParts {
    std::string scheme;
    std::string host;
};

// With no flags given, libcurl does not guess a missing scheme, so an address without one is
// refused. `out` is written only on success. The strings are libcurl's and go back through
// `curl_free`, which accepts null, so every failure can share the same clean-up.
bool SplitUrl(const std::string& url, UrlParts& out) {
    CURLU* u = curl_url();
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    ok = ok && curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
         curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK;
    if (ok) {
        out.scheme = scheme;
        out.host = host;
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(u);
    return ok;
}

// What the worker's callbacks see.
struct Transfer {
    std::string body;
    // Remembers why the transfer was aborted, since libcurl itself reports only a general write
    // error.
    bool overCap = false;
    const std::atomic<bool>* stopping = nullptr;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never exceeds the cap: with 60000 bytes held, a chunk
    // of 6000 would make 66000, over 65536, and ends the transfer. A body of exactly 65536 bytes
    // passes.
    if (t->body.size() + n > HttpClient::kMaxBodyBytes) {
        t->overCap = true;
        return 0; // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

// libcurl calls this regularly during a transfer, and a non-zero result aborts it. This is how a
// worker notices that the client is being destroyed.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

} // namespace

HttpClient::HttpClient(Engine&) {
    // Process-wide libcurl state; the first client sets it up before any worker exists.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        Log::Error("http: the HTTP library could not be initialised");
}

HttpClient::~HttpClient() {
    // Set before waiting; otherwise the joins could last as long as each transfer's remaining
    // timeout.
    stopping_ = true;
    waitAll();
}

HttpClient& HttpClient::Of(Engine& engine) {
    // The engine must have an HttpClient system: the pointer is used without a check.
    return *engine.system<HttpClient>();
}

void HttpClient::setTimeouts(float connectSeconds, float totalSeconds) {
    // At least 1 ms, because libcurl reads 0 as "use the default" for connecting and "no limit"
    // for the whole request. 0.25 s becomes 250. Requests already running keep the values they
    // started with.
    connectTimeoutMs_ = std::max(1L, long(connectSeconds * 1000.0f));
    totalTimeoutMs_ = std::max(1L, long(totalSeconds * 1000.0f));
}

bool HttpClient::IsAllowedUrl(const std::string& url, std::string& why) {
    UrlParts parts;
    if (!SplitUrl(url, parts)) {
        why = "not a valid address";
        return false;
    }
    // An empty refusal means the address is allowed, so `why` ends up empty on success.
    why = UrlRefusal(parts.scheme, parts.host);
    return why.empty();
}

std::shared_ptr<const HttpRequest> HttpClient::get(const std::string& url) {
    auto request = std::make_shared<HttpRequest>();
    request->url_ = url;
    std::string why;
    if (!IsAllowedUrl(url, why)) {
        request->error_ = why;
        // No worker exists for a refused request, so both flags are set here; `beginFrame` will
        // never see it.
        request->finished_ = true;
        request->done_ = true;
        Log::Warning("http: refused " + url + ": " + why);
        return request;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    Worker w;
    w.request = request;
    // The thread gets a bare pointer, which stays valid because `w.request` is released only after
    // the join. The timeouts are copied in, so a later `setTimeouts` cannot race with the worker.
    w.thread = std::thread(
        [this, r = request.get(), c = connectTimeoutMs_, t = totalTimeoutMs_] { run(*r, c, t); });
    workers_.push_back(std::move(w));
    return request;
}

void HttpClient::run(HttpRequest& request, long connectMs, long totalMs) {
    Transfer transfer;
    transfer.stopping = &stopping_;
    CURL* curl = curl_easy_init();
    char message[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_URL, request.url_.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // Narrower than the rule for the first address: even a loopback http address may not redirect
    // to another http one.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // timeouts without signals, safe in threads
    // Stops early when the server announces too large a size; `WriteBody` catches bodies whose
    // size was not announced.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // libcurl leaves progress calls off by default, and without them `Progress` would never run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &request.status_);
    curl_easy_cleanup(curl);

    // The size cases come first, because an abort by `WriteBody` also sets `code` and would
    // otherwise be reported as a write error. An answer outside 200 to 299 is a failure and its
    // body is dropped.
    if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED)
        request.error_ = "the answer is larger than 64 KiB";
    else if (code != CURLE_OK)
        request.error_ = *message ? message : curl_easy_strerror(code);
    else if (request.status_ < 200 || request.status_ > 299)
        request.error_ = "HTTP status " + std::to_string(request.status_);
    else {
        request.body_ = std::move(transfer.body);
        request.ok_ = true;
    }
    // Must stay the last write: once the main thread sees the flag it reads the plain fields
    // without a lock.
    request.finished_.store(true);
}

void HttpClient::beginFrame() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(workers_, [](Worker& w) {
        if (!w.request->finished_.load())
            return false;
        // Returns almost at once, since setting `finished_` is the last thing `run` does. Running
        // workers were skipped above, so a slow request does not hold up the frame.
        w.thread.join();
        if (!w.request->ok_)
            Log::Info("http: " + w.request->url_ + " failed: " + w.request->error_);
        w.request->done_.store(true);
        return true;
    });
}

// Without `stopping_` this waits for each transfer to end or time out. Joining under the lock
// cannot deadlock, because `run` never takes the mutex.
void HttpClient::waitAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Worker& w : workers_) {
        w.thread.join();
        w.request->done_.store(true);
    }
    workers_.clear();
}

} // namespace ts
