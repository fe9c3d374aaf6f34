/*
 * Puts conditions in front of the shared route step: a usable route, a player, nearness and a
 * clear way. The ray is cast last, so distant trucks cost no physics query.
 */
#include "enemies/TruckBehaviours.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "physics/Physics.h"

TS_COMPONENT(TruckBehaviours) {
    RouteFollower::Describe(t);
    t.field("player", &TruckBehaviours::player);
    t.field("checkObstacleAhead", &TruckBehaviours::checkObstacleAhead);
}

void TruckBehaviours::start() {
    if (!player)
        player = ts::Ref<ts::Object>(scene().find("Player"));
    joinRoute(object());
}

void TruckBehaviours::update() {
    const ts::Object* target = player.get();
    if (!hasRoute() || !target)
        return;
    if (glm::distance(target->position(), object().position()) > kWakeDistance)
        return;
    // Standing leaves index and direction untouched, so the truck resumes towards the same point
    // in the first clear frame.
    if (checkObstacleAhead && wayBlocked())
        return;
    stepAlongRoute(object(), engine().time().deltaTime);
}

bool TruckBehaviours::wayBlocked() const {
    // Raising the start along the truck's own up axis keeps the ray parallel to its body on a
    // slope.
    const ts::Vec3 from = object().position() + object().up() * kRayHeight;
    return scene().physics().raycast(from, object().forward(), kLookAhead).has_value();
}
