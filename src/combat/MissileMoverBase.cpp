/*
 * Supplies the flight, aiming and search steps that the missile movers call from their own
 * updates. turnTowards only rotates the object; drive reads the new forward axis at the next
 * physics step, and that is how steering bends the path. seek and the movers' homing share target:
 * seek fills it, and homing uses ahead to decide when to let it go. The removal delay is fixed in
 * start, while nearEndDetonation reads lifetime anew on each call.
 */
#include "combat/MissileMoverBase.h"

#include "combat/Damage.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "physics/Body.h"

void MissileMoverBase::start() {
    startTime = static_cast<float>(engine().time().time);
    scene().destroy(&object(), lifetime);
}

ts::Body* MissileMoverBase::drivenBody() {
    ts::Body* body = object().getComponent<ts::Body>();
    if (!body && !reportedNoBody_) {
        reportedNoBody_ = true;
        ts::Log::Error(type().name + " on '" + object().path() +
                       "' needs a Body to fly; its physics step does nothing");
    }
    return body;
}

void MissileMoverBase::drive(ts::Body& body) {
    ts::Random& random = engine().random();
    const ts::Vec3 jitter(random.range(-noise.x, noise.x), random.range(-noise.y, noise.y),
                          random.range(-noise.z, noise.z));
    // Replaces the whole velocity, so nothing carries over from the step before. The jitter is not
    // scaled by the step: with the defaults and a 0.02 s step it reaches 20 per axis against a
    // drive of 1.6.
    body.setVelocity(object().forward() * speed * engine().time().fixedDeltaTime + jitter);
}

void MissileMoverBase::nearEndDetonation() {
    // With the default lifetime of 5 s this holds back until 4.5 s after the start; later calls
    // reach Active again for as long as the object exists.
    if (engine().time().time < startTime + lifetime - kEarlyDetonation)
        return;
    if (Damage* damage = object().getComponent<Damage>())
        damage->Active();
}

void MissileMoverBase::turnTowards(const ts::Vec3& aim) {
    const ts::Quat look = ts::LookRotation(aim - object().position());
    const float share = engine().time().deltaTime * turnRate;
    object().setRotation(ts::Slerp(object().rotation(), look, share));
}

bool MissileMoverBase::ahead(const ts::Vec3& point) const {
    const ts::Vec3 d = ts::Normalized(point - object().position());
    // The default lockCone of 0.5 is the cosine of 60 degrees, so the cone reaches that far to
    // each side of the nose.
    return glm::dot(d, object().forward()) >= lockCone;
}

void MissileMoverBase::seek() {
    // Counts until it has passed lockDelayFrames: at 40, the first 41 calls only count and the
    // next one can search.
    if (frameCounter <= lockDelayFrames) {
        ++frameCounter;
    } else if (!locked && !target) {
        const ts::Vec3 own = object().position();
        const ts::Vec3 nose = object().forward();
        float best = 2147483648.0f; // beyond any range
        for (const std::string& tag : targetTags) {
            for (ts::Object* candidate : scene().findAllWithTag(tag)) {
                const ts::Vec3 offset = candidate->position() - own;
                const float dist = glm::length(offset);
                if (dist >= static_cast<float>(lockDistance) ||
                    glm::dot(ts::Normalized(offset), nose) < lockCone)
                    continue;
                locked = true;
                // Strictly nearer: on equal distances the first one found stays.
                if (dist < best) {
                    target = candidate;
                    best = dist;
                }
            }
        }
    }
    // Also covers a target that homing dropped: clearing locked lets the next call search again,
    // without a new delay.
    if (!target)
        locked = false;
}
