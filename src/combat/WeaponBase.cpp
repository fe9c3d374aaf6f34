/*
 * Registers the base itself as a component type, through the same DescribeBase that derived types
 * call.
 */
#include "combat/WeaponBase.h"

TS_COMPONENT(WeaponBase) {
    WeaponBase::DescribeBase(t);
}
