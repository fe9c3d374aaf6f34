/*
 * Plays one clip and overlapping one-shots on clocks of the player's own and mirrors them onto
 * AudioSystem voices. Starting a sound loads its data, takes the duration for the clock and asks
 * for a voice, whose id is 0 when nothing can be heard. Each update then advances the clocks, ends
 * what has run out and pushes current parameters to the remaining voices. The clocks, not the
 * device, decide when a sound has run out.
 */
#include "audio/AudioPlayer.h"

#include "audio/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>

namespace ts {

TS_COMPONENT(AudioPlayer) {
    t.field("clip", &AudioPlayer::clip);
    t.field("loop", &AudioPlayer::loop);
    t.field("volume", &AudioPlayer::volume);
    t.field("mute", &AudioPlayer::mute);
    t.field("spatial", &AudioPlayer::spatial);
    t.field("playOnAwake", &AudioPlayer::playOnAwake);
    t.field("minDistance", &AudioPlayer::minDistance);
    t.field("maxDistance", &AudioPlayer::maxDistance);
    t.field("music", &AudioPlayer::music);
    t.field("pitch", &AudioPlayer::pitch);
    t.operation("SetPitch", &AudioPlayer::setPitch);
    t.operation("Play", &AudioPlayer::play);
    t.operation("Pause", &AudioPlayer::pause);
    t.operation("UnPause", &AudioPlayer::unPause);
    t.operation("Stop", &AudioPlayer::stop);
    t.operation("SetMute", &AudioPlayer::setMute);
}

float AudioPlayer::playbackRate() const {
    // The stored pitch stays as set and only its use is clamped: 3 plays at 2, 0 at 0.5. Clock and
    // voice both take this value, which keeps them in step.
    return std::clamp(pitch, kLowestPitch, kHighestPitch);
}

AudioSystem& AudioPlayer::audio() const {
    return AudioSystem::Of(engine());
}

VoiceParams AudioPlayer::voiceParams(bool looping, float volumeScale) const {
    VoiceParams p;
    const float group = music ? audio().musicGain : audio().effectsGain;
    // Volume 0.5, scale 0.5 and a group gain of 0.8 give 0.2. Muting only zeroes the gain, so the
    // voice runs on and unmuting picks up mid-clip.
    p.gain = mute ? 0.0f : volume * volumeScale * group;
    p.loop = looping;
    p.spatial = spatial;
    p.position = object().position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    p.pitch = playbackRate();
    return p;
}

// --- operations ---

void AudioPlayer::play() {
    // stopClip() leaves paused_ set, so unPause() must follow or the new clip's clock would stand
    // still. As voice_ is 0 by then, it resumes only the one-shots.
    stopClip();
    unPause();
    const AudioClipData* data = audio().load(clip);
    if (!data)
        return;
    clipActive_ = true;
    duration_ = data->duration;
    voice_ = audio().startVoice(*data, voiceParams(loop, 1.0f));
}

void AudioPlayer::playOneShot(const SoundClip& oneShot, float volumeScale) {
    const AudioClipData* data = audio().load(oneShot);
    if (!data)
        return;
    // Loading comes first, so an unreadable clip costs no sounding one-shot. New ones join at the
    // back, so the front is the oldest.
    if (int(oneShots_.size()) >= kMaxOneShots) {
        audio().stopVoice(oneShots_.front().voice);
        oneShots_.erase(oneShots_.begin());
    }
    OneShot shot;
    shot.duration = data->duration;
    shot.volumeScale = volumeScale;
    shot.voice = audio().startVoice(*data, voiceParams(false, volumeScale));
    if (paused_)
        audio().pauseVoice(shot.voice);
    oneShots_.push_back(shot);
}

void AudioPlayer::pause() {
    // An idle player is not marked paused; otherwise the next one-shot would be held at its start.
    if (paused_ || (!clipActive_ && oneShots_.empty()))
        return;
    paused_ = true;
    audio().pauseVoice(voice_);
    for (const OneShot& s : oneShots_)
        audio().pauseVoice(s.voice);
}

void AudioPlayer::unPause() {
    if (!paused_)
        return;
    paused_ = false;
    audio().resumeVoice(voice_);
    for (const OneShot& s : oneShots_)
        audio().resumeVoice(s.voice);
}

void AudioPlayer::stop() {
    stopClip();
    for (const OneShot& s : oneShots_)
        audio().stopVoice(s.voice);
    oneShots_.clear();
    paused_ = false;
}

void AudioPlayer::stopClip() {
    audio().stopVoice(voice_);
    // Id 0 makes later voice calls do nothing, where the old id would name a deleted source.
    voice_ = 0;
    clipActive_ = false;
    position_ = 0.0f;
}

void AudioPlayer::PlayClipAtPoint(Scene& scene, const SoundClip& clip, const Vec3& position,
                                  float volume) {
    const AudioClipData* data = AudioSystem::Of(scene.engine()).load(clip);
    if (!data)
        return;
    Object* holder = scene.createObject("One shot audio");
    holder->setPosition(position);
    AudioPlayer* player = holder->addComponent<AudioPlayer>();
    player->clip = clip;
    player->volume = volume;
    player->spatial = true;
    player->play();
    scene.destroy(holder, data->duration);
}

// --- moments ---

void AudioPlayer::onEnable() {
    if (playOnAwake)
        play();
}

void AudioPlayer::onDisable() {
    stop();
}

void AudioPlayer::onDestroy() {
    stop();
}

void AudioPlayer::update() {
    if (paused_ || audio().suspended())
        return;
    // A faster playback runs through the clip sooner.
    const float dt = engine().time().deltaTime * playbackRate();
    advanceClip(dt);
    advanceOneShots(dt);
    syncVoices();
}

void AudioPlayer::advanceClip(float dt) {
    if (!clipActive_)
        return;
    position_ += dt;
    if (position_ < duration_)
        return;
    // `loop` is read each frame, so switching it off lets the clip run out at its end.
    if (loop)
        position_ = std::fmod(position_, duration_);
    else
        stopClip();
}

void AudioPlayer::advanceOneShots(float dt) {
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        it->position += dt;
        if (it->position < it->duration) {
            ++it;
            continue;
        }
        audio().stopVoice(it->voice);
        it = oneShots_.erase(it);
    }
}

void AudioPlayer::syncVoices() const {
    if (!audio().hasDevice())
        return;
    audio().updateVoice(voice_, voiceParams(loop, 1.0f));
    for (const OneShot& s : oneShots_)
        audio().updateVoice(s.voice, voiceParams(false, s.volumeScale));
}

} // namespace ts
