/*
 * Works out mission progress for the process-wide record, resets that record, and hands its four
 * values to the state dump.
 */
#include "flow/GlobalEngine.h"

#include "engine/StateDump.h"
#include "engine/TypeRegistry.h"

#include <algorithm>

// The record has no instance fields; its values go to the dump as a process-wide record.
TS_COMPONENT(GlobalEngine) {}

namespace {
const ts::RecordDumperRegistrar kDumpGlobalEngine("GlobalEngine", [] {
    return ts::Json{{"soundOn", GlobalEngine::soundOn},
                    {"musicSwitch", GlobalEngine::musicSwitch},
                    {"maxLevel", GlobalEngine::maxLevel},
                    {"selectedMission", GlobalEngine::selectedMission}};
});
} // namespace

// Clearing 5 with progress 9 keeps 9; clearing 30 gives 31, which the cap brings back to 30.
int GlobalEngine::ProgressAfterClear(int mission, int progress) {
    return std::min(std::max(mission + 1, progress), kMissionCount);
}

int GlobalEngine::UnlockedGroups(int progress) {
    // Progress 7 reaches 2 and 5 but not 8, so it counts 2 groups.
    int groups = 0;
    for (int j = 1; j <= 9; ++j)
        if (3 * j - 1 <= progress)
            ++groups;
    return groups;
}

void GlobalEngine::Reset() {
    soundOn = true;
    musicSwitch = true;
    maxLevel = 0;
    selectedMission = 0;
}
