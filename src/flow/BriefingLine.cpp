/*
 * Shows the selected mission's line in a text at start, reading the mission number once from
 * GlobalEngine.
 */
#include "flow/BriefingLine.h"

#include "flow/GlobalEngine.h"

#include "engine/TypeRegistry.h"

TS_COMPONENT(BriefingLine) {
    t.field("lines", &BriefingLine::lines);
    t.field("firstMission", &BriefingLine::firstMission);
    t.field("text", &BriefingLine::text);
    t.field("heading", &BriefingLine::heading);
}

std::string BriefingLine::lineFor(int mission) const {
    // With firstMission 11, mission 13 reads lines[2]; mission 10 gives -1 and so an empty string.
    const int index = mission - firstMission;
    if (index < 0 || index >= static_cast<int>(lines.size()))
        return {};
    return lines[index];
}

void BriefingLine::start() {
    const int mission = GlobalEngine::selectedMission;
    if (text)
        text->setText(lineFor(mission));
    // Without a line the heading stays as it was, while the text above is still set to empty.
    if (heading && !lineFor(mission).empty())
        heading->setText("Mission " + std::to_string(mission));
}
