#pragma once
// The "next mission" panel of a mission scene (AllGUI's mapPanels entry 2, shown by
// PressedNextLevelLevelClear): its button starts the mission after the current one through
// AllGUI's PressedPlayMissionBriefing; after the last mission it offers the main menu only.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "ui/Button.h"
#include "ui/Text.h"

class NextMissionPanel : public ts::Component {
public:
    // --- configuration ---
    ts::Ref<ts::Button> nextButton; // bound to AllGUI.PressedPlayMissionBriefing
    ts::Ref<ts::Text> label;        // names the next mission
    ts::Ref<ts::Object> menuButton; // back to the main menu

    // --- state ---
    int nextMission = 0; // the mission the button starts, 0 after the last one

    // Points the button at the mission after GlobalEngine::selectedMission each time the panel
    // is shown.
    void onEnable() override;
};
