// Interim player state without a device, until the audio layer lands.
#include "platform/AudioPlayer.h"

#include "platform/Engine.h"
#include "platform/Object.h"

namespace ts {

// The quoted names stand apart from the members, so renaming a member leaves its registered name
// as it was.
TS_COMPONENT(AudioPlayer) {
    t.field("clip", &AudioPlayer::clip);
    t.field("loop", &AudioPlayer::loop);
    t.field("volume", &AudioPlayer::volume);
    t.field("mute", &AudioPlayer::mute);
    t.field("spatial", &AudioPlayer::spatial);
    t.field("playOnAwake", &AudioPlayer::playOnAwake);
    t.operation("Play", &AudioPlayer::play);
    t.operation("Pause", &AudioPlayer::pause);
    t.operation("Stop", &AudioPlayer::stop);
}

// Restarts from zero even when already playing or paused. With an empty clip the player ends up
// stopped.
void AudioPlayer::play() {
    playing_ = !clip.empty();
    paused_ = false;
    position_ = 0.0f;
}
void AudioPlayer::playOneShot(const SoundClip&, float) {}
// Only a playing player can become paused, so playing_ and paused_ are never both true. The
// position is kept for unPause().
void AudioPlayer::pause() {
    if (playing_) {
        playing_ = false;
        paused_ = true;
    }
}
void AudioPlayer::unPause() {
    if (paused_) {
        paused_ = false;
        playing_ = true;
    }
}
void AudioPlayer::stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0.0f;
}
void AudioPlayer::PlayClipAtPoint(Scene&, const SoundClip&, const Vec3&, float) {}
void AudioPlayer::onEnable() {
    if (playOnAwake)
        play();
}
// Leaves paused_ and position_ alone, so a player paused before it was disabled can still resume,
// unless playOnAwake restarts it.
void AudioPlayer::onDisable() {
    playing_ = false;
}
void AudioPlayer::update() {
    if (playing_)
        position_ += engine().time().deltaTime;
}

} // namespace ts
