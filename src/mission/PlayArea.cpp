/*
 * Keeps the helicopter within a circle on the x/z plane. Each physics step measures the distance,
 * updates the warning and, past the edge, first turns the heading inwards and then damps the
 * outward speed. Height and vertical speed are left alone.
 */
#include "mission/PlayArea.h"

#include "player/PlayerControl.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"
#include "physics/Body.h"

#include <cmath>

TS_COMPONENT(PlayArea) {
    t.field("player", &PlayArea::player);
    t.field("warning", &PlayArea::warning);
    t.field("center", &PlayArea::center);
    t.field("radius", &PlayArea::radius);
    t.field("margin", &PlayArea::margin);
    t.field("turnRate", &PlayArea::turnRate);
    t.field("brakeTime", &PlayArea::brakeTime);
    t.field("outside", &PlayArea::outside);
}

namespace {

// The signed turn in degrees, in (-180, 180], from heading `from` to heading `to`.
float TurnBetween(float from, float to) {
    // fmod keeps the sign, so d lies between -360 and 360 and one correction is enough: from 350
    // to 10 gives -340, then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    if (d <= -180.0f)
        d += 360.0f;
    return d;
}

} // namespace

float PlayArea::distanceFromCenter(const ts::Vec3& world) const {
    return std::hypot(world.x - center.x, world.z - center.z);
}

float PlayArea::headingToCenter(const ts::Vec3& world) const {
    // x comes before z because heading 0 points along +z and 90 along +x. From a point due +x of
    // the centre the result is -90, which becomes 270.
    const float degrees = std::atan2(center.x - world.x, center.z - world.z) * 180.0f / 3.14159265f;
    return ts::Repeat360(degrees);
}

void PlayArea::start() {
    if (!player)
        player = scene().find("Player");
    setWarning(false);
}

void PlayArea::fixedUpdate() {
    ts::Object* helicopter = player.get();
    if (!helicopter)
        return;
    outside = distanceFromCenter(helicopter->position()) > radius;
    setWarning(outside);
    if (!outside)
        return;
    const float dt = engine().time().fixedDeltaTime;
    turnBack(*helicopter, dt);
    brake(*helicopter, dt);
}

void PlayArea::turnBack(ts::Object& helicopter, float dt) {
    const float wanted = headingToCenter(helicopter.position());
    // The most one step may turn: 90 degrees per second at 0.02 s is 1.8 degrees. The clamps below
    // stop at the wanted heading instead of swinging past it.
    const float step = turnRate * dt;
    // The player control steers by its target angles; turning those keeps its bank and pitch.
    if (PlayerControl* control = helicopter.getComponent<PlayerControl>()) {
        const float turn = TurnBetween(control->targetAngles.y, wanted);
        control->targetAngles.y += std::clamp(turn, -step, step);
        return;
    }
    ts::Vec3 angles = helicopter.eulerAngles();
    angles.y += std::clamp(TurnBetween(angles.y, wanted), -step, step);
    helicopter.setEulerAngles(angles);
}

void PlayArea::brake(ts::Object& helicopter, float dt) const {
    const ts::Vec3 p = helicopter.position();
    const float distance = distanceFromCenter(p);
    // At the centre there is no outward direction, and the division below would be by zero.
    if (distance <= 0.0f)
        return;
    const ts::Vec3 out{(p.x - center.x) / distance, 0.0f, (p.z - center.z) / distance};
    const bool held = distance >= radius + margin;
    if (held)
        helicopter.setPosition(
            {center.x + out.x * (radius + margin), p.y, center.z + out.z * (radius + margin)});
    ts::Body* body = helicopter.getComponent<ts::Body>();
    if (!body)
        return;
    const ts::Vec3 v = body->velocity();
    const float outward = glm::dot(v, out);
    // Already moving inwards or along the edge: the way back is not slowed.
    if (outward <= 0.0f)
        return;
    // The exponential makes the fade independent of the step length: 0.02 s with brakeTime 0.5
    // keeps about 96%. At the outer limit, or with no positive brakeTime, all outward speed goes
    // at once, which also avoids dividing by zero.
    const float keep = held || brakeTime <= 0.0f ? 0.0f : std::exp(-dt / brakeTime);
    body->setVelocity(v - out * (outward * (1.0f - keep)));
}

void PlayArea::setWarning(bool shown) {
    if (ts::Object* w = warning.get(); w && w->activeSelf() != shown)
        w->setActive(shown);
}
