/*
 * Simulates a particle effect on the CPU and answers how each particle looks now. Starting seeds
 * the private random generator, notes the object's position and emits the burst. Every later
 * update measures the object's velocity, ages, moves and removes particles, then emits what the
 * rate owes. The const methods at the end turn a stored particle, kept in world or object space,
 * into a world position, width, colour and streak. The start must run before the first update,
 * which relies on the seed and the noted position.
 */
#include "render/ParticleEmitter.h"

#include "engine/Engine.h"
#include "engine/Object.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ts {

TS_COMPONENT(ParticleEmitter) {
    t.field("sprite", &ParticleEmitter::sprite);
    t.field("additive", &ParticleEmitter::additive);
    t.field("burst", &ParticleEmitter::burst);
    t.field("rate", &ParticleEmitter::rate);
    t.field("duration", &ParticleEmitter::duration);
    t.field("lifetime", &ParticleEmitter::lifetime);
    t.field("speed", &ParticleEmitter::speed);
    t.field("direction", &ParticleEmitter::direction);
    t.field("spread", &ParticleEmitter::spread);
    t.field("radius", &ParticleEmitter::radius);
    t.field("size", &ParticleEmitter::size);
    t.field("startColor", &ParticleEmitter::startColor);
    t.field("endColor", &ParticleEmitter::endColor);
    t.field("gravity", &ParticleEmitter::gravity);
    t.field("drag", &ParticleEmitter::drag);
    t.field("stretch", &ParticleEmitter::stretch);
    t.field("localSpace", &ParticleEmitter::localSpace);
    t.field("maxParticles", &ParticleEmitter::maxParticles);
}

// Three xorshift steps advance the state, then its low 24 bits are scaled to 0..1, both ends
// included. A float holds 24-bit integers exactly, so the division starts from an exact value. A
// zero state would stay zero for good.
float ParticleEmitter::random01() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ & 0xffffff) / static_cast<float>(0xffffff);
}

void ParticleEmitter::start() {
    // Seeded from the object's path and the frame, so each copy of an effect differs while a
    // run stays repeatable.
    const size_t h = std::hash<std::string>{}(object().path()) ^
                     (static_cast<size_t>(engine().time().frameCount) * 0x9e3779b9u);
    // Folds the high half of the hash into the low one before narrowing; the set low bit keeps the
    // xorshift state from being zero.
    random_ = static_cast<uint32_t>(h ^ (h >> 32)) | 1u;
    // Without this the first update would take the object's distance from the origin as one
    // frame's move.
    lastPosition_ = object().position();
    emit(burst);
}

void ParticleEmitter::emit(int count) {
    // A direction too short to normalize falls back to straight up instead of giving NaN.
    const Vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : kUp;
    // Two unit vectors square to the axis, to tilt each particle off it.
    const Vec3 side =
        glm::normalize(std::abs(axis.y) < 0.9f ? glm::cross(axis, kUp) : glm::cross(axis, kRight));
    const Vec3 other = glm::cross(axis, side);
    // A spread of 0 gives cosine 1, so every z below is 1, along the axis; 180 gives -1, so z runs
    // over 1..-1, the whole sphere.
    const float cosSpread = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    const Quat turn = localSpace ? Quat(1, 0, 0, 0) : object().rotation();
    const Vec3 origin = localSpace ? Vec3(0.0f) : object().position();
    // Particles beyond the limit are dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // Directions spread evenly over the cap of the cone.
        const float z = 1.0f - random01() * (1.0f - cosSpread);
        const float around = random01() * 6.2831853f;
        // z and r satisfy z * z + r * r = 1, so the direction has unit length and the speed alone
        // sets the velocity. The max guards the root against rounding below zero.
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vec3 local = axis * z + (side * std::cos(around) + other * std::sin(around)) * r;
        Particle p;
        const Vec3 within = Vec3(random01(), random01(), random01()) * 2.0f - 1.0f;
        p.position = origin + turn * (within * radius);
        p.velocity = turn * local * glm::mix(speed.x, speed.y, random01());
        // The floor of a millisecond keeps age / life from dividing by zero.
        p.life = std::max(glm::mix(lifetime.x, lifetime.y, random01()), 1e-3f);
        p.spin = random01() * 6.2831853f;
        particles_.push_back(p);
    }
}

void ParticleEmitter::update() {
    const float dt = engine().time().deltaTime;
    // Holds everything while time stands still, and protects the division by dt below.
    if (dt <= 0.0f)
        return;
    const Vec3 now = object().position();
    objectVelocity_ = (now - lastPosition_) / dt;
    lastPosition_ = now;
    // The exponential makes the drag over a given time independent of how many frames it is cut
    // into.
    const float keep = std::exp(-drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep + Vec3(0.0f, -gravity * dt, 0.0f);
        p.position += p.velocity * dt;
    }
    // Removal comes before emission, so new particles can use the freed places and are first seen
    // at age 0.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    clock_ += dt;
    if (rate > 0.0f && (duration <= 0.0f || clock_ <= duration)) {
        // Fractions carry over between frames: at rate 40 and dt 0.0625, 2.5 are owed, 2 are
        // emitted and 0.5 stays; the next frame owes 3.
        owed_ += rate * dt;
        const int due = static_cast<int>(owed_);
        owed_ -= static_cast<float>(due);
        emit(due);
    }
}

Vec3 ParticleEmitter::worldPosition(const Particle& p) const {
    return localSpace ? object().position() + object().rotation() * p.position : p.position;
}

float ParticleEmitter::sizeOf(const Particle& p) const {
    return glm::mix(size.x, size.y, std::clamp(p.age / p.life, 0.0f, 1.0f));
}

Vec4 ParticleEmitter::colorOf(const Particle& p) const {
    return glm::mix(startColor, endColor, std::clamp(p.age / p.life, 0.0f, 1.0f));
}

Vec3 ParticleEmitter::stretchOf(const Particle& p) const {
    if (stretch <= 0.0f)
        return Vec3(0.0f);
    const Vec3 velocity =
        localSpace ? object().rotation() * p.velocity + objectVelocity_ : p.velocity;
    // A streak longer than this reads as a beam, not a round in flight.
    constexpr float kLongest = 30.0f; // units
    // Speed 900 with stretch 0.05 gives 45 units, which is scaled by 30 / 45 down to 30 with its
    // direction kept.
    const Vec3 v = velocity * stretch;
    const float length = glm::length(v);
    return length > kLongest ? v * (kLongest / length) : v;
}

} // namespace ts
