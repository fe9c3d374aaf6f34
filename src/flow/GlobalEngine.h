#pragma once
// The process-wide record that carries the switches, the progress and the chosen mission from
// scene to scene, and the preference keys the game reads and writes. Only the class-level
// fields are used; the record lives from program start to program end.

#include "engine/Component.h"

class GlobalEngine : public ts::Component {
public:
    // --- the record (values at program start) ---
    static inline bool soundOn = true;     // all game audio audible
    static inline bool musicSwitch = true; // the menu music switch
    static inline int maxLevel = 0;        // highest unlocked mission, 1 to 30
    static inline int selectedMission = 0; // mission being played, 1 to 30

    // --- preference keys ---
    static constexpr const char* kSoundKey = "Sound";
    static constexpr const char* kMusicKey = "Music";
    static constexpr const char* kMaxLevelKey = "MaxLevel";
    static constexpr const char* kCurrentLevelKey = "currentLevel";
    static constexpr const char* kSoundFxKey = "soundfx";
    static constexpr const char* kLevelKey = "level";

    static constexpr int kMissionCount = 30;
    static constexpr int kMissionsPerMap = 3;

    // The progress after clearing `mission` with `progress` unlocked: the larger of the two
    // (the mission after `mission`, the progress), never above the last mission.
    static int ProgressAfterClear(int mission, int progress);
    // How many of the nine map groups are unlocked: thresholds 2, 5, ..., 26 (3j - 1) reached.
    static int UnlockedGroups(int progress);
    // Back to the values at program start (a fresh run).
    static void Reset();
};
