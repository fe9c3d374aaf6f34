#pragma once
// A mission's briefing: one line per mission saying what to destroy. The "Loading" scene
// shows it while the map loads (lines of missions 1 to 30), and each map's objective card shows
// it again when the mission starts (the map's three lines, from its first mission).

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/Text.h"

#include <string>
#include <vector>

class BriefingLine : public ts::Component {
public:
    // --- configuration ---
    std::vector<std::string> lines; // the briefing of mission n at index n - firstMission
    int firstMission = 1;           // the mission of the first line
    ts::Ref<ts::Text> text;         // where the line is shown
    ts::Ref<ts::Text> heading;      // optional: shows "Mission N"

    // The line of `mission`, or empty when it has none.
    std::string lineFor(int mission) const;

    // --- moments ---
    // Shows the line of GlobalEngine::selectedMission (nothing for a mission without one) and
    // its number on the heading.
    void start() override;
};
