#pragma once
// The reaction hook of the platform's cheat detection, bound in the scene.

#include "engine/Component.h"

class AC : public ts::Component {
public:
    // Quits the application.
    void ACRutine();
};
