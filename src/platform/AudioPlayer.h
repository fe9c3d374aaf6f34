#pragma once
// An audio player on an object: one clip (looped or not) plus overlapping one-shots.
// 3D players sound from their object's position; the listener follows the main camera.
// Without an audio device every player keeps its full state (playing, paused, muted, position).

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace ts {

class Scene;

class AudioPlayer : public Component {
public:
    SoundClip clip;
    bool loop = false;
    float volume = 1.0f;     // 0..1
    bool mute = false;
    bool spatial = false;    // 3D: sounds from the object's position
    bool playOnAwake = false; // starts when its object becomes active

    // Plays `clip` from its start.
    void play();
    // Plays a clip once over whatever is playing (one-shots overlap on the same player).
    void playOneShot(const SoundClip& oneShot, float volumeScale = 1.0f);
    // Pauses; play() restarts, unPause() resumes where it stopped.
    void pause();
    void unPause();
    void stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const { return position_; }
    void setMute(bool muted) { mute = muted; }

    // A one-shot at a world position, from a temporary player.
    static void PlayClipAtPoint(Scene& scene, const SoundClip& clip, const Vec3& position,
                                float volume = 1.0f);

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    float position_ = 0.0f;
};

} // namespace ts
