#pragma once
// An object that removes itself a while after it starts.

#include "engine/Component.h"

class DeadTime : public ts::Component {
public:
    float lifetime = 3.0f; // seconds from start to removal

    // Schedules the object's removal after lifetime.
    void start() override;
};
