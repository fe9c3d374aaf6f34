#pragma once
// The update notice: once per start, when the device has network, asks the update endpoint
// whether a newer version exists; a body of exactly "UPDATE" shows the update panel, whose
// button opens the game's store page.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

#include <string>

class UpdateSc : public ts::Component {
public:
    // The path and query asked when updateUrl names only a host.
    static constexpr const char* kDefaultPath = "/tiltstrike/launchUpdate.php?versionx=2";

    // --- configuration ---
    // The endpoint; empty takes the operator setting "updateUrl". An address without a path
    // ("https://host") gets kDefaultPath.
    std::string updateUrl;
    ts::Ref<ts::Object> updatePanel; // hidden in the scene until an update is offered
    std::string storePageUrl;        // the game's page; empty takes the setting "rateUrl"

    // --- state ---
    bool requestSent = false; // the GET has been sent
    bool checked = false;     // its answer has been read

    // --- moments ---
    // Starts the Login sequence when the device reports network; without it nothing happens.
    void start() override;

    // --- operations ---
    // Opens the game's store page (the update panel's button).
    void UpdateGame();

    // The address asked: updateUrl with the default path added when it has none.
    static std::string EndpointFor(const std::string& url);

private:
    ts::Sequence Login();
};
