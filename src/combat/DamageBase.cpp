/*
 * Registers the shared fields through the same helper that derived types call.
 */
#include "combat/DamageBase.h"

TS_COMPONENT(DamageBase) {
    DamageBase::DescribeBase(t);
}
