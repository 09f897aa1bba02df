/*
 * Carries nothing beyond its type, so a clone is just a fresh event.
 */
#include "devices/interface/TSAngleMeasEventC.h"
#include <new>

TSAngleMeasEventC::TSAngleMeasEventC() : TSEventC(TYPE_ANGLE_MEAS) {}

TSAngleMeasEventC::~TSAngleMeasEventC() = default;

TSEventC* TSAngleMeasEventC::Clone() const
{
    return new (std::nothrow) TSAngleMeasEventC();
}
