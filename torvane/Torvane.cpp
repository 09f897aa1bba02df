/*
 * Maps fixed ordinals to the library's calculation functions, so a caller can bind by number
 * instead of by name.
 */
#include "torvane/Torvane.h"

// By the main * 100 + sub rule, 100 reads as main 1, sub 0.
extern "C" TORVANE_API int TorvaneVersion()
{
    return 100;
}

// The ordinal table the device services import from.
extern "C" TORVANE_API TorvaneProcT TorvaneGetProc(int ordinal)
{
    // The functions differ in signature, so each is cast to one generic pointer type; the caller
    // must cast back to the type of that ordinal before calling.
    switch (ordinal) {
    case TORVANE_ORD_ANGLE_COMPUTATION:
        return reinterpret_cast<TorvaneProcT>(&TorvaneAngleComputation);
    case TORVANE_ORD_HZ_COLLIMATION:
        return reinterpret_cast<TorvaneProcT>(&TorvaneHzCollimation);
    case TORVANE_ORD_TILTING_AXIS:
        return reinterpret_cast<TorvaneProcT>(&TorvaneTiltingAxis);
    case TORVANE_ORD_VERTICAL_INDEX:
        return reinterpret_cast<TorvaneProcT>(&TorvaneVerticalIndex);
    case TORVANE_ORD_COMPENSATOR_INDEX:
        return reinterpret_cast<TorvaneProcT>(&TorvaneCompensatorIndex);
    case TORVANE_ORD_HEIGHT_TO_PRESSURE:
        return reinterpret_cast<TorvaneProcT>(&TorvaneHeightToPressure);
    case TORVANE_ORD_PRESSURE_TO_HEIGHT:
        return reinterpret_cast<TorvaneProcT>(&TorvanePressureToHeight);
    case TORVANE_ORD_ATMOSPHERIC_CORRECTION:
        return reinterpret_cast<TorvaneProcT>(&TorvaneAtmosphericCorrection);
    case TORVANE_ORD_GEOMETRIC_REDUCTION:
        return reinterpret_cast<TorvaneProcT>(&TorvaneGeometricReduction);
    case TORVANE_ORD_GEOMETRIC_PROJECTION:
        return reinterpret_cast<TorvaneProcT>(&TorvaneGeometricProjection);
    // The numbering has a gap: 7 ends here, like 0 or 12.
    default:
        return nullptr;
    }
}
