#pragma once
// Gun rounds: driven along the nose every physics step when propelled, otherwise flying free
// and turned to face their motion. Removed after lifetime whole seconds, without an effect.

#include "combat/WeaponBase.h"

class MoverBullet : public WeaponBase {
public:
    int lifetime = 0;          // seconds to removal (0: at the end of the first frame)
    float speed = 80.0f;       // drive speed when propelled (forward x speed x step length)
    float maxSpeed = 80.0f;    // speed stops growing once no longer below this
    float acceleration = 1.0f; // speed grows by acceleration squared per physics step

    // Schedules the removal after lifetime.
    void start() override;
    // Drive or face the motion, then grow speed (it may overshoot maxSpeed once). Does
    // nothing without a body.
    void fixedUpdate() override;
};
