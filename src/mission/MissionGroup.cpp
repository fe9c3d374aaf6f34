#include "mission/MissionGroup.h"

#include "flow/GlobalEngine.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/TypeRegistry.h"

#include <charconv>
#include <string_view>

TS_COMPONENT(MissionGroup) {
    t.field("activeGroup", &MissionGroup::activeGroup);
}

namespace {
constexpr std::string_view kPrefix = "Mission ";
} // namespace

std::string MissionGroup::GroupName(int mission) {
    return std::string(kPrefix) + std::to_string(mission);
}

int MissionGroup::MissionOf(const std::string& groupName) {
    if (groupName.rfind(kPrefix, 0) != 0)
        return 0;
    const char* first = groupName.data() + kPrefix.size();
    const char* last = groupName.data() + groupName.size();
    int mission = 0;
    const auto [end, error] = std::from_chars(first, last, mission);
    return error == std::errc() && end == last && end != first ? mission : 0;
}

void MissionGroup::awake() {
    const std::string wanted = GroupName(GlobalEngine::selectedMission);
    const std::vector<ts::Object*>& groups = object().children();
    ts::Object* chosen = nullptr;
    for (ts::Object* group : groups)
        if (group->name() == wanted)
            chosen = group;
    if (!chosen && !groups.empty()) {
        chosen = groups.front();
        ts::Log::Info("MissionGroup on '" + object().path() + "': no group '" + wanted +
                      "'; playing '" + chosen->name() + "'");
        // Opened without a briefing: the helicopter's ammunition and the briefing follow the
        // mission played. Another map's mission (a test, a scene loaded by name) is kept.
        const int played = MissionOf(chosen->name());
        if (GlobalEngine::selectedMission == 0 && played > 0)
            GlobalEngine::selectedMission = played;
    }
    // Copied: activating a group wakes its components, which may add objects.
    const std::vector<ts::Object*> all = groups;
    for (ts::Object* group : all)
        if (group != chosen)
            group->setActive(false);
    activeGroup = chosen ? chosen->name() : std::string();
    if (chosen)
        chosen->setActive(true);
}
