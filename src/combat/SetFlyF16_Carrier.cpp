/*
 * Runs a take-off as a chain of timed phases: idle until SetStart, then rolling, then climbing,
 * then removal of the component. Both phases measure from phaseStart, which update resets at the
 * change so that the climb gets its full time. Only the rotation is set here; the forward movement
 * comes from the FlightSystem in direct mode, which follows the jet's current nose.
 */
#include "combat/SetFlyF16_Carrier.h"

#include "combat/AIController.h"
#include "combat/FlightSystem.h"

#include "engine/Engine.h"
#include "engine/Log.h"

TS_COMPONENT(SetFlyF16_Carrier) {
    t.field("climbTarget", &SetFlyF16_Carrier::climbTarget);
    t.state("phaseStart", &SetFlyF16_Carrier::phaseStart);
    t.state("rolling", &SetFlyF16_Carrier::rolling);
    t.state("climbing", &SetFlyF16_Carrier::climbing);
    t.message("SetStart", &SetFlyF16_Carrier::SetStart);
}

float SetFlyF16_Carrier::now() const {
    return static_cast<float>(engine().time().time);
}

void SetFlyF16_Carrier::start() {
    rolling = false;
    climbing = false;
    // Both checks only report: the phases still run, and the later steps skip what is absent.
    if (!object().getComponent<FlightSystem>())
        ts::Log::Error("SetFlyF16_Carrier on '" + object().path() +
                       "': the jet has no FlightSystem and cannot take off");
    if (!climbTarget)
        ts::Log::Error("SetFlyF16_Carrier on '" + object().path() +
                       "': no climbTarget; the jet climbs out without turning");
}

void SetFlyF16_Carrier::SetStart() {
    if (FlightSystem* flight = object().getComponent<FlightSystem>()) {
        flight->setEnabled(true);
        flight->directMode = true;
    }
    phaseStart = now();
    rolling = true;
}

void SetFlyF16_Carrier::update() {
    if (rolling && now() - phaseStart > kRollTime) {
        rolling = false;
        climbing = true;
        phaseStart = now();
    }
    // Tested after the switch above, so the first climb step falls in the same frame that ends the
    // roll.
    if (climbing)
        climb();
}

void SetFlyF16_Carrier::climb() {
    if (ts::Object* aim = climbTarget.get()) {
        // The offset's components are used as Euler angles in degrees, not as a direction.
        const ts::Quat wanted = ts::FromEuler(aim->position() - object().position());
        // A 0.02 s frame gives a share of 0.006, so the jet eases towards the wanted rotation and
        // need not reach it before the climb time is over.
        const float share = engine().time().deltaTime * kClimbTurnRate;
        object().setRotation(ts::Slerp(object().rotation(), wanted, share));
    }
    if (now() - phaseStart <= kClimbTime)
        return;
    if (AIController* pilot = object().getComponent<AIController>())
        pilot->setEnabled(true);
    // Cleared before the removal, so that an update still reaching this component would not climb
    // again.
    climbing = false;
    object().removeComponent(this);
}
