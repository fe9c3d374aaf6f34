#pragma once
// Loads the main menu as soon as it starts.

#include "engine/Component.h"

class LoadMainMenu : public ts::Component {
public:
    // Requests the scene "main menu" (loaded after this frame).
    void start() override;
};
