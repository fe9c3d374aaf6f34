#pragma once
// The mission record: one process-wide set of class-level fields holding the player's health,
// the three ammunition counters with their per-mission starting tables, and the two textures of
// the enemies' health bars. Read and written directly by the player control, the launchers,
// the ammunition display, the touch host and the health bars.

#include "platform/Assets.h"
#include "platform/Component.h"

#include <array>
#include <cstdint>

class GlobalGameState : public ts::Component {
public:
    static constexpr int kMissionCount = 30;
    using MissionTable = std::array<int32_t, kMissionCount>;

    // --- the player (health points) ---
    static inline float maxHealth = 1000.0f; // full health; never changed by the game
    static inline float health = 1000.0f;    // reset to maxHealth at every mission start

    // --- starting ammunition of mission n, at index n - 1 ---
    static MissionTable bulletsPerMission;
    static MissionTable missilesPerMission;
    static MissionTable guidedMissilesPerMission;

    // --- ammunition left in the mission ---
    static inline int32_t bullets = 0;
    static inline int32_t missiles = 0;
    static inline int32_t guidedMissiles = 0;

    // --- every enemy health bar draws with these ---
    static inline ts::Texture healthBarBackTexture;
    static inline ts::Texture healthBarFillTexture;
};
