#pragma once
#include "devices/interface/DunvTypes.h"
#include "devices/interface/ProviderSlot.h"

// Unit conversions and corrections behind the device-services interface.
class UnitConversionIC
{
public:
    virtual ~UnitConversionIC() = default;
    virtual short convertMmiToSystem(unsigned short id, double value, SPL_UNIT kind, double& out) = 0;
    virtual short convertSystemToMmi(unsigned short id, double value, SPL_UNIT kind, double& out, bool flag) = 0;
    virtual short convertSystemToUnit(unsigned short id, double value, SPL_UNIT kind, short unit, double& out) = 0;
    virtual short convertUnitToSystem(double value, SPL_UNIT kind, short unit, double& out) = 0;
    virtual short convertHgt2Press(double height, double& pressure) = 0;
    virtual short convertPress2Hgt(double pressure, double& height) = 0;
    virtual short atmCorr(bool store, double a, double b, double c, double& ppm) = 0;
    virtual short geomReduction(bool store, double a, double b, double& ppm) = 0;
    virtual short geomProjection(bool store, double a, double b, double c, double& ppm) = 0;
    // Whether convertSystemToMmi answers every length (distance, coordinate)
    // with its system value and 0 while the length unit status holds this
    // value: a reader that has read the status may leave those conversions
    // out. False where that is not known.
    virtual bool lengthDisplaysAsSystem(short lengthUnit) const
    {
        (void)lengthUnit;
        return false;
    }

    DUNV_PROVIDER_SLOT(UnitConversionIC)
};
