#pragma once
// View settings a jet may carry for a camera that watches it. Data only: nothing in the game
// reads them.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

#include <vector>

class FlightView : public ts::Component {
public:
    ts::Ref<ts::Object> target;             // the object watched
    std::vector<ts::Ref<ts::Object>> views; // view points to choose from
    int viewIndex = 0;                      // the chosen entry of views
    ts::Vec3 offset{10.0f, 0.5f, 10.0f};    // units from the target
    bool followTarget = false;
    bool smoothFollow = false;
};
