/*
 * Flies the helicopter from tilt and touch input and turns enemy hits into lost health and defeat.
 * start captures the heading and neutral tilt that fixedUpdate steers from, and loads the shared
 * ammunition counters that update watches. Each frame the HUD host calls ControlByTouch, which
 * pushes the body, eases the rotor sound and fires the launchers. Contacts lower
 * GlobalGameState::health, and once it is zero or less the helicopter object is destroyed.
 */
#include "player/PlayerControl.h"

#include "flow/AllGUI.h"
#include "flow/GlobalEngine.h"
#include "mission/Indicator.h"
#include "player/GlobalGameState.h"

#include "audio/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "physics/Body.h"

#include <algorithm>

TS_COMPONENT(PlayerControl) {
    t.field("hudItem1", &PlayerControl::hudItem1);
    t.field("hudItem2", &PlayerControl::hudItem2);
    t.field("hudItem3", &PlayerControl::hudItem3);
    t.field("hudItem4", &PlayerControl::hudItem4);
    t.field("hudItem5", &PlayerControl::hudItem5);
    t.field("hudItem6", &PlayerControl::hudItem6);
    t.field("defeatPanel", &PlayerControl::defeatPanel);
    t.field("yawRate", &PlayerControl::yawRate);
    t.field("rollFactor", &PlayerControl::rollFactor);
    t.field("pitchFactor", &PlayerControl::pitchFactor);
    t.field("rotationBlend", &PlayerControl::rotationBlend);
    t.field("thrustScale", &PlayerControl::thrustScale);
    t.field("thrust", &PlayerControl::thrust);
    t.field("rotorPitchRise", &PlayerControl::rotorPitchRise);
    t.field("targetAngles", &PlayerControl::targetAngles);
    t.field("missileLauncher", &PlayerControl::missileLauncher);
    t.field("gunLauncher", &PlayerControl::gunLauncher);
    t.field("specialLauncher", &PlayerControl::specialLauncher);
    t.field("tiltReference", &PlayerControl::tiltReference);
    t.field("healthBar", &PlayerControl::healthBar);
    t.field("hitFlash", &PlayerControl::hitFlash);
    t.operation("MissionFail", &PlayerControl::MissionFail);
}

namespace {

void SetShown(const ts::Ref<ts::Object>& o, bool shown) {
    if (ts::Object* target = o.get())
        target->setActive(shown);
}

// Null when the path finds no object or the object has no launcher; firing then skips that weapon.
WeaponLauncher* LauncherAt(ts::Scene& scene, const char* path) {
    ts::Object* o = scene.find(path);
    return o ? o->getComponent<WeaponLauncher>() : nullptr;
}

} // namespace

// --- start ---

void PlayerControl::start() {
    // Steering continues from the placed orientation, so the helicopter does not swing round on
    // its first steps.
    targetAngles = object().eulerAngles();
    lookUpLaunchers();
    tiltReference = engine().input().acceleration();
    options = PlayerOptions::Load(engine().prefs());
    // Must come before the first update, which would take counters still at zero for spent
    // ammunition and report a failure.
    setMissionAmmunition();
    // Saved before ShowPalette paints over it; the default palette needs this colour to return to.
    if (const ts::Image* bar = healthBar.get())
        sceneHealthBarColor_ = bar->color;
    ShowPalette();
}

void PlayerControl::ShowPalette() {
    ts::Image* bar = healthBar.get();
    if (!bar)
        return;
    const MarkerPalette palette = GlobalGameState::palette;
    bar->color =
        palette == MarkerPalette::Default ? sceneHealthBarColor_ : ColoursOf(palette).health;
}

void PlayerControl::lookUpLaunchers() {
    // A launcher set in the scene wins; the path is only a fallback. The special launcher has no
    // fallback and stays as the scene set it.
    if (!missileLauncher)
        missileLauncher = LauncherAt(scene(), "Player/weapon/Missile");
    if (!gunLauncher)
        gunLauncher = LauncherAt(scene(), "Player/weapon/Bullet");
}

void PlayerControl::setMissionAmmunition() {
    const int m = GlobalEngine::selectedMission;
    // A mission scene entered without a briefing keeps the counters as they are.
    if (m < 1 || m > GlobalGameState::kMissionCount)
        return;
    // The tables start at mission 1, so mission 30 reads index 29.
    GlobalGameState::bullets = GlobalGameState::bulletsPerMission[m - 1];
    GlobalGameState::missiles = GlobalGameState::missilesPerMission[m - 1];
    GlobalGameState::guidedMissiles = GlobalGameState::guidedMissilesPerMission[m - 1];
}

// --- every frame ---

void PlayerControl::update() {
    if (outOfAmmunitionReported_)
        return;
    if (GlobalGameState::bullets > 0 || GlobalGameState::missiles > 0 ||
        GlobalGameState::guidedMissiles > 0)
        return;
    // Set before the lookup, so the report is tried once even when the canvas or its AllGUI is
    // missing.
    outOfAmmunitionReported_ = true;
    ts::Object* canvas = scene().find("Canvas");
    if (AllGUI* gui = canvas ? canvas->getComponent<AllGUI>() : nullptr)
        gui->MissionFail();
}

void PlayerControl::ControlByTouch(ts::TouchControls& controller, GlobalGameState& hudState) {
    // Looked up in this order: forward, reverse, missile, gun, special.
    const bool forward = controller.zonePressed(0);
    const bool reverse = controller.zonePressed(1);
    const bool missile = controller.zonePressed(3);
    const bool gun = controller.zonePressed(2);
    const bool special = controller.zonePressed(4);
    // Both calls add their force. With both zones held the net push is half the forward thrust (1
    // - 0.5), while the rotor load below counts as full forward.
    SetTriggerState(forward, true);
    SetTriggerState(reverse, false);
    followThrustWithRotor(forward ? 1.0f : reverse ? 0.5f : 0.0f);
    if (missile && missileLauncher)
        missileLauncher->Shoot();
    if (gun && gunLauncher)
        gunLauncher->Shoot();
    if (special && specialLauncher)
        specialLauncher->Shoot();
}

void PlayerControl::followThrustWithRotor(float load) {
    // The rotor winds up over about a third of a second, as an engine taking the load would.
    const float dt = engine().time().deltaTime;
    // Moves a share of the remaining gap: with dt 0.03 a load going from 0 to 1 reaches 0.1, then
    // 0.19. The cap at 1 keeps a frame longer than 0.3 s from overshooting, and a dt of 0 holds
    // the pitch.
    rotorLoad_ += (load - rotorLoad_) * std::min(1.0f, dt / 0.3f);
    if (ts::AudioPlayer* rotor = object().getComponent<ts::AudioPlayer>())
        rotor->setPitch(1.0f + rotorPitchRise * rotorLoad_);
}

void PlayerControl::SetTriggerState(bool pressed, bool forward) {
    if (!pressed)
        return;
    ts::Body* body = object().getComponent<ts::Body>();
    if (!body)
        return;
    const float dt = engine().time().deltaTime;
    // With the default thrust of 10 and scale of 1, a 0.02 s frame gives 0.2 forward or -0.1 in
    // reverse.
    const float f = forward ? thrust * thrustScale * dt : -0.5f * thrust * thrustScale * dt;
    body->addRelativeForce({0.0f, 0.0f, f}, ts::ForceMode::Force);
}

// --- every physics step ---

void PlayerControl::fixedUpdate() {
    const ts::Vec3 a = engine().input().acceleration();
    const float dt = engine().time().fixedDeltaTime;
    const ts::Vec2 tilt = options.steeringTilt(a, tiltReference);
    const float dx = tilt.x;
    const float dy = tilt.y;
    // Heading adds up per step without dt, so the fixed step length sets the turn rate: a tilt of
    // 0.1 at the default rate turns 1 degree a step, 50 degrees a second at 0.02 s steps.
    targetAngles.y = targetAngles.y + dx * yawRate;
    // Bank and pitch ease towards an angle set by the tilt instead of adding up, so they level out
    // when the tilt returns to neutral. A sideways tilt of 0.5 aims for a bank of -25 degrees and
    // closes 2% of the gap in a 0.02 s step.
    targetAngles.z = ts::Lerp(targetAngles.z, -dx * rollFactor, dt);
    targetAngles.x = ts::Lerp(targetAngles.x, dy * pitchFactor, dt);
    ts::Object& helicopter = object();
    // The default blend of 10 clamps to 1, which takes the target orientation at once; the
    // smoothing then comes only from the easing above.
    helicopter.setRotation(
        ts::Nlerp(helicopter.rotation(), ts::FromEuler(targetAngles), ts::Clamp01(rotationBlend)));
    const ts::Vec3 p = helicopter.position();
    helicopter.setPosition({p.x, std::clamp(p.y, 40.0f, 110.0f), p.z});
}

// --- contacts ---

void PlayerControl::onCollisionEnter(const ts::Contact& contact) {
    const ts::Object* other = contact.object ? contact.object : contact.collider;
    // An empty name matches no projectile, so a contact without an object costs no health.
    takeHit(other ? other->name() : std::string());
    const float health = GlobalGameState::health;
    if (health > 0.0f) {
        // Any contact survived refreshes the bar, harmful or not. Health 750 of 1000 gives a fill
        // of 0.75.
        if (ts::Image* bar = healthBar.get())
            bar->fillAmount = (health * 100.0f / GlobalGameState::maxHealth) / 100.0f;
        return;
    }
    // From 1000 health, 66 bullets leave 10 and the 67th takes it to -5, which ends here.
    defeat();
}

void PlayerControl::takeHit(const std::string& name) {
    // The match is exact, "(Clone)" suffix included: renaming a projectile's template without
    // changing these strings stops its damage.
    if (name == "bullet_enemy(Clone)" || name == "bullet_enemy air(Clone)") {
        GlobalGameState::health = GlobalGameState::health - 15.0f;
        if (HittedGUI* flash = hitFlash.get())
            flash->HittedBullet();
    } else if (name == "bullet_rocket enemy(Clone)" || name == "guided_missile enemy(Clone)") {
        // The enemy helicopter's homing missile hurts like a rocket.
        GlobalGameState::health = GlobalGameState::health - 20.0f;
        if (HittedGUI* flash = hitFlash.get())
            flash->HittedMissile();
    }
}

void PlayerControl::defeat() {
    if (AllGUI* gui = AllGUI::instance.get())
        gui->playeroff();
    SetShown(defeatPanel, true);
    SetShown(hudItem5, false);
    SetShown(hudItem6, false);
    SetShown(hudItem3, false);
    SetShown(hudItem1, false);
    SetShown(hudItem2, false);
    // Last, because the lines above still use this component's references.
    scene().destroy(&object());
}

// --- the scene-bound failure sequence ---

ts::Sequence PlayerControl::MissionFail() {
    // The wait comes before time is stopped; nothing in this sequence starts time again.
    co_await ts::WaitSeconds{5.0f};
    engine().setTimeScale(0.0f);
    SetShown(hudItem6, false);
    SetShown(hudItem3, false);
    SetShown(hudItem1, false);
    SetShown(hudItem4, false);
    SetShown(defeatPanel, true);
    // Unlike in defeat, the helicopter stays in the scene, so its indicator has to be switched off
    // by itself.
    if (ts::Object* helicopter = scene().find("Player"))
        if (Indicator* indicator = helicopter->getComponent<Indicator>())
            indicator->setEnabled(false);
}
