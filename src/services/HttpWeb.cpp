// The HTTP client in a browser: the page's fetch, with the desktop's rules. Addresses are
// read by the browser's own URL parser; plain http goes only to loopback hosts, redirects
// may end only on https, bodies over 64 KiB fail, and the whole request is aborted after the
// total timeout (fetch has no separate connect phase to time). Fetches run on the browser's
// side; beginFrame collects the finished ones, so completion is published at the start of a
// frame as on the desktop. A page cannot block, so waitAll aborts what is still running and
// publishes it as failed.

#include "services/Http.h"

#include "engine/Log.h"
#include "services/UrlRule.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace ts {

TS_SYSTEM(HttpClient, 20);

namespace {

// clang-format off
// The scheme (without its colon) and host of an address, as "scheme\nhost"; null when the
// browser cannot read it as an address.
EM_JS(char*, ParseUrl, (const char* url), {
    let u;
    try {
        u = new URL(UTF8ToString(url));
    } catch (e) {
        return 0;
    }
    const text = u.protocol.slice(0, -1) + String.fromCharCode(10) + u.hostname;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, FetchStart, (double id, const char* url, int totalMs, int maxBytes), {
    const fetches = Module.tsFetches || (Module.tsFetches = new Map());
    const controller = new AbortController();
    const entry = {controller: controller, status: 0, error: null, body: "", done: false};
    fetches.set(id, entry);
    const finish = (status, error, body) => {
        clearTimeout(entry.timer);
        entry.status = status;
        entry.error = error;
        entry.body = body;
        entry.done = true;
    };
    entry.timer = setTimeout(() => { entry.timedOut = true; controller.abort(); }, totalMs);
    (async () => {
        const answer = await fetch(UTF8ToString(url), {
            redirect: "follow", credentials: "omit", cache: "no-store", signal: controller.signal
        });
        if (answer.redirected && !answer.url.startsWith("https:"))
            return finish(0, "redirected to " + answer.url + ", which is not https", "");
        const reader = answer.body.getReader();
        const chunks = [];
        let size = 0;
        for (;;) {
            const part = await reader.read();
            if (part.done)
                break;
            size += part.value.length;
            if (size > maxBytes) {
                controller.abort();
                return finish(answer.status, "the answer is larger than 64 KiB", "");
            }
            chunks.push(part.value);
        }
        const all = new Uint8Array(size);
        let at = 0;
        for (const c of chunks) {
            all.set(c, at);
            at += c.length;
        }
        const body = new TextDecoder().decode(all);
        if (answer.status < 200 || answer.status > 299)
            return finish(answer.status, "HTTP status " + answer.status, "");
        finish(answer.status, "", body);
    })().catch((e) => {
        if (!entry.done)
            finish(0, entry.timedOut ? "timed out" : String((e && e.message) || e), "");
    });
});

// The fetch's HTTP status once it has finished (0 when no answer came), -1 while it runs.
EM_JS(int, FetchStatus, (double id), {
    const entry = Module.tsFetches && Module.tsFetches.get(id);
    return entry && entry.done ? entry.status : -1;
});

// The finished fetch's error (`which` 0) or body (1), malloc'ed.
EM_JS(char*, FetchText, (double id, int which), {
    const entry = Module.tsFetches.get(id);
    const text = (which ? entry.body : entry.error) || "";
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, FetchForget, (double id, int abort), {
    const entry = Module.tsFetches && Module.tsFetches.get(id);
    if (!entry)
        return;
    if (abort && !entry.done) {
        clearTimeout(entry.timer);
        entry.controller.abort();
    }
    Module.tsFetches.delete(id);
});
// clang-format on

std::string Take(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

// A request's key on the browser's side: its address, unique while the client keeps it.
double FetchId(const HttpRequest* request) {
    return static_cast<double>(reinterpret_cast<std::uintptr_t>(request));
}

} // namespace

HttpClient::HttpClient(Engine&) {}

HttpClient::~HttpClient() {
    stopping_ = true;
    waitAll();
}

HttpClient& HttpClient::Of(Engine& engine) {
    return *engine.system<HttpClient>();
}

void HttpClient::setTimeouts(float connectSeconds, float totalSeconds) {
    connectTimeoutMs_ = std::max(1L, long(connectSeconds * 1000.0f));
    totalTimeoutMs_ = std::max(1L, long(totalSeconds * 1000.0f));
}

bool HttpClient::IsAllowedUrl(const std::string& url, std::string& why) {
    const std::string parsed = Take(ParseUrl(url.c_str()));
    const size_t newline = parsed.find('\n');
    if (parsed.empty() || newline == std::string::npos) {
        why = "not a valid address";
        return false;
    }
    why = UrlRefusal(parsed.substr(0, newline), parsed.substr(newline + 1));
    return why.empty();
}

std::shared_ptr<const HttpRequest> HttpClient::get(const std::string& url) {
    auto request = std::make_shared<HttpRequest>();
    request->url_ = url;
    std::string why;
    if (!IsAllowedUrl(url, why)) {
        request->error_ = why;
        request->finished_ = true;
        request->done_ = true;
        Log::Warning("http: refused " + url + ": " + why);
        return request;
    }
    FetchStart(FetchId(request.get()), url.c_str(), static_cast<int>(totalTimeoutMs_),
               static_cast<int>(kMaxBodyBytes));
    workers_.push_back(Worker{request, {}});
    return request;
}

void HttpClient::run(HttpRequest& request, long, long) {
    const double id = FetchId(&request);
    const int status = FetchStatus(id);
    if (status < 0)
        return;
    request.status_ = status;
    request.error_ = Take(FetchText(id, 0));
    if (request.error_.empty()) {
        request.body_ = Take(FetchText(id, 1));
        request.ok_ = true;
    }
    FetchForget(id, 0);
    request.finished_.store(true);
}

void HttpClient::beginFrame() {
    std::erase_if(workers_, [this](Worker& w) {
        run(*w.request, connectTimeoutMs_, totalTimeoutMs_);
        if (!w.request->finished_.load())
            return false;
        if (!w.request->ok_)
            Log::Info("http: " + w.request->url_ + " failed: " + w.request->error_);
        w.request->done_.store(true);
        return true;
    });
}

void HttpClient::waitAll() {
    for (Worker& w : workers_) {
        run(*w.request, connectTimeoutMs_, totalTimeoutMs_);
        if (!w.request->finished_.load()) {
            FetchForget(FetchId(w.request.get()), 1);
            w.request->error_ = "cancelled";
            w.request->finished_.store(true);
        }
        w.request->done_.store(true);
    }
    workers_.clear();
}

} // namespace ts
