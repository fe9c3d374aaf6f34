/*
 * Plays a keyframed clip on the object's local pose and reads its keyframes from scene data.
 * Waking puts the keyframes in time order, which the search in update relies on. Each update
 * advances the clock, finds the two keyframes around it and writes their blend to the object.
 */
#include "engine/Animation.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"

#include <algorithm>
#include <cmath>

namespace ts {

template <>
struct FieldCodec<Keyframe> {
    // Keys left out keep the value k came with. The first bad key ends the read, so k may be
    // partly filled on error.
    static std::string read(const Json& j, Keyframe& k, LoadContext& ctx) {
        if (!j.is_object())
            return "expected a keyframe {\"time\", \"position\", \"rotation\", \"scale\"}";
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            std::string err;
            if (key == "time")
                err = FieldCodec<float>::read(it.value(), k.time, ctx);
            else if (key == "position")
                err = FieldCodec<Vec3>::read(it.value(), k.position, ctx);
            else if (key == "rotation")
                err = FieldCodec<Vec3>::read(it.value(), k.rotation, ctx);
            else if (key == "scale")
                err = FieldCodec<Vec3>::read(it.value(), k.scale, ctx);
            else
                err = "unknown key '" + key + "' of a keyframe";
            if (!err.empty())
                return err;
        }
        return {};
    }
    static Json write(const Keyframe& k) {
        return Json{{"time", k.time},
                    {"position", FieldCodec<Vec3>::write(k.position)},
                    {"rotation", FieldCodec<Vec3>::write(k.rotation)},
                    {"scale", FieldCodec<Vec3>::write(k.scale)}};
    }
};

TS_COMPONENT(Animation) {
    t.field("keyframes", &Animation::keyframes);
    t.field("loop", &Animation::loop);
    t.field("playOnAwake", &Animation::playOnAwake);
    t.operation("Play", &Animation::play);
    t.operation("Stop", &Animation::stop);
}

void Animation::awake() {
    // Keyframes out of order would make the clip jump about; play them in time order.
    const auto byTime = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
    if (!std::is_sorted(keyframes.begin(), keyframes.end(), byTime)) {
        Log::Warning(object().path() + ": Animation: keyframes are not in time order; sorted");
        // Stable, so keyframes sharing a time keep their order in the data.
        std::stable_sort(keyframes.begin(), keyframes.end(), byTime);
    }
    if (playOnAwake)
        play();
}

void Animation::play() {
    // An empty clip never counts as playing, which is what makes keyframes.back() in update valid.
    playing_ = !keyframes.empty();
    clock_ = 0.0f;
}

void Animation::stop() {
    playing_ = false;
}

void Animation::update() {
    if (!playing_)
        return;
    clock_ += engine().time().deltaTime;
    const float end = keyframes.back().time;
    if (clock_ >= end) {
        // Wrapping keeps the overrun: with an end of 2 s, a clock of 2.3 becomes 0.3. A clip
        // ending at 0 cannot wrap, as fmod by zero gives NaN, so it stops like one that does not
        // loop.
        if (loop && end > 0.0f) {
            clock_ = std::fmod(clock_, end);
        } else {
            // The code below still runs this frame, so the final pose is written before updates
            // stop.
            clock_ = end;
            playing_ = false;
        }
    }
    size_t i = 0;
    while (i + 1 < keyframes.size() && keyframes[i + 1].time <= clock_)
        ++i;
    const Keyframe& a = keyframes[i];
    const Keyframe& b = keyframes[std::min(i + 1, keyframes.size() - 1)];
    const float span = b.time - a.time;
    // With keyframes at 0, 1 and 3 s and the clock at 1.5, i is 1 and t is 0.5 / 2 = 0.25. On the
    // last keyframe a and b are the same, and t = 1 avoids dividing by zero.
    const float t = span > 0.0f ? (clock_ - a.time) / span : 1.0f;
    Object& o = object();
    o.setLocalPosition(Lerp(a.position, b.position, t));
    o.setLocalRotation(Slerp(FromEuler(a.rotation), FromEuler(b.rotation), t));
    o.setLocalScale(Lerp(a.scale, b.scale, t));
}

} // namespace ts
