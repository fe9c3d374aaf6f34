/*
 * Turns damage messages into health loss, passes each new value to the health bar on the same
 * object, and on death spawns the explosion and schedules the removal.
 */
#include "enemies/RangeTarget.h"

#include "enemies/enemyHealthBar.h"

#include "engine/Object.h"
#include "engine/Scene.h"

TS_COMPONENT(RangeTarget) {
    t.field("health", &RangeTarget::health);
    t.field("explosionTemplate", &RangeTarget::explosionTemplate);
    t.field("removeDelay", &RangeTarget::removeDelay);
    t.message("SetDamage", &RangeTarget::SetDamage);
}

void RangeTarget::start() {
    if (enemyHealthBar* bar = object().getComponent<enemyHealthBar>())
        bar->InitHealth(static_cast<float>(health));
}

void RangeTarget::SetDamage(int amount) {
    // The object stays for removeDelay after dying; without this, a hit in that time would spawn a
    // second explosion.
    if (dead_)
        return;
    health = health - amount;
    // The bar is told before the death check, so it also receives the final value, which can be
    // negative: 100 less two hits of 60 gives -20.
    if (enemyHealthBar* bar = object().getComponent<enemyHealthBar>())
        bar->RecvHealthVal(static_cast<float>(health));
    if (health > 0)
        return;
    dead_ = true;
    if (!explosionTemplate.empty())
        scene().spawn(explosionTemplate, object().position(), ts::Quat(1, 0, 0, 0));
    object().setTag("Untagged");
    scene().destroy(&object(), removeDelay);
}
