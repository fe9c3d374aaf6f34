/*
 * Shows a vehicle's or soldier's health near its place on screen when it is close to the middle of
 * the view. The destroyers push health in through InitHealth and RecvHealthVal. Each frame update
 * decides whether the bar may show and stores its screen position; onGUI later draws from that
 * stored state and adds the central box test.
 */
#include "enemies/enemyHealthBar.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "physics/Physics.h"
#include "player/GlobalGameState.h"
#include "render/Gui.h"

#include <algorithm>

TS_COMPONENT(enemyHealthBar) {
    t.field("health", &enemyHealthBar::health);
    t.field("maxHealth", &enemyHealthBar::maxHealth);
    t.field("worldPosition", &enemyHealthBar::worldPosition);
    t.field("screenPosition", &enemyHealthBar::screenPosition);
    t.field("barWidth", &enemyHealthBar::barWidth);
    t.field("barOffset", &enemyHealthBar::barOffset);
    t.field("backgroundTexture", &enemyHealthBar::backgroundTexture);
    t.field("fillTexture", &enemyHealthBar::fillTexture);
    t.field("screenWidth", &enemyHealthBar::screenWidth);
    t.field("screenHeight", &enemyHealthBar::screenHeight);
    t.field("mainCamera", &enemyHealthBar::mainCamera);
    t.field("cameraObject", &enemyHealthBar::cameraObject);
    t.field("frameCount", &enemyHealthBar::frameCount);
    t.field("visible", &enemyHealthBar::visible);
    t.operation("InitHealth", &enemyHealthBar::InitHealth);
    t.operation("RecvHealthVal", &enemyHealthBar::RecvHealthVal);
}

// Sets the full mark that fillWidth divides by, so it has to come before the first RecvHealthVal.
void enemyHealthBar::InitHealth(float value) {
    health = value;
    maxHealth = value;
}

void enemyHealthBar::RecvHealthVal(float value) {
    // A killing hit can push health below zero; the clamp keeps the fill width from turning
    // negative.
    health = std::max(value, 0.0f);
}

void enemyHealthBar::awake() {
    // Read once, so the central box and the vertical flip in onGUI keep using this size
    // afterwards.
    screenWidth = engine().screenWidth();
    screenHeight = engine().screenHeight();
    // Two separate lookups: the camera serves the depth test and the projection, the named object
    // the distance and the line of sight. Update needs both.
    mainCamera = ts::Camera::Main(scene());
    cameraObject = scene().find("Main Camera");
}

void enemyHealthBar::start() {
    backgroundTexture = GlobalGameState::healthBarBackTexture;
    fillTexture = GlobalGameState::healthBarFillTexture;
}

void enemyHealthBar::update() {
    // A paused game hides the bar, and the start-up frame count stands still too.
    if (engine().time().timeScale == 0.0f) {
        visible = false;
        return;
    }
    if (++frameCount < kWaitFrames)
        return;
    const ts::Object* cameraAt = cameraObject.get();
    const ts::Camera* camera = mainCamera.get();
    if (!cameraAt || !camera) {
        // Update comes back here every frame while a camera is missing; the flag keeps the log to
        // one warning per bar.
        if (!reportedNoCamera_) {
            reportedNoCamera_ = true;
            ts::Log::Warning("enemyHealthBar on '" + object().path() +
                             "': no main camera or no object named \"Main Camera\"; the bar "
                             "is not drawn");
        }
        return;
    }
    if (glm::distance(object().position(), cameraAt->position()) > kMaxDistance) {
        visible = false;
        return;
    }
    // Must be stored before the depth test, which reads it.
    worldPosition = object().position();
    // The depth test guards the projection below, since a point behind the camera can still
    // project to plausible screen coordinates. It also comes before the costlier line cast, which
    // is skipped when it fails.
    if (!inFrontOfCamera(*camera) || hiddenByCollider(*cameraAt)) {
        visible = false;
        return;
    }
    screenPosition = camera->worldToScreenPoint(worldPosition);
    visible = true;
}

bool enemyHealthBar::inFrontOfCamera(const ts::Camera& camera) const {
    const ts::Object& eye = camera.object();
    // Measures depth along the view axis, not distance: a target 10 units ahead and 50 to the side
    // counts as 10.
    return glm::dot(eye.forward(), worldPosition - eye.position()) >= kMinDepth;
}

bool enemyHealthBar::hiddenByCollider(const ts::Object& camera) const {
    return scene().physics().linecast(object().position(), camera.position()).has_value();
}

bool enemyHealthBar::insideCentralBox() const {
    // At 1920 by 1080 the box runs from 896 up to but not including 1024 across, and from 486 up
    // to but not including 594 in height.
    const int W = screenWidth;
    const int H = screenHeight;
    const int left = W / 2 - W / 30;
    const int bottom = H / 2 - H / 20;
    return screenPosition.x >= left && screenPosition.x < left + W / 15 &&
           screenPosition.y >= bottom && screenPosition.y < bottom + H / 10;
}

float enemyHealthBar::fillWidth() const {
    // A bar fed a full health of 0 has nothing to fill rather than an endless fill.
    if (maxHealth <= 0.0f)
        return 0.0f;
    // With 25 of 100 health left, a quarter of kBarLength is filled.
    return health * kBarLength / maxHealth;
}

void enemyHealthBar::onGUI() {
    if (!visible || !insideCentralBox())
        return;
    ts::Gui& gui = ts::Gui::Of(engine());
    // barWidth only sets the shift to the left; the drawn length is kBarLength, so the bar is
    // centred when the two agree.
    const float left = screenPosition.x - static_cast<float>(barWidth / 2);
    // Screen points count upwards from the bottom and the GUI downwards from the top: at height
    // 1080, a y of 500 becomes 580 before barOffset lifts the bar.
    const float top = static_cast<float>(screenHeight) - screenPosition.y - barOffset;
    gui.drawTexture({left, top, kBarLength, kBarHeight}, backgroundTexture);
    // Set after the background is drawn, so the health colour is applied to the fill.
    gui.setColor(ColoursOf(GlobalGameState::palette).health);
    gui.drawTexture({left, top, fillWidth(), kBarHeight}, fillTexture);
}
