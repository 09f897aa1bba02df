#include "torvane/Torvane.h"

extern "C" TORVANE_API int TorvaneVersion()
{
    return 100;
}

// The device services import ordinals 2 to 6; later ordinals (angle
// computation, calibration) are not part of this library yet.
extern "C" TORVANE_API TorvaneProcT TorvaneGetProc(int ordinal)
{
    switch (ordinal) {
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
    default:
        return nullptr;
    }
}
