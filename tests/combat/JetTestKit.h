#pragma once
// Jets, helicopters and carrier pieces as the flight, pilot and launch tests build them, in the
// combat test world. One physics step per frame.

#include "CombatTestKit.h"

#include "combat/AIController.h"
#include "combat/FlightSystem.h"

#include "engine/Math.h"
#include "physics/Body.h"

#include <string>

namespace jet_test {

using combat_test::CombatWorld;
using ts::Json;

inline constexpr float kStep = 0.02f;

inline Json Vec(const ts::Vec3& v) {
    return Json::array({v.x, v.y, v.z});
}

// Extra fields merged into one component entry.
inline Json With(Json component, const Json& fields) {
    for (auto it = fields.begin(); it != fields.end(); ++it)
        component[it.key()] = it.value();
    return component;
}

// A jet named `name`: a body without gravity, a box, the flight model and pilot with the given
// fields, and a WeaponController over one gun that fires a bare round ("test_impact") per frame.
inline Json Jet(const std::string& name, const ts::Vec3& position, const Json& flight = {},
                const Json& pilot = {}, const ts::Vec3& euler = ts::Vec3(0.0f)) {
    const std::string gun = name + "/weapon/Gun";
    return {{"name", name},
            {"tag", "AirEnemy"},
            {"position", Vec(position)},
            {"rotation", Vec(euler)},
            {"components",
             {{{"type", "Body"}, {"mass", 10}, {"useGravity", false}},
              {{"type", "BoxShape"}, {"size", {2, 1.6, 4}}},
              With({{"type", "FlightSystem"}}, flight),
              With({{"type", "AIController"}}, pilot),
              {{"type", "WeaponController"}, {"launchers", {gun}}}}},
            {"children",
             {{{"name", "weapon"},
               {"children",
                {{{"name", "Gun"},
                  {"position", {0, 0, 7}},
                  {"components",
                   {{{"type", "WeaponLauncher"},
                     {"projectileTemplate", "test_impact"},
                     {"projectileLifetime", 1000},
                     {"fireInterval", 0},
                     {"unlimitedMagazine", true},
                     {"muzzles", {gun}}}}}}}}}}}};
}

// The player's helicopter: a still box named "Player".
inline Json Player(const ts::Vec3& position) {
    return {{"name", "Player"},
            {"tag", "Player"},
            {"position", Vec(position)},
            {"components", {{{"type", "BoxShape"}, {"size", {3, 3, 9}}}}}};
}

// The rounds the jets' guns have fired so far.
inline int Rounds(const CombatWorld& w) {
    return w.count("test_impact(Clone)");
}

inline void Steps(CombatWorld& w, int count) {
    w.frames(count, kStep);
}

} // namespace jet_test
