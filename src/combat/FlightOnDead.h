#pragma once
// A hook aircraft carry for their death; it does nothing.

#include "engine/Component.h"

namespace ts {
class Object;
}

class FlightOnDead : public ts::Component {
public:
    // Told of the aircraft's death by the object that caused it; does nothing.
    void OnDead(ts::Object* cause) const {}
};
