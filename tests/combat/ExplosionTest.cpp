// Blasts without damage: every body in the sphere is pushed, kinematic ones too.
#include "CombatTestKit.h"

#include "physics/Body.h"

namespace {

using combat_test::CombatWorld;

TEST(ExplosionBlast, PushesDynamicBodiesInsideTheRadiusOnly) {
    CombatWorld w;
    // Gravity is off, so a crate that the blast misses keeps a velocity of exactly zero.
    auto crate = [&](const char* name, float z) {
        return w.build({{"name", name},
                        {"position", {0, 0, z}},
                        {"components",
                         {{{"type", "Body"}, {"useGravity", false}},
                          {{"type", "SphereShape"}, {"radius", 0.5}}}}});
    };
    ts::Object* near = crate("near", 4.0f);
    ts::Object* far = crate("far", 30.0f);
    w.frames(1);
    // The blast sits at the origin with radius 10: the crate at 4 is inside and must be driven
    // away along +z, while the one at 30 is out of reach.
    w.build({{"name", "blast"},
             {"components", {{{"type", "Explosion"}, {"blastForce", 500}, {"blastRadius", 10}}}}});
    w.frames(3);
    EXPECT_GT(near->getComponent<ts::Body>()->velocity().z, 0.0f);
    EXPECT_EQ(far->getComponent<ts::Body>()->velocity(), ts::Vec3(0.0f));
}

} // namespace
