#pragma once
// Shows or hides one panel from a button binding (the mission's exit button opens its dialog).

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class PanelSwitch : public ts::Component {
public:
    ts::Ref<ts::Object> panel; // the panel switched, set in the scene

    // Shows the panel (nothing when it is not set).
    void Show();
    // Hides the panel (nothing when it is not set).
    void Hide();
};
