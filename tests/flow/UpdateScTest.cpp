/*
 * Runs the main menu's update check against a local HTTP server and checks when the update panel
 * appears. Each case sets the server's reply and the offline switch, loads the menu, waits for the
 * request to finish and then reads the component, the server's request count and the panel. A
 * separate test covers how the configured address becomes the one asked.
 */
#include "CaseName.h"
#include "FlowTestKit.h"
#include "LocalServer.h"

#include "flow/UpdateSc.h"
#include "services/AppServices.h"
#include "services/Http.h"

namespace {

struct UpdateCase {
    const char* body;
    bool offline;
    bool noticeShown;
};
// The body goes through std::string so that it prints quoted and escaped: a trailing newline shows
// as \n, and a bare char pointer would print its address too.
void PrintTo(const UpdateCase& c, std::ostream* os) {
    *os << "body " << ::testing::PrintToString(std::string(c.body))
        << (c.offline ? " offline" : " online");
}

} // namespace

class UpdateNotice : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateNotice, ShownOnlyForExactlyUPDATE) {
    const UpdateCase& c = GetParam();
    // The server comes first because its URL goes into the configuration the engine is built with.
    flow_test::LocalServer server(flow_test::LocalServer::Ok(c.body));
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

// The match is exact: a trailing newline or lower case shows no panel. The last case has a
// matching body but is offline, so no request leaves.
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
