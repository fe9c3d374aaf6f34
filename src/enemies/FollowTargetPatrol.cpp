/*
 * Each frame this copies the target's position onto its own object and then turns the object by
 * spinSpeed times the frame time, so the default of 1 makes a full turn in 360 seconds.
 */
#include "enemies/FollowTargetPatrol.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

TS_COMPONENT(FollowTargetPatrol) {
    t.field("target", &FollowTargetPatrol::target);
    t.field("spinSpeed", &FollowTargetPatrol::spinSpeed);
}

void FollowTargetPatrol::start() {
    if (!target)
        target = ts::Ref<ts::Object>(scene().find("Player"));
}

void FollowTargetPatrol::update() {
    const ts::Object* on = target.get();
    if (!on)
        return;
    object().setPosition(on->position());
    object().rotate(ts::Vec3(0.0f, engine().time().deltaTime * spinSpeed, 0.0f), ts::Space::Self);
}
