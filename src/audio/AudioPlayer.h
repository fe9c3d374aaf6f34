#pragma once
// An audio player on an object: one clip (looped or not) plus overlapping one-shots.
// 3D players sound from their object's position; the listener follows the main camera.
//
// The player keeps its own clock: positions advance by the frame's scaled delta time, wrap
// when looping and stop a clip at its end, with or without an audio device (so a headless
// run holds the same state a device would hear). Pausing and stopping act on the whole
// player, one-shots included. A disabled player, or one on an inactive object, is stopped.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace ts {

class AudioSystem;
struct VoiceParams;
class Scene;

class AudioPlayer : public Component {
public:
    // --- configuration ---
    SoundClip clip;
    bool loop = false;
    float volume = 1.0f;        // 0..1
    bool mute = false;          // a muted player plays on silently
    bool spatial = false;       // 3D: sounds from the object's position
    bool playOnAwake = false;   // starts each time its object becomes active
    float minDistance = 10.0f;  // units: full volume inside (3D)
    float maxDistance = 500.0f; // units: no further fading beyond (3D)
    bool music = false;         // follows the music volume (else the effects volume)
    float pitch = 1.0f;         // playback rate of the clip and one-shots (2: an octave up),
                                // clamped to kLowestPitch..kHighestPitch; the clocks follow it

    // --- operations ---
    // Plays `clip` from its start (resumes paused one-shots). An empty or unreadable clip
    // leaves the player stopped.
    void play();
    // Plays a clip once over whatever is playing (one-shots overlap on the same player; the
    // oldest is dropped beyond kMaxOneShots). `volumeScale` multiplies `volume`.
    void playOneShot(const SoundClip& oneShot, float volumeScale = 1.0f);
    // Holds the clip and the one-shots where they are; nothing when nothing plays.
    void pause();
    // Resumes a paused player where it stopped.
    void unPause();
    // Stops the clip (back to its start) and every one-shot.
    void stop();
    void setMute(bool muted) { mute = muted; }
    // Changes the playback rate from this frame on (a rotor's pitch following its thrust).
    void setPitch(float rate) { pitch = rate; }

    // A one-shot at a world position: a temporary 3D player on a new object, destroyed when
    // the clip has played (game time).
    static void PlayClipAtPoint(Scene& scene, const SoundClip& clip, const Vec3& position,
                                float volume = 1.0f);

    // --- state ---
    // The clip is playing (not paused, not stopped). One-shots do not count.
    bool isPlaying() const { return clipActive_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Seconds into the clip (0 when stopped).
    float time() const { return position_; }
    // One-shots still sounding (paused ones included).
    int oneShotsPlaying() const { return int(oneShots_.size()); }

    static constexpr int kMaxOneShots = 8;
    static constexpr float kLowestPitch = 0.5f, kHighestPitch = 2.0f;

    // --- moments ---
    void onEnable() override;
    void onDisable() override;
    // Advances the clocks by scaled delta time and keeps the voices in step.
    void update() override;
    void onDestroy() override;

private:
    struct OneShot {
        float duration = 0.0f; // seconds
        float position = 0.0f; // seconds into the clip
        float volumeScale = 1.0f;
        unsigned voice = 0;
    };

    AudioSystem& audio() const;
    float playbackRate() const;
    VoiceParams voiceParams(bool looping, float volumeScale) const;
    void stopClip();
    void advanceClip(float dt);
    void advanceOneShots(float dt);
    void syncVoices() const;

    bool clipActive_ = false; // the clip is playing or paused
    bool paused_ = false;
    float position_ = 0.0f; // seconds into the clip
    float duration_ = 0.0f; // seconds, of the clip playing
    unsigned voice_ = 0;
    std::vector<OneShot> oneShots_;
};

} // namespace ts
