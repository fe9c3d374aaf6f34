#pragma once
// The common base of the destroyers of trucks, ships and anti-aircraft guns: the vehicle's
// health, lowered by the "SetDamage" message; a damaged stage once per life when health falls
// below the threshold (smoke, burnt textures); a death sequence at zero, run again by every
// further hit until the object is gone. Feeds the enemyHealthBar on the same object.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/TypeRegistry.h"
#include "render/Renderer.h"

#include <vector>

class VehicleDestroyer : public ts::Component {
public:
    // --- configuration ---
    float health = 100.0f;                        // points; dies at 0 or below
    float blameThreshold = 20.0f;                 // below it the damaged stage runs
    std::vector<ts::Ref<ts::Object>> smokePoints; // where smoke and explosions appear
    ts::Template smokeTemplate;                   // spawned at each point when damaged
    ts::Template explosionTemplate;               // spawned at each point on death; may be empty
    std::vector<ts::Ref<ts::Renderer>> damagedRenderers; // take the burnt textures
    std::vector<ts::Texture> burntTextures;              // index-aligned with damagedRenderers
    std::vector<ts::Ref<ts::Object>> gunners;            // objects carrying ShootBullet

    // --- state ---
    bool blamed = false; // the damaged stage has run

    // --- operations ---
    // Receiver of "SetDamage": loses `amount` health, runs the damaged stage once when below
    // the threshold and the death sequence at 0 or below, then updates the health bar.
    void SetDamage(int amount);
    // The damaged stage.
    virtual void SetBlame() = 0;

    // --- moments ---
    // Shows the full health on the object's health bar.
    void start() override;

    // Registers the fields above (and SetDamage, SetBlame) on a derived destroyer.
    template <class T>
    static void DescribeBase(ts::TypeBuilder<T>& t) {
        t.field("health", &VehicleDestroyer::health);
        t.field("blameThreshold", &VehicleDestroyer::blameThreshold);
        t.field("smokePoints", &VehicleDestroyer::smokePoints);
        t.field("smokeTemplate", &VehicleDestroyer::smokeTemplate);
        t.field("explosionTemplate", &VehicleDestroyer::explosionTemplate);
        t.field("damagedRenderers", &VehicleDestroyer::damagedRenderers);
        t.field("burntTextures", &VehicleDestroyer::burntTextures);
        t.field("gunners", &VehicleDestroyer::gunners);
        t.field("blamed", &VehicleDestroyer::blamed);
        t.message("SetDamage", &T::SetDamage);
        t.operation("SetBlame", &T::SetBlame);
    }

protected:
    // The vehicle's death sequence.
    virtual void die() = 0;

    // Steps the derived sequences are made of.
    void spawnSmoke();
    void showBurntTextures();
    void makePartsPhysical();
    // Spawns the explosion at every smoke point; attached to the vehicle and removed after
    // `lifetime` seconds when `attached`.
    void explode(bool attached, float lifetime = 0.0f);
    void silenceGunners();
};
