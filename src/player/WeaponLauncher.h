#pragma once
// One weapon mount: spawns projectiles from templates at its muzzles, limits its rate of fire,
// empties and reloads a magazine, and (as a seeker) locks onto targets and marks them.
// The launcher's object name selects its ammunition: "Bullet", "Missile" or "GuideMissile".
// The markers are drawn in the colours of GlobalGameState::palette; a colour-blind palette
// draws the white shape markers when they are set.

#include "combat/WeaponBase.h"
#include "player/LeaveBullets.h"

#include "audio/AudioPlayer.h"
#include "engine/Assets.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

#include <vector>

class WeaponLauncher : public WeaponBase {
public:
    // --- configuration ---
    bool napalmMode = false;
    std::vector<ts::Ref<ts::Object>> napalmMuzzles; // the first two are used
    ts::Template napalmTemplate;
    float fireInterval = 0.1f;  // seconds between two shots
    float spread = 0.0f;        // napalm-mode direction deviation
    int projectilesPerShot = 1; // napalm-mode repetitions per shot
    int magazine = 10;          // shots left before a reload
    int magazineSize = 10;
    bool unlimitedMagazine = false;
    float reloadTime = 1.0f; // seconds
    bool showLockMarkers = true;
    ts::Texture candidateMarker;
    ts::Texture lockedMarker;
    // White markers of the colour-blind palettes, in place of the two above when set; the
    // locked one differs from the candidate's by shape.
    ts::Texture candidateShapeMarker;
    ts::Texture lockedShapeMarker;
    float lockDistance = 200.0f; // units
    float lockDelay = 2.0f;      // seconds after the last unlock before a new lock
    float lockCone = 0.8f;       // smallest cosine to the launcher's forward axis
    bool seeker = false;
    ts::Template projectileTemplate;
    float projectileLifetime = 4.0f; // seconds
    std::vector<ts::Ref<ts::Object>> muzzles;
    int launchForce = 300;
    std::vector<ts::SoundClip> fireSounds;
    ts::SoundClip reloadStartSound;
    ts::SoundClip reloadEndSound;
    ts::SoundClip emptySound; // clicks while the trigger is held and the ammunition is spent

    // --- run-time state ---
    float lockTimer = 0.0f;    // game time of the last unlock
    float lastFireTime = 0.0f; // game time of the last shot
    ts::Ref<ts::Object> lockedTarget;
    ts::Vec3 currentSpin{0.0f};
    float reloadStartTime = 0.0f;
    ts::Ref<ts::AudioPlayer> audioPlayer;
    bool reloading = false;
    ts::Ref<LeaveBullets> ammoDisplay;
    ts::Ref<ts::Object> player;
    ts::Ref<ts::Object> cameraTransform;
    float lastEmptyClick = -1.0f; // game time of the last empty click

    // --- moments ---
    // Finds the owner, audio player, player helicopter, camera and ammunition display.
    void start() override;
    // Spin, target search, lock keeping, reload.
    void update() override;
    // Lock markers (seekers only), while the mission is played: the screen controller is
    // `InGame` (or absent) and the touch control is enabled (or absent).
    void onGUI() override;

    // --- operations ---
    // One firing attempt; fires when the magazine, the interval and the ammunition allow it.
    void Shoot();

private:
    bool hasAmmunition() const;
    void fireNapalm();
    void fireMain();
    ts::Vec3 aimDirection() const;
    ts::Object* spawnProjectile(const ts::Vec3& position, const ts::Quat& rotation) const;
    void spendMain();
    void spin(float dt);
    void searchTargets(float now);
    void keepLock(float now);
    void reload(float now);
    void unlock(float now);
    void playOnce(const ts::SoundClip& clip);
    void clickEmpty(float now);
    bool missionInPlay() const;
    void drawMarker(ts::Object& target, const ts::Texture& marker, const ts::Vec4& color) const;
};
