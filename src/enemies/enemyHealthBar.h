#pragma once
// A small health bar drawn over an enemy in the immediate-mode GUI pass while the enemy sits
// near the centre of the screen. The component owning the enemy's health feeds it. The fill
// is drawn in the health colour of GlobalGameState::palette (white in the default palette,
// the fill texture's own colour).

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "render/Camera.h"

class enemyHealthBar : public ts::Component {
public:
    // --- state (nothing is configured in the scene) ---
    float health = 100.0f;         // current health shown
    float maxHealth = 100.0f;      // health that fills the bar
    ts::Vec3 worldPosition{0.0f};  // the enemy's position at the last visibility test (world)
    ts::Vec3 screenPosition{0.0f}; // its projection: pixels from the bottom left, z the depth
    int barWidth = 30;             // pixels; centres the bar horizontally
    int barOffset = 1;             // pixels above the projected point
    ts::Texture backgroundTexture; // copied from GlobalGameState when the bar starts
    ts::Texture fillTexture;
    int screenWidth = 0; // pixels, taken when the bar is created
    int screenHeight = 0;
    ts::Ref<ts::Camera> mainCamera;   // the scene's main camera, taken when created
    ts::Ref<ts::Object> cameraObject; // the object named "Main Camera", taken when created
    int frameCount = 0;               // unpaused frames run so far
    bool visible = false;             // whether the GUI pass draws the bar

    // --- operations ---
    // The bar's current and full values both become `value`.
    void InitHealth(float value);
    // Shows a new current value, never below 0.
    void RecvHealthVal(float value);

    // --- moments ---
    // Takes the screen size and the cameras (the bar's creation).
    void awake() override;
    // Copies the two health-bar textures of the mission record.
    void start() override;
    // Decides whether the bar is visible this frame.
    void update() override;
    // Draws the bar when visible and inside the central box of the screen.
    void onGUI() override;

private:
    static constexpr float kMaxDistance = 400.0f; // units from the camera object
    static constexpr float kMinDepth = 0.8f;      // units in front of the camera along its view
    static constexpr int kWaitFrames = 4;         // the first three unpaused frames never show
    static constexpr float kBarLength = 30.0f;    // pixels at full health
    static constexpr float kBarHeight = 3.0f;     // pixels

    bool reportedNoCamera_ = false; // the missing camera is logged once

    bool inFrontOfCamera(const ts::Camera& camera) const;
    bool hiddenByCollider(const ts::Object& camera) const;
    bool insideCentralBox() const;
    float fillWidth() const;
};
