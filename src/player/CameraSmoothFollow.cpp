/*
 * Moves its own object after a target in each physics step: it first turns to a point ahead of the
 * target, then closes part of the gap to a place behind and above it. start must run first, since
 * fixedUpdate does nothing until camera_ is set, or while the target is missing.
 */
#include "player/CameraSmoothFollow.h"

#include "engine/Engine.h"

TS_COMPONENT(CameraSmoothFollow) {
    t.field("target", &CameraSmoothFollow::target);
    t.field("offset", &CameraSmoothFollow::offset);
}

void CameraSmoothFollow::start() {
    camera_ = &object();
}

void CameraSmoothFollow::fixedUpdate() {
    ts::Object* followed = target.get();
    ts::Object* cam = camera_.get();
    if (!followed || !cam)
        return;
    const ts::Vec3 p = followed->position();
    const ts::Vec3 f = followed->forward();
    const ts::Vec3 u = followed->up();
    // The look-at uses the camera position of the previous step.
    cam->lookAt(p + f * offset.x, ts::kUp);
    // Height is a multiple of the follow distance: with offset.y 0.3 and offset.z 10, the place is
    // 10 units behind and 3 above, along the target's own axes, so it swings as the target pitches
    // or rolls.
    const ts::Vec3 desired = p + offset.z * (u * offset.y - f);
    const ts::Vec3 current = cam->position();
    // The share grows with the gap: at a 0.02 s step, a gap of 10 gives 0.2 and a move of 2 units,
    // while a gap of 2 moves 0.08. The clamp stops an overshoot once the gap passes 50.
    const float k = ts::Clamp01(glm::distance(desired, current) * engine().time().fixedDeltaTime);
    cam->setPosition(current + (desired - current) * k);
}
