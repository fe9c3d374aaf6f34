/*
 * Scatters debris once, at start. Each piece is spawned at a random offset with the spawner's
 * rotation, gets its removal time and scale, and is pushed if it has a body. The pieces are
 * separate objects, and the spawner keeps no hold on them afterwards.
 */
#include "combat/ExplosionObject.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "physics/Body.h"

TS_COMPONENT(ExplosionObject) {
    t.field("forceRange", &ExplosionObject::forceRange);
    t.field("debrisTemplate", &ExplosionObject::debrisTemplate);
    t.field("debrisCount", &ExplosionObject::debrisCount);
    t.field("debrisScale", &ExplosionObject::debrisScale);
    t.field("debrisLifetime", &ExplosionObject::debrisLifetime);
    t.field("randomScale", &ExplosionObject::randomScale);
}

void ExplosionObject::start() {
    if (debrisTemplate.empty())
        return;
    for (int i = 0; i < debrisCount; ++i)
        spawnPiece();
}

ts::Vec3 ExplosionObject::randomOffset() const {
    // Tenths of a unit: up to 1.9 upward but only 1 downward.
    ts::Random& random = engine().random();
    const int a = random.range(-10, 10);
    const int b = random.range(-10, 20);
    const int c = random.range(-10, 10);
    return ts::Vec3(a, b, c) / 10.0f;
}

// The integer draw leaves out its upper bound: with debrisScale 4 a randomly scaled piece gets 1,
// 2 or 3.
int ExplosionObject::pieceScale() const {
    return randomScale ? engine().random().range(1, debrisScale) : debrisScale;
}

void ExplosionObject::spawnPiece() {
    const ts::Vec3 at = object().position() + randomOffset();
    ts::Object* piece = scene().spawn(debrisTemplate, at, object().rotation());
    if (!piece)
        return;
    scene().destroy(piece, debrisLifetime);
    const int s = pieceScale();
    if (s >= 1)
        piece->setLocalScale(ts::Vec3(static_cast<float>(s)));
    // Each axis is drawn on its own and evenly to both sides, so a forceRange of (5, 0, 5) pushes
    // pieces only sideways.
    if (ts::Body* body = piece->getComponent<ts::Body>()) {
        ts::Random& random = engine().random();
        body->addForce({random.range(-forceRange.x, forceRange.x),
                        random.range(-forceRange.y, forceRange.y),
                        random.range(-forceRange.z, forceRange.z)});
    }
}
