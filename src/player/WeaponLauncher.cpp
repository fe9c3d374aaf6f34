/*
 * Fires a weapon mount and runs its magazine, target lock and lock markers. Shoot passes an
 * attempt through the magazine, the fire interval and the shared ammunition counts in
 * GlobalGameState, then spawns napalm, main projectiles or both. Between shots, update decays the
 * spin, searches for and checks the lock, and refills a spent magazine. The two sides meet in the
 * magazine count, which Shoot lowers and reload restores, and in lockedTarget, which a guided
 * round takes as its target. References found in start decide whether shots follow the player's
 * aim or the muzzles.
 */
#include "player/WeaponLauncher.h"

#include "combat/DamageBase.h"
#include "combat/MoverMYMissile.h"
#include "flow/AllGUI.h"
#include "mission/Indicator.h"
#include "player/GlobalGameState.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "physics/Body.h"
#include "physics/Physics.h"
#include "render/Camera.h"
#include "render/Gui.h"
#include "ui/TouchControls.h"

#include <limits>

TS_COMPONENT(WeaponLauncher) {
    WeaponBase::DescribeBase(t);
    t.field("napalmMode", &WeaponLauncher::napalmMode);
    t.field("napalmMuzzles", &WeaponLauncher::napalmMuzzles);
    t.field("napalmTemplate", &WeaponLauncher::napalmTemplate);
    t.field("fireInterval", &WeaponLauncher::fireInterval);
    t.field("spread", &WeaponLauncher::spread);
    t.field("projectilesPerShot", &WeaponLauncher::projectilesPerShot);
    t.field("magazine", &WeaponLauncher::magazine);
    t.field("magazineSize", &WeaponLauncher::magazineSize);
    t.field("unlimitedMagazine", &WeaponLauncher::unlimitedMagazine);
    t.field("reloadTime", &WeaponLauncher::reloadTime);
    t.field("showLockMarkers", &WeaponLauncher::showLockMarkers);
    t.field("candidateMarker", &WeaponLauncher::candidateMarker);
    t.field("lockedMarker", &WeaponLauncher::lockedMarker);
    t.field("candidateShapeMarker", &WeaponLauncher::candidateShapeMarker);
    t.field("lockedShapeMarker", &WeaponLauncher::lockedShapeMarker);
    t.field("lockDistance", &WeaponLauncher::lockDistance);
    t.field("lockDelay", &WeaponLauncher::lockDelay);
    t.field("lockCone", &WeaponLauncher::lockCone);
    t.field("seeker", &WeaponLauncher::seeker);
    t.field("projectileTemplate", &WeaponLauncher::projectileTemplate);
    t.field("projectileLifetime", &WeaponLauncher::projectileLifetime);
    t.field("muzzles", &WeaponLauncher::muzzles);
    t.field("launchForce", &WeaponLauncher::launchForce);
    t.field("fireSounds", &WeaponLauncher::fireSounds);
    t.field("reloadStartSound", &WeaponLauncher::reloadStartSound);
    t.field("reloadEndSound", &WeaponLauncher::reloadEndSound);
    t.field("emptySound", &WeaponLauncher::emptySound);
    t.state("lockTimer", &WeaponLauncher::lockTimer);
    t.state("lastFireTime", &WeaponLauncher::lastFireTime);
    t.state("lockedTarget", &WeaponLauncher::lockedTarget);
    t.state("currentSpin", &WeaponLauncher::currentSpin);
    t.state("reloadStartTime", &WeaponLauncher::reloadStartTime);
    t.state("audioPlayer", &WeaponLauncher::audioPlayer);
    t.state("reloading", &WeaponLauncher::reloading);
    t.state("ammoDisplay", &WeaponLauncher::ammoDisplay);
    t.state("player", &WeaponLauncher::player);
    t.state("cameraTransform", &WeaponLauncher::cameraTransform);
    t.operation("Shoot", &WeaponLauncher::Shoot);
}

namespace {

// The launcher's view of a target: the cosine off its nose and the distance.
struct Bearing {
    float cosine = 0.0f;
    float distance = 0.0f;
};

// The cosine is 1 dead ahead, 0 at right angles and negative behind. A target 30 units ahead and
// 40 to the side is 50 away with a cosine of 0.6, outside the default lockCone of 0.8.
Bearing BearingOf(const ts::Object& launcher, const ts::Object& target) {
    const ts::Vec3 to = target.position() - launcher.position();
    return {glm::dot(ts::Normalized(to), launcher.forward()), glm::length(to)};
}

} // namespace

// --- moments ---

void WeaponLauncher::start() {
    // An owner that is already set is kept; otherwise the root of the hierarchy counts as the one
    // who fires.
    if (!owner)
        owner = object().root();
    if (!audioPlayer) {
        ts::AudioPlayer* own = object().getComponent<ts::AudioPlayer>();
        audioPlayer = own ? own : object().addComponent<ts::AudioPlayer>();
    }
    ts::Object* parent = object().parent();
    ts::Object* grandparent = parent ? parent->parent() : nullptr;
    // Only a launcher exactly two levels below an object named "Player" gets a player. Elsewhere
    // it stays null, which makes fireMain shoot along the muzzles and leave the bullet and missile
    // counts alone.
    player = (grandparent && grandparent->name() == "Player") ? grandparent : nullptr;
    ts::Camera* camera = ts::Camera::Main(scene());
    cameraTransform = camera ? &camera->object() : nullptr;
    ts::Object* gui = scene().find("GUI");
    ammoDisplay = gui ? gui->getComponent<LeaveBullets>() : nullptr;
}

void WeaponLauncher::update() {
    const float now = static_cast<float>(engine().time().time);
    spin(engine().time().deltaTime);
    if (seeker)
        searchTargets(now);
    // Runs after the search, so a target picked this frame is checked at once, and before reload,
    // which may drop the lock for an empty magazine.
    keepLock(now);
    reload(now);
}

bool WeaponLauncher::missionInPlay() const {
    // The pause, failed, cleared and defeat panels and the briefing card sit where the markers
    // would cover them.
    if (const AllGUI* gui = AllGUI::instance.get();
        gui && (gui->state != GameState::InGame || gui->briefingShown()))
        return false;
    if (const ts::Object* touch = scene().find("_Touch Controller"))
        if (const auto* controls = touch->getComponent<ts::TouchControls>())
            return controls->enabled();
    return true;
}

void WeaponLauncher::onGUI() {
    if (!seeker || !missionInPlay())
        return;
    const bool shapes = DrawsShapes(GlobalGameState::palette);
    const MarkerColours colours = ColoursOf(GlobalGameState::palette);
    // Each marker falls back on its own: with a shape palette but no lockedShapeMarker, the
    // ordinary lockedMarker is drawn in the palette's colour.
    const ts::Texture& lockedTexture =
        shapes && !lockedShapeMarker.empty() ? lockedShapeMarker : lockedMarker;
    const ts::Texture& candidateTexture =
        shapes && !candidateShapeMarker.empty() ? candidateShapeMarker : candidateMarker;
    if (ts::Object* locked = lockedTarget.get())
        drawMarker(*locked, lockedTexture, colours.locked);
    for (const std::string& tag : targetTags) {
        for (ts::Object* candidate : scene().findAllWithTag(tag)) {
            const Bearing b = BearingOf(object(), *candidate);
            // The cone is 0.1 wider in cosine than the one for locking, so targets are marked
            // shortly before they can be locked. With lockCone 0.8 the limit is 0.7, about 46
            // degrees off the nose instead of 37.
            if (b.cosine >= lockCone - 0.1f && b.distance < lockDistance)
                drawMarker(*candidate, candidateTexture, colours.candidate);
        }
    }
}

// --- shooting ---

void WeaponLauncher::Shoot() {
    const float now = static_cast<float>(engine().time().time);
    if (unlimitedMagazine)
        magazine = 1;
    else if (magazine < 1)
        return;
    // The interval must have fully passed. With 0.1 seconds and a last shot at 5.0, an attempt at
    // 5.05 is dropped without a sound and one at 5.2 goes on.
    if (now <= lastFireTime + fireInterval)
        return;
    // Checked before the shot is recorded, so a dry attempt costs no magazine round and doesn't
    // restart the fire interval; clickEmpty keeps its own timing.
    if (!hasAmmunition()) {
        clickEmpty(now);
        return;
    }
    lastFireTime = now;
    currentSpin = shotSpin;
    magazine = magazine - 1;
    // The two modes are not exclusive: with both templates set, one shot releases napalm and main
    // projectiles and still takes one round from the magazine.
    if (napalmMode)
        fireNapalm();
    if (!projectileTemplate.empty())
        fireMain();
    if (audioPlayer && !fireSounds.empty())
        playOnce(fireSounds[engine().random().range(0, static_cast<int>(fireSounds.size()))]);
}

// The name selects a count that is shared by all launchers of that name. Any other name has no
// count and is limited by its magazine alone.
bool WeaponLauncher::hasAmmunition() const {
    const std::string& name = object().name();
    if (name == "Missile")
        return GlobalGameState::missiles > 0;
    if (name == "Bullet")
        return GlobalGameState::bullets > 0;
    if (name == "GuideMissile")
        return GlobalGameState::guidedMissiles >= 1;
    return true;
}

void WeaponLauncher::fireNapalm() {
    ts::Log::Info("NAPAM");
    ts::Random& random = engine().random();
    for (int shot = 0; shot < projectilesPerShot && !napalmTemplate.empty(); ++shot) {
        const float r1 = random.range(-spread, spread);
        const float r2 = random.range(-spread, spread);
        const float r3 = random.range(-spread, spread);
        // The deviation is spread times 0.002 on each world axis: a spread of 50 shifts the
        // forward vector by up to 0.1 per axis. It is drawn once per repetition, so both muzzles
        // fire in parallel.
        const ts::Vec3 d = object().forward() + ts::Vec3(r1, r2, r3) / 100.0f * 0.2f;
        for (size_t i = 0; i < 2 && i < napalmMuzzles.size(); ++i) {
            ts::Object* muzzle = napalmMuzzles[i].get();
            if (!muzzle)
                continue;
            ts::Object* copy =
                scene().spawn(napalmTemplate, muzzle->position(), muzzle->rotation());
            if (!copy)
                continue;
            if (DamageBase* damage = copy->getComponent<DamageBase>())
                damage->owner = owner;
            if (WeaponBase* weapon = copy->getComponent<WeaponBase>())
                weapon->owner = owner;
            // Replaces the muzzle's rotation given at the spawn; the muzzle decides only the
            // position and the up vector used here.
            copy->setRotation(ts::LookRotation(d, copy->up()));
            ts::Body* body = copy->getComponent<ts::Body>();
            ts::Body* ownerBody = owner ? owner->getComponent<ts::Body>() : nullptr;
            // Propelled napalm starts with the velocity of the aircraft that drops it, so it isn't
            // left behind at release.
            if (propelled && body && ownerBody)
                body->setVelocity(ownerBody->velocity());
        }
    }
}

// Gives the vector from the launcher to the point under the player's aim mark, or zero without a
// player, indicator or main camera. It is not normalised: its length is the distance to that
// point, and fireMain's push grows with it.
ts::Vec3 WeaponLauncher::aimDirection() const {
    ts::Object* helicopter = player.get();
    if (!helicopter)
        return ts::Vec3(0.0f);
    const Indicator* indicator = helicopter->getComponent<Indicator>();
    ts::Camera* camera = ts::Camera::Main(scene());
    if (!indicator || !camera)
        return ts::Vec3(0.0f);
    const ts::Ray ray = camera->screenPointToRay(indicator->aimPoint);
    const auto hit = scene().physics().raycast(ray.origin, ray.direction, 2000.0f);
    // A ray that meets nothing, such as one into the sky, still needs a point to aim at, so one
    // far along the ray stands in.
    const ts::Vec3 aimPoint = hit ? hit->point : ray.origin + ray.direction * 1000.0f;
    return aimPoint - object().position();
}

ts::Object* WeaponLauncher::spawnProjectile(const ts::Vec3& position,
                                            const ts::Quat& rotation) const {
    ts::Object* copy = scene().spawn(projectileTemplate, position, rotation);
    if (!copy)
        return nullptr;
    // The removal is scheduled at the spawn, so a round that hits nothing still goes away after
    // projectileLifetime.
    scene().destroy(copy, projectileLifetime);
    // A jet outruns its own rounds: without its owner a shot would hit the aircraft that
    // fired it as soon as the aircraft caught up with it.
    if (DamageBase* damage = copy->getComponent<DamageBase>())
        damage->owner = owner;
    if (WeaponBase* weapon = copy->getComponent<WeaponBase>())
        weapon->owner = owner;
    return copy;
}

void WeaponLauncher::fireMain() {
    // Worked out once from the launcher's position, so all muzzles of one shot share the same
    // direction.
    const ts::Vec3 a = aimDirection();
    // An aim of zero gives the identity orientation and no push.
    const ts::Quat aimRotation = ts::LookRotation(a, ts::kUp);
    if (object().name() == "GuideMissile") {
        // Guided rounds leave from the first muzzle only. If it is missing, nothing is launched
        // and no guided round is spent.
        if (muzzles.empty() || !muzzles[0])
            return;
        ts::Object* copy = spawnProjectile(muzzles[0]->position(), aimRotation);
        if (copy) {
            // The round gets the target locked at this moment; a later change of the launcher's
            // lock doesn't reach it through this assignment.
            if (MoverMYMissile* mover = copy->getComponent<MoverMYMissile>())
                mover->target = lockedTarget;
            if (ts::Body* body = copy->getComponent<ts::Body>())
                body->addForce(a * static_cast<float>(launchForce));
        }
        GlobalGameState::guidedMissiles = std::max(GlobalGameState::guidedMissiles - 1, 0);
        if (ammoDisplay)
            ammoDisplay->SetBulletCount(3, GlobalGameState::guidedMissiles);
        return;
    }
    for (const ts::Ref<ts::Object>& m : muzzles) {
        ts::Object* muzzle = m.get();
        if (!muzzle)
            continue;
        // Without a player there is no aim point, so the muzzle's own direction is used and no
        // shared ammunition is spent.
        if (!player) {
            ts::Object* copy = spawnProjectile(muzzle->position(), muzzle->rotation());
            if (copy)
                if (ts::Body* body = copy->getComponent<ts::Body>())
                    body->addForce(muzzle->forward() * static_cast<float>(launchForce));
            continue;
        }
        ts::Object* copy = spawnProjectile(muzzle->position(), aimRotation);
        if (copy)
            if (ts::Body* body = copy->getComponent<ts::Body>())
                body->addForce(a * static_cast<float>(launchForce));
        // Spent per muzzle, while the magazine loses one per shot: two muzzles use two bullets.
        // With a single bullet left both still fire, and the count stops at 0.
        spendMain();
    }
}

void WeaponLauncher::spendMain() {
    const std::string& name = object().name();
    if (name == "Bullet") {
        GlobalGameState::bullets = std::max(GlobalGameState::bullets - 1, 0);
        if (ammoDisplay)
            ammoDisplay->SetBulletCount(1, GlobalGameState::bullets);
    } else if (name == "Missile") {
        GlobalGameState::missiles = std::max(GlobalGameState::missiles - 1, 0);
        if (ammoDisplay)
            ammoDisplay->SetBulletCount(2, GlobalGameState::missiles);
    }
}

// --- every frame ---

void WeaponLauncher::spin(float dt) {
    if (ts::Object* part = spinPart.get())
        part->rotate(currentSpin * dt, ts::Space::Self);
    // Takes off a share of the spin equal to the frame time: at 0.02 seconds, 2 percent of what is
    // left. The clamp keeps a frame longer than a second from reversing the spin.
    currentSpin = currentSpin + (ts::Vec3(0.0f) - currentSpin) * std::clamp(dt, 0.0f, 1.0f);
}

void WeaponLauncher::searchTargets(float now) {
    for (const std::string& tag : targetTags) {
        // Starts afresh for each tag, so the nearest match of a later tag replaces one found under
        // an earlier tag, even if that one was closer.
        float nearest = 2147483648.0f;
        for (ts::Object* candidate : scene().findAllWithTag(tag)) {
            const Bearing b = BearingOf(object(), *candidate);
            // The delay counts from the last unlock, not from the last lock: after an unlock at 10
            // seconds with a delay of 2, locking resumes past 12. From then on the search goes on
            // each frame, and a nearer target can take over the lock.
            if (b.cosine >= lockCone && b.distance < nearest && b.distance < lockDistance &&
                now > lockTimer + lockDelay) {
                lockedTarget = candidate;
                nearest = b.distance;
            }
        }
    }
}

void WeaponLauncher::keepLock(float now) {
    ts::Object* locked = lockedTarget.get();
    if (!locked)
        return;
    const Bearing b = BearingOf(object(), *locked);
    // Either leaving the range or leaving the cone is enough to lose the lock, and unlock then
    // restarts the delay before the next one.
    if (b.distance > lockDistance || b.cosine <= lockCone)
        unlock(now);
}

void WeaponLauncher::reload(float now) {
    if (!reloading && magazine <= 0) {
        // An empty magazine also drops the lock. The lock delay and the reload start together, so
        // with the defaults the magazine is full after 1 second but a new lock takes over 2.
        unlock(now);
        reloading = true;
        reloadStartTime = now;
        if (audioPlayer && !reloadStartSound.empty())
            playOnce(reloadStartSound);
    }
    // A separate test rather than an else, so a reloadTime of 0 refills in the same call that
    // started the reload.
    if (reloading && now >= reloadStartTime + reloadTime) {
        reloading = false;
        if (audioPlayer && !reloadEndSound.empty())
            playOnce(reloadEndSound);
        magazine = magazineSize;
    }
}

void WeaponLauncher::unlock(float now) {
    // Stamped even when nothing was locked, so each call pushes the next possible lock back by
    // lockDelay.
    lockTimer = now;
    lockedTarget.reset();
}

void WeaponLauncher::clickEmpty(float now) {
    // A held trigger on a spent weapon clicks a few times a second, not once per frame.
    constexpr float kClickInterval = 0.3f; // seconds
    // A negative lastEmptyClick means no click yet, so the first one always sounds, even in the
    // opening moments of the game.
    if (emptySound.empty() || (lastEmptyClick >= 0.0f && now < lastEmptyClick + kClickInterval))
        return;
    lastEmptyClick = now;
    playOnce(emptySound);
}

void WeaponLauncher::playOnce(const ts::SoundClip& clip) {
    if (ts::AudioPlayer* p = audioPlayer.get())
        p->playOneShot(clip);
}

// --- markers ---

void WeaponLauncher::drawMarker(ts::Object& target, const ts::Texture& marker,
                                const ts::Vec4& color) const {
    if (!showLockMarkers || marker.empty())
        return;
    // A camera that is gone, or was never found in start, means no marker rather than an error.
    ts::Object* camObject = cameraTransform.get();
    ts::Camera* camera = camObject ? camObject->getComponent<ts::Camera>() : nullptr;
    if (!camera)
        return;
    ts::Gui& gui = ts::Gui::Of(engine());
    const glm::ivec2 size = gui.textureSize(marker);
    const ts::Vec3 screen = camera->worldToScreenPoint(target.position());
    const float left = screen.x - static_cast<float>(size.x / 2);
    // Screen points count y from the bottom and the GUI from the top, so y is flipped; half the
    // texture size centres the marker. On a 720 high screen, a point at y 500 with a 64 pixel
    // marker gives a top of 188.
    const float top = gui.screenHeight() - screen.y - static_cast<float>(size.y / 2);
    gui.setColor(color);
    gui.drawTexture({left, top, static_cast<float>(size.x), static_cast<float>(size.y)}, marker);
}
