#pragma once
#include "devices/SystemUtility/UnitConversionIC.h"

// Conversions between the system units (radians, metres, degrees Celsius,
// hectopascals) and the display units chosen in the status pool, and the
// atmospheric and geometric corrections of the calculation library.
//
// No state of its own: the settings are read from the status pool on every
// call, so the conversions may run on any thread. Failures give
// INVALID_DOUBLE and 1; INVALID_DOUBLE itself passes unchanged.
class UnitConversionC : public UnitConversionIC
{
public:
    // Result of a failed conversion.
    static const short CONVERSION_FAILED = 1;

    // Unit codes of the status pool.
    enum AngleUnitT : short
    {
        ANGLE_GON = 0,
        ANGLE_DEGREES = 1,
        ANGLE_DMS = 2,
        ANGLE_MIL = 3,
    };
    enum LengthUnitT : short
    {
        LENGTH_METRE = 0,
        LENGTH_FEET = 1,
        LENGTH_US_FEET = 2,
        LENGTH_FEET_INCH = 7,
    };

    // The one instance; it installs itself in the UnitConversionIC slot.
    static UnitConversionC* getInstance();

    short convertMmiToSystem(unsigned short id, double value, SPL_UNIT kind, double& out) override;
    short convertSystemToMmi(unsigned short id, double value, SPL_UNIT kind, double& out, bool flag) override;
    short convertSystemToMmiWith(unsigned short id, double value, SPL_UNIT kind, StatusReadsT& reads,
                                 double& out) override;
    // Metres: lengthToDisplay gives a finite length as it is (the pool holds
    // finite values only; an invalid one is passed on as it is anyway).
    bool lengthDisplaysAsSystem(short lengthUnit) const override { return lengthUnit == LENGTH_METRE; }
    short convertSystemToUnit(unsigned short id, double value, SPL_UNIT kind, short unit, double& out) override;
    short convertSystemToUnitWith(unsigned short id, double value, SPL_UNIT kind, short unit, StatusReadsT& reads,
                                  double& out) override;
    short convertUnitToSystem(double value, SPL_UNIT kind, short unit, double& out) override;
    short convertHgt2Press(double height, double& pressure) override;
    short convertPress2Hgt(double pressure, double& height) override;
    short atmCorr(bool store, double pressure, double dryTemperature, double wetTemperature, double& ppm) override;
    short geomReduction(bool store, double height, double earthRadius, double& ppm) override;
    short geomProjection(bool store, double offset, double scaleFactor, double earthRadius, double& ppm) override;

    // The single conversions with an explicit unit code, for the callers
    // above and for tests. Each answers 0 or CONVERSION_FAILED and leaves
    // INVALID_DOUBLE in out on failure.
    static short angleToSystem(double value, short unit, double& out);
    static short angleToDisplay(double value, short unit, short resolution, double& out);
    static short lengthToSystem(double value, short unit, double& out);
    static short lengthToDisplay(double value, short unit, double& out);
    static short temperatureToSystem(double value, short unit, double& out);
    static short temperatureToDisplay(double value, short unit, double& out);
    static short pressureToSystem(double value, short unit, double& out);
    static short pressureToDisplay(double value, short unit, double& out);
    // The display rounding of angles by rounding mode (status 55) and
    // resolution code (status 50).
    static double roundAngle(double value, short mode, short resolution);

private:
    UnitConversionC() = default;

    // withSettings: the unit and the display settings read from the status
    // pool, each by readStatus(id, slot, value) (a read each time, or the
    // slot kept for a run of conversions), else unit as given.
    template <class ReadStatusT>
    short systemToDisplay(unsigned short id, double value, SPL_UNIT kind, bool withSettings, short unit,
                          double& out, ReadStatusT readStatus);
    short displayToSystem(double value, SPL_UNIT kind, short unit, double& out);
};
