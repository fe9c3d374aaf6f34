#pragma once
// A variant of the HUD host that runs the touch-control layer without driving the player.
// It keeps class-level copies of the health values and textures of its own, which nothing
// else reads.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "render/Camera.h"
#include "ui/TouchControls.h"

class PlayerControl;

class Countdownmissile : public ts::Component {
public:
    // --- configuration ---
    ts::Ref<PlayerControl> player;
    ts::Ref<ts::Camera> sceneCamera;
    ts::Ref<ts::TouchControls> touchControls;
    ts::Texture healthBarBack;
    ts::Texture healthBarFill;

    // --- its own class-level copies ---
    static inline float maxHealth = 1000.0f;
    static inline float health = 1000.0f;
    static inline ts::Texture healthBarBackTexture;
    static inline ts::Texture healthBarFillTexture;

    // Reports missing references, initialises the controller, resets its health and textures.
    void start() override;
    // Polls and updates the controller.
    void update() override;
    // Draws the controller.
    void onGUI() override;
};
