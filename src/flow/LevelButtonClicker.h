#pragma once
// A button that loads a level scene ("Level1", "Level2" or a configured scene), with a hover
// look and an optional click sound. Its object also carries an Image and an AudioPlayer.

#include "engine/Assets.h"
#include "engine/Component.h"

#include <string>

class LevelButtonClicker : public ts::Component {
public:
    // --- configuration ---
    int levelNumber = 1;      // 1 loads "Level1", 2 "Level2"; others keep sceneName
    std::string sceneName;    // scene to load
    int levelValue = 0;       // written to "currentLevel" when the button loads
    ts::Texture normalSprite; // shown while the pointer is not over the button
    ts::Texture hoverSprite;  // shown while the pointer is over it
    ts::SoundClip clickSound; // played once on load when "soundfx" is 1

    // --- moments ---
    // Picks the scene for levelNumber 1 and 2.
    void start() override;
    // The hover look.
    void onPointerEnter() override;
    void onPointerExit() override;
    // The busy indicator started by LoadLevel stops when the loaded scene replaces this one.
    void onDestroy() override;

    // --- operations ---
    // Click sound (when "soundfx" is 1), "currentLevel" = levelValue, busy indicator, then the
    // scene loads after this frame. A scene that does not exist is logged and not loaded.
    void LoadLevel();

private:
    void showSprite(const ts::Texture& sprite) const;
    bool startedBusy_ = false;
};
