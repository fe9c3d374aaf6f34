#pragma once
// The "next mission" panel of a mission scene (AllGUI's mapPanels entry 2, shown by
// PressedNextLevelLevelClear): its button starts the mission after the current one through
// AllGUI's PressedPlayMissionBriefing; after the last mission it offers the main menu only.

#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Text.h"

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
