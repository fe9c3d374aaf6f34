#pragma once
// What the twin guns share: their sound.

#include "platform/Assets.h"

namespace ts {
class Object;
}

namespace twingun {

// Plays a clip once on the object's audio player, its looping turned off; nothing without a
// player or a clip.
void PlayOnce(ts::Object& object, const ts::SoundClip& clip);

} // namespace twingun
