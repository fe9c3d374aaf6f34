/*
 * Reaches the scene and engine through the owning object, and turns changes of the enabled switch
 * into hook calls and scene notices.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"

namespace ts {

Scene& Component::scene() const {
    return object_->scene();
}

Engine& Component::engine() const {
    return object_->scene().engine();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !removed_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Before awake, or on an inactive object, only the flag changes.
    if (!object_ || !object_->activeInHierarchy() || !awoken_)
        return;
    // enabledCalled_ keeps onEnable and onDisable strictly alternating.
    if (enabled && !enabledCalled_) {
        enabledCalled_ = true;
        onEnable();
        scene().onActivated(this);
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
        scene().onDeactivated(this);
    }
}

void Component::startSequence(Sequence&& sequence) {
    const Time& t = engine().time();
    // Passes both the scaled and unscaled clocks as the sequence's starting times.
    scene().sequences().adopt(*this, std::move(sequence), t.time, t.unscaledTime, t.frameCount);
}

} // namespace ts
