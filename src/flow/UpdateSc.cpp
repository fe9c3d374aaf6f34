/*
 * Asks an endpoint once at start whether to offer an update, and shows a panel if so. start()
 * fills in missing addresses and launches Login(), which waits for the answer without blocking the
 * frame.
 */
#include "flow/UpdateSc.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "services/AppServices.h"
#include "services/Http.h"

TS_COMPONENT(UpdateSc) {
    t.field("updateUrl", &UpdateSc::updateUrl);
    t.field("updatePanel", &UpdateSc::updatePanel);
    t.field("storePageUrl", &UpdateSc::storePageUrl);
    t.field("requestSent", &UpdateSc::requestSent);
    t.field("checked", &UpdateSc::checked);
    t.operation("UpdateGame", &UpdateSc::UpdateGame);
}

std::string UpdateSc::EndpointFor(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const size_t path = url.find_first_of("/?#", scheme + 3);
    return path == std::string::npos ? url + kDefaultPath : url;
}

void UpdateSc::start() {
    if (updateUrl.empty())
        updateUrl = engine().settings().get("updateUrl");
    // Filled in before the network test, so UpdateGame() has its address even when no check is
    // made.
    if (storePageUrl.empty())
        storePageUrl = engine().settings().get("rateUrl");
    if (!ts::AppServices::Of(engine()).networkReachable())
        return;
    if (updateUrl.empty()) {
        ts::Log::Info("UpdateSc: no update address is set; no check");
        return;
    }
    startSequence(Login());
}

ts::Sequence UpdateSc::Login() {
    std::shared_ptr<const ts::HttpRequest> request =
        ts::HttpClient::Of(engine()).get(EndpointFor(updateUrl));
    requestSent = true;
    // A named awaitable: GCC 12 mishandles a temporary holding a capturing lambda here.
    const ts::WaitUntil answered{[request] { return request->done(); }};
    co_await answered;
    // Set for a failed request too; it means the wait is over, not that the check succeeded.
    checked = true;
    // Nothing is shown for a failed check; the log says why, for whoever runs the endpoint.
    if (!request->ok())
        ts::Log::Info("UpdateSc: the update check at '" + ts::Log::Cut(request->url()) +
                      "' failed (" + request->error() + "); no update is offered");
    // The match is exact: a trailing newline in the body would keep the panel hidden.
    if (request->ok() && request->body() == "UPDATE" && updatePanel)
        updatePanel->setActive(true);
}

void UpdateSc::UpdateGame() {
    ts::AppServices::Of(engine()).openUrl(storePageUrl);
}
