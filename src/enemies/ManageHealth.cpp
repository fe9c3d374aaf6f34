/*
 * Takes a vessel from collisions to sinking: a contact tagged as a bullet lowers health, reaching
 * 0 calls Dead, and Dead sets the flag that makes update run the sinking step each frame. Dead is
 * also registered as an operation, so it does not depend on health having run out.
 */
#include "enemies/ManageHealth.h"

#include "enemies/EnemyMotion.h"
#include "enemies/PatrolMoveController.h"
#include "enemies/RotateTurret.h"
#include "enemies/ShootBullet.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

TS_COMPONENT(ManageHealth) {
    t.field("vesselKind", &ManageHealth::vesselKind);
    t.field("health", &ManageHealth::health);
    t.field("explosionTemplate", &ManageHealth::explosionTemplate);
    t.field("explosionPoints", &ManageHealth::explosionPoints);
    t.field("sinking", &ManageHealth::sinking);
    t.operation("Dead", &ManageHealth::Dead);
}

namespace {
// Health a projectile of the player's takes from a small vessel, by its object's name.
float HitOf(const std::string& name) {
    if (name == "bullet_minirocket(Clone)")
        return 20.0f;
    if (name == "bullet_normal(Clone)")
        return 15.0f;
    return 0.0f;
}

// Searches the vessel and its children, and removes the component through the object that holds
// it, which may be a child. Only the first match goes.
template <class T>
void RemoveFirst(ts::Object& vessel) {
    if (T* c = vessel.getComponentInChildren<T>(true))
        c->object().removeComponent(c);
}
} // namespace

void ManageHealth::start() {
    // Overwrites whatever health was configured, so the vessel kind alone sets the starting value.
    health = vesselKind == 0 ? 20.0f : vesselKind == 1 ? 10.0f : 0.0f;
}

void ManageHealth::onCollisionEnter(const ts::Contact& contact) {
    const ts::Object* other = contact.object ? contact.object : contact.collider;
    if (!other || other->tag() != "Bullet")
        return;
    // A vessel of kind 0 dies from one mini-rocket or two bullets (20, 5, -10). An unknown name
    // takes nothing, but the check below still runs.
    health -= HitOf(other->name());
    if (health <= 0.0f)
        Dead();
}

void ManageHealth::Dead() {
    for (const ts::Ref<ts::Object>& point : explosionPoints) {
        const ts::Object* p = point.get();
        if (!p || explosionTemplate.empty())
            continue;
        if (ts::Object* blast =
                scene().spawn(explosionTemplate, p->position(), ts::Quat(1, 0, 0, 0))) {
            // As children of the vessel, the explosions follow it down.
            blast->setParent(&object());
            scene().destroy(blast, kExplosionLifetime);
        }
    }
    sinking = true;
    // The mover would otherwise keep steering the vessel along its route while it sinks.
    if (PatrolMoveController* mover = object().getComponent<PatrolMoveController>())
        object().removeComponent(mover);
    RemoveFirst<RotateTurret>(object());
    RemoveFirst<ShootBullet>(object());
}

void ManageHealth::update() {
    if (sinking)
        SinkStep(object(), engine().time().deltaTime);
}
