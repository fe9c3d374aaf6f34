/*
 * Chooses each frame between hovering, a route step and the handover, by the full 3D distance to
 * the player. Switching itself off leaves the helicopter's movement to the combat component.
 */
#include "enemies/HelicopterBehaviour.h"

#include "enemies/HelicopterBehaviourF.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

TS_COMPONENT(HelicopterBehaviour) {
    RouteFollower::Describe(t);
    t.field("player", &HelicopterBehaviour::player);
}

void HelicopterBehaviour::start() {
    if (PatrolRoute* r = route.get())
        r->Register(object().parent() ? *object().parent() : object());
    currentPointIndex = 0;
    if (!player)
        player = ts::Ref<ts::Object>(scene().find("Player"));
}

void HelicopterBehaviour::update() {
    const ts::Object* target = player.get();
    if (!hasRoute() || !target)
        return;
    const float distance = glm::distance(target->position(), object().position());
    if (distance > kWakeDistance)
        return;
    // At 250 units both switches happen in this one update; the step below still runs, so the
    // helicopter does not pause during the change.
    if (distance < kCombatDistance) {
        if (HelicopterBehaviourF* combat = object().getComponent<HelicopterBehaviourF>())
            combat->setEnabled(true);
        setEnabled(false);
    }
    stepAlongRoute(object(), engine().time().deltaTime);
}
