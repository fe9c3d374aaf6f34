#pragma once
// Camera-facing sprites thrown from an object: smoke, fire, explosions, muzzle flashes,
// splashes, tracers and sparks. The renderer draws every live particle as a quad facing the
// camera, added to the light behind it (`additive`) or blended over it by its alpha.
//
// Particles are simulated every frame on scaled game time (a paused game holds them) with the
// emitter's own random numbers, so effects never change the game's random sequence; headless
// runs simulate them too. Units: positions in world units (or object-local with `localSpace`),
// speeds in units per second, times in seconds, angles in degrees. A particle's size and
// colour go linearly from their start to their end value over its life. Particles go with
// their object: an effect lasts as long as the object that carries it.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace ts {

class ParticleEmitter : public Component {
public:
    // --- configuration ---
    Texture sprite{"textures/particle_smoke.png"};
    bool additive = false;            // adds light (fire, flashes, sparks); else alpha-blended
    int burst = 0;                    // particles emitted when the emitter starts
    float rate = 0.0f;                // particles per second after that
    float duration = 0.0f;            // seconds the rate lasts; 0: as long as the object
    Vec2 lifetime{1.0f, 1.0f};        // seconds, least and most
    Vec2 speed{0.0f, 0.0f};           // units per second, least and most
    Vec3 direction{0.0f, 1.0f, 0.0f}; // object-local axis the particles leave along
    float spread = 180.0f;            // degrees off that axis (180: every way)
    float radius = 0.0f;              // units: particles start anywhere within this ball
    Vec2 size{1.0f, 1.0f};            // units: width at birth and at death
    Vec4 startColor{1.0f};
    Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity = 0.0f;    // units per second squared downwards (negative: rises)
    float drag = 0.0f;       // speed scaled by exp(-drag x t)
    float stretch = 0.0f;    // seconds of travel a quad is stretched along (tracers, sparks)
    bool localSpace = false; // particles ride with the object (muzzle flashes, tracers)
    int maxParticles = 256;  // more are not emitted

    struct Particle {
        Vec3 position{0.0f}; // world, or object-local with localSpace
        Vec3 velocity{0.0f}; // same frame, units per second
        float age = 0.0f;    // seconds
        float life = 1.0f;   // seconds
        float spin = 0.0f;   // radians, the sprite's turn on screen
    };

    // --- state ---
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle as drawn: world position, width (units), colour, and the world vector its
    // quad is stretched along (zero when not stretched).
    Vec3 worldPosition(const Particle& p) const;
    float sizeOf(const Particle& p) const;
    Vec4 colorOf(const Particle& p) const;
    Vec3 stretchOf(const Particle& p) const;

    // --- moments ---
    // Emits the burst.
    void start() override;
    // Ages and moves the particles, drops the dead ones and emits at the rate.
    void update() override;

private:
    void emit(int count);
    float random01();

    std::vector<Particle> particles_;
    float clock_ = 0.0f;  // seconds since start
    float owed_ = 0.0f;   // particles due at the rate but not yet emitted
    uint32_t random_ = 1; // xorshift state
    Vec3 lastPosition_{0.0f};
    Vec3 objectVelocity_{0.0f}; // world, from the last frame's move
};

} // namespace ts
