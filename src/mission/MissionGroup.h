#pragma once
// The enemies of a map's missions: its children are the groups "Mission N", one per mission
// played on the map, all inactive in the scene file. When the scene wakes, the group of
// GlobalEngine::selectedMission is activated and the others stay inactive, so only its enemies
// count, show on the radar and fight. A map opened without a briefing (no group of the chosen
// mission, e.g. a scene loaded by name) plays its first group; with no mission selected at all,
// that group's mission becomes the selected one so the ammunition and the briefing match it.

#include "engine/Component.h"

#include <string>

class MissionGroup : public ts::Component {
public:
    // --- state ---
    std::string activeGroup; // name of the group activated at wake; empty when none

    // The group name of a mission: "Mission 7" for 7.
    static std::string GroupName(int mission);
    // The mission of a group name: 7 for "Mission 7"; 0 for a name of another form.
    static int MissionOf(const std::string& groupName);

    // --- moments ---
    // Activates the chosen mission's group (before any component starts, so before the
    // enemy count's first count) and deactivates the others.
    void awake() override;
};
