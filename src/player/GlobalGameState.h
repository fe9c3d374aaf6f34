#pragma once
// The mission record: one process-wide set of class-level fields holding the player's health,
// the three ammunition counters with their per-mission starting tables, the two textures of
// the enemies' health bars and the palette the radar, the lock markers and the health bars
// draw in. Read and written directly by the player control, the launchers, the ammunition
// display, the touch host, the radar, the health bars and the settings panel.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "player/MarkerPalette.h"
#include "render/Camera.h"
#include "ui/TouchControls.h"

#include <array>
#include <cstdint>

class PlayerControl;

// Each mission scene also holds one instance: the in-mission HUD host, which runs the
// touch-control layer and hands it to the player control once per frame.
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

    // --- the radar, the lock markers and the health bars draw in this palette ---
    // Read from the store when a mission's HUD host wakes; the settings panel changes it.
    static inline MarkerPalette palette = MarkerPalette::Default;

    // --- the scene's HUD host (instance fields, set in the scene) ---
    ts::Ref<PlayerControl> player;            // the player's helicopter
    ts::Ref<ts::Camera> sceneCamera;          // only tested for presence at start
    ts::Ref<ts::TouchControls> touchControls; // the mission's on-screen zones
    ts::Texture healthBarBack;                // copied to healthBarBackTexture at wake
    ts::Texture healthBarFill;                // copied to healthBarFillTexture at wake

    // Publishes the enemy health-bar textures and the stored palette, before any bar starts.
    void awake() override;
    // Reports missing references, initialises the controller and restores the player's health.
    void start() override;
    // Polls and updates the controller, then lets the player act on it while the player exists.
    void update() override;
    // Draws the controller.
    void onGUI() override;
};
