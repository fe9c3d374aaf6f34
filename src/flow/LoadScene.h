#pragma once
// The "Loading" scene's loader: picks the mission's scene by the mission table and loads it,
// showing the map's name and a progress bar while it does. The loading screen stays up for
// showSeconds of real time (scene files are read in one go, so the bar fills over that time)
// and the mission scene is read at the end of the frame the bar is full. A mission scene that
// cannot be loaded sends the player back to the main menu.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <string>

class LoadScene : public ts::Component {
public:
    // --- configuration ---
    ts::Ref<ts::Image> progressBar; // filled from 0 to 1 while loading (optional)
    ts::Ref<ts::Text> mapName;      // shows the map's name and the mission (optional)
    float showSeconds = 0.4f;       // real seconds the loading screen is shown

    // --- state ---
    std::string sceneToLoad; // the mission's scene; empty when selectedMission has none
    float elapsed = 0.0f;    // real seconds since start
    bool requested = false;  // the load has been requested
    bool loadFailed = false; // the mission scene could not be loaded; the main menu is requested

    // The scene of a mission: "Sea" for 1 to 3, ..., "DarkOcean 1" for 28 to 30; "" otherwise.
    static std::string SceneForMission(int mission);

    // --- moments ---
    // Picks the scene for GlobalEngine::selectedMission and shows its name.
    void start() override;
    // Fills the bar and requests the load once showSeconds have passed; after a failed load,
    // requests the main menu.
    void update() override;
};
