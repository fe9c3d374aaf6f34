/*
 * Runs once at start: finds the shapes in the sphere, plays one sound at its centre and pushes the
 * bodies behind those shapes, leaving health untouched.
 */
#include "combat/Explosion.h"

#include "audio/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "physics/Body.h"
#include "physics/Physics.h"
#include "physics/Shape.h"

TS_COMPONENT(Explosion) {
    t.field("blastForce", &Explosion::blastForce);
    t.field("blastRadius", &Explosion::blastRadius);
    t.field("blastSounds", &Explosion::blastSounds);
}

void Explosion::start() {
    const ts::Vec3 centre = object().position();
    const float radius = static_cast<float>(blastRadius);
    const std::vector<ts::Shape*> shapes = scene().physics().overlapSphere(centre, radius);
    if (!blastSounds.empty()) {
        const int pick = engine().random().range(0, static_cast<int>(blastSounds.size()));
        ts::AudioPlayer::PlayClipAtPoint(scene(), blastSounds[pick], centre);
    }
    // Shapes without a body are passed over, while a body with two shapes in range is pushed
    // twice.
    for (ts::Shape* shape : shapes)
        if (ts::Body* body = shape->attachedBody())
            body->addExplosionForce(static_cast<float>(blastForce), centre, radius, kUpwards);
}
