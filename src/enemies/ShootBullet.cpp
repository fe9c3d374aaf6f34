/*
 * Each frame passes a chain of gates before one bullet is spawned: a target and a template, range
 * and sight, the firing phase, and the interval since the last shot. Phases and shots are timed by
 * stored game-time stamps, which keep ageing while the player is away, but a phase changes only in
 * a frame that passes the range and sight gates.
 */
#include "enemies/ShootBullet.h"

#include "enemies/GunnerAim.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

TS_COMPONENT(ShootBullet) {
    t.field("player", &ShootBullet::player);
    t.field("bulletTemplate", &ShootBullet::bulletTemplate);
    t.field("spread", &ShootBullet::spread);
    t.field("fireInterval", &ShootBullet::fireInterval);
    t.field("burstTime", &ShootBullet::burstTime);
    t.field("pauseTime", &ShootBullet::pauseTime);
    t.field("rangeKind", &ShootBullet::rangeKind);
    t.field("range", &ShootBullet::range);
    t.field("pauseStart", &ShootBullet::pauseStart);
    t.field("burstStart", &ShootBullet::burstStart);
    t.field("lastShotTime", &ShootBullet::lastShotTime);
    t.field("holdFire", &ShootBullet::holdFire);
}

void ShootBullet::start() {
    if (!player)
        player = ts::Ref<ts::Object>(scene().find("Player"));
    range = RangeOfKind(rangeKind);
}

void ShootBullet::update() {
    const ts::Object* target = player.get();
    if (!target || bulletTemplate.empty())
        return;
    const ts::Vec3 gun = object().position();
    if (glm::distance(gun, target->position()) > range ||
        !InSight(scene(), gun, target->position(), range))
        return;
    const double now = engine().time().time;
    // Comes before the holdFire test, so the frame that ends a pause can already fire.
    switchPhase(now);
    if (holdFire || now - lastShotTime <= fireInterval)
        return;
    lastShotTime = static_cast<float>(now);
    fire(*target);
}

// Makes at most one switch per call. If burstStart is 10 and the player is next seen at 50, 40
// exceeds the 1 s burst, so the gun first holds for 2 s; had it been holding when contact was
// lost, it would fire at once.
void ShootBullet::switchPhase(double now) {
    if (now - pauseStart > pauseTime && holdFire) {
        holdFire = false;
        burstStart = static_cast<float>(now);
    } else if (now - burstStart > burstTime && !holdFire) {
        holdFire = true;
        pauseStart = static_cast<float>(now);
    }
}

void ShootBullet::fire(const ts::Object& target) {
    const ts::Vec3 gun = object().position();
    // The offset is a length, not an angle, so the scatter narrows with distance: 3 units is about
    // 6 degrees at 30 units but about 1 degree at 150.
    const ts::Vec3 aim = target.position() + ts::Vec3(0.0f, kAimHeight, 0.0f) - gun +
                         engine().random().insideUnitSphere() * spread;
    scene().spawn(bulletTemplate, gun, ts::LookRotation(aim, ts::kUp));
}
