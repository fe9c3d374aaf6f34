#pragma once
// The main menu's switch indicators and menu music, and its two store links. The sound and
// music buttons call these next to AllGUI's SettingSound and SettingMusic.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "ui/Button.h"

#include <string>

class soundsystem : public ts::Component {
public:
    // --- configuration (the same roles as AllGUI's fields of these names) ---
    ts::Ref<ts::Object> menuMusic;    // object whose audio player plays the menu music
    ts::Ref<ts::Object> soundOnIcon;  // shown while sound is on
    ts::Ref<ts::Object> soundOffIcon; // shown while sound is off
    ts::Ref<ts::Object> musicOnIcon;  // shown while the menu music plays
    ts::Ref<ts::Object> musicOffIcon; // shown while the menu music is stopped
    // Store addresses; empty takes the operator settings "rateUrl" and "moreUrl" at wake.
    std::string storePageUrl;       // the game's page
    std::string moreGamesUrl;       // the maker's developer page
    ts::Ref<ts::Button> rateButton; // made non-interactable while storePageUrl is empty
    ts::Ref<ts::Button> moreButton; // made non-interactable while moreGamesUrl is empty

    // --- moments ---
    // Reads the store addresses from the operator settings when the scene leaves them empty,
    // and disables the Rate and More games buttons whose address is still empty.
    void awake() override;

    // --- operations (bound to buttons) ---
    // Sound turned off: off icon, menu music paused and hidden.
    void soundsystemonn();
    // Sound turned on: on icon, menu music shown (it plays), music-on icon.
    void soundsystemoff();
    // Music turned off: off icon, menu music hidden and paused; musicSwitch false.
    void musicsystemonn();
    // Music turned on: on icon, menu music shown (it plays); musicSwitch true.
    void musicsystemoff();
    // Opens the maker's page.
    void moreaps();
    // Opens the game's page.
    void Rateus();

private:
    void pauseMenuMusic() const;
};
