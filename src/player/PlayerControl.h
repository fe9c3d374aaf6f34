#pragma once
// The player's attack helicopter (the object "Player"): tilt steering every physics step,
// thrust and fire from the touch zones every frame, the mission's ammunition at start, the
// out-of-ammunition report, and the damage taken from enemy projectiles.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "player/HittedGUI.h"
#include "player/PlayerOptions.h"
#include "player/WeaponLauncher.h"
#include "ui/Image.h"
#include "ui/TouchControls.h"

class GlobalGameState;

class PlayerControl : public ts::Component {
public:
    // --- configuration ---
    ts::Ref<ts::Object> hudItem1;
    ts::Ref<ts::Object> hudItem2;
    ts::Ref<ts::Object> hudItem3;
    ts::Ref<ts::Object> hudItem4;
    ts::Ref<ts::Object> hudItem5;
    ts::Ref<ts::Object> hudItem6;
    ts::Ref<ts::Object> defeatPanel;
    float yawRate = 10.0f;       // degrees of heading per physics step per unit of sideways tilt
    float rollFactor = 50.0f;    // degrees of bank per unit of sideways tilt
    float pitchFactor = 50.0f;   // degrees of pitch per unit of forward tilt
    float rotationBlend = 10.0f; // blend factor towards the target orientation, clamped to [0, 1]
    float thrustScale = 1.0f;
    float thrust = 10.0f;         // force per second of frame time along the nose
    float rotorPitchRise = 0.22f; // the rotor sound's pitch at full forward thrust is 1 + this
    ts::Vec3 targetAngles{0.0f};  // target pitch, heading (unwrapped) and bank, degrees
    ts::Ref<WeaponLauncher> missileLauncher; // zone 3
    ts::Ref<WeaponLauncher> gunLauncher;     // zone 2
    ts::Ref<WeaponLauncher> specialLauncher; // zone 4
    ts::Vec3 tiltReference{0.0f};            // accelerometer at start: the neutral tilt (g)
    // Calibration, sensitivity, dead zone and inversion: read from the store at start and
    // replaced by the settings panel when the player changes them.
    PlayerOptions options;
    ts::Ref<ts::Image> healthBar; // its colour follows the palette (see ShowPalette)
    ts::Ref<HittedGUI> hitFlash;

    // --- moments ---
    // Target angles from the placement, launchers, neutral tilt, options, the mission's
    // ammunition, the health bar's colour.
    void start() override;
    // Out-of-ammunition report (once per mission).
    void update() override;
    // Tilt steering and the height clamp.
    void fixedUpdate() override;
    // Damage from enemy projectiles, the health bar and the defeat.
    void onCollisionEnter(const ts::Contact& contact) override;

    // --- operations ---
    // Thrust and fire from the touch zones; called once per frame by the HUD host.
    void ControlByTouch(ts::TouchControls& controller, GlobalGameState& hudState);
    // Applies this frame's thrust: forward, or reverse at half strength.
    void SetTriggerState(bool pressed, bool forward);
    // A timed sequence for scene events: after 5 s, stop time and show the defeat panel.
    ts::Sequence MissionFail();
    // Colours the health bar for GlobalGameState::palette: its health colour, or in the
    // default palette the colour the scene gave the bar. Called at start and by the settings
    // panel.
    void ShowPalette();

private:
    void lookUpLaunchers();
    void setMissionAmmunition();
    void takeHit(const std::string& name);
    void defeat();
    void followThrustWithRotor(float load);

    bool outOfAmmunitionReported_ = false;
    ts::Vec4 sceneHealthBarColor_{1.0f}; // the health bar's colour as the scene set it
    float rotorLoad_ = 0.0f;             // 0 hovering .. 1 full forward thrust, eased
};
