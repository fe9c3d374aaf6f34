#pragma once
// Removes a splash effect one second after its first frame.

#include "engine/Component.h"

class waterparticletime : public ts::Component {
public:
    // --- moments ---
    // Asks for the removal one second on; the first request decides.
    void update() override;

private:
    static constexpr float kLifetime = 1.0f; // seconds
};
