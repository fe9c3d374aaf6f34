/*
 * Moves objects by setting their transform directly, in steps the caller scales by frame time.
 * SinkStep uses TurnAboutOwnAxis for its roll and has to be called every frame until it returns
 * true.
 */
#include "enemies/EnemyMotion.h"

#include "engine/Object.h"
#include "engine/Scene.h"

namespace {
constexpr float kSinkSpeed = 1.5f;   // units per second
constexpr float kSinkRoll = 5.0f;    // degrees per second
constexpr float kSunkDepth = -10.0f; // world y below which a sinking vessel is removed
} // namespace

void TurnAboutOwnAxis(ts::Object& object, const ts::Vec3& localAxis, float degrees) {
    const ts::Quat rotation = object.rotation();
    // The rotation is applied twice, so for an object yawed by 90 degrees kForward ends up turned
    // by 180 and points backwards in the world.
    const ts::Vec3 axis = ts::Normalized(rotation * (rotation * localAxis));
    if (axis == ts::Vec3(0.0f))
        return;
    // Multiplied from the left because the axis is in world terms.
    object.setRotation(ts::AngleAxis(degrees, axis) * rotation);
}

bool SinkStep(ts::Object& object, float deltaTime) {
    ts::Vec3 p = object.position();
    p.y -= kSinkSpeed * deltaTime;
    object.setPosition(p);
    TurnAboutOwnAxis(object, ts::kForward, kSinkRoll * deltaTime);
    // From y = 0 a vessel needs about 6.7 s to get here, 10 units at 1.5 per second.
    if (object.position().y >= kSunkDepth)
        return false;
    object.scene().destroy(&object);
    return true;
}
