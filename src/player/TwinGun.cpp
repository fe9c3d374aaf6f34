#include "player/TwinGun.h"

#include "platform/AudioPlayer.h"
#include "platform/Object.h"

namespace twingun {

void PlayOnce(ts::Object& object, const ts::SoundClip& clip) {
    ts::AudioPlayer* player = object.getComponent<ts::AudioPlayer>();
    if (!player || clip.empty())
        return;
    player->loop = false;
    player->playOneShot(clip);
}

} // namespace twingun
