/*
 * Prepares the panel that leads from a cleared mission to the next. Each time it is enabled it
 * reads the current mission again and sets the button, the label and the menu button.
 */
#include "flow/NextMissionPanel.h"

#include "engine/TypeRegistry.h"
#include "flow/GlobalEngine.h"
#include "flow/LoadScene.h"

#include <string>

TS_COMPONENT(NextMissionPanel) {
    t.field("nextButton", &NextMissionPanel::nextButton);
    t.field("label", &NextMissionPanel::label);
    t.field("menuButton", &NextMissionPanel::menuButton);
    t.field("nextMission", &NextMissionPanel::nextMission);
}

void NextMissionPanel::onEnable() {
    const int current = GlobalEngine::selectedMission;
    const bool hasNext = current >= 1 && current < GlobalEngine::kMissionCount;
    // Mission 29 leads to 30; mission 30, or one out of range, gives 0 and hides the button.
    nextMission = hasNext ? current + 1 : 0;
    if (nextButton) {
        nextButton->object().setActive(hasNext);
        // Other bindings on the button keep their arguments.
        for (ts::Binding& binding : nextButton->onClick)
            if (binding.operation == "PressedPlayMissionBriefing")
                binding.argument = nextMission;
    }
    if (label)
        label->setText(hasNext ? "Next: mission " + std::to_string(nextMission) + ", " +
                                     LoadScene::SceneForMission(nextMission)
                               : "All missions cleared!");
    if (menuButton)
        menuButton->setActive(true);
}
