#pragma once
#include "devices/interface/DunvTypes.h"
#include "devices/interface/ProviderSlot.h"

// Unit conversions and corrections behind the device-services interface.
class UnitConversionIC
{
public:
    // The statuses the conversions to display units read, kept for a run of
    // conversions under the same settings (the words of one GSI line): each
    // is read from the status pool the first time a conversion needs it and
    // taken from its slot after that (an angle read four statuses).
    struct StatusReadsT
    {
        // What the status sets; the conversions know each one's id.
        enum SlotT : unsigned char
        {
            ANGLE_UNIT,
            LENGTH_UNIT,
            HZ_COUNTER_CLOCKWISE,
            V_DISPLAY,
            ANGLE_RESOLUTION,
            ANGLE_ROUNDING,
            TEMPERATURE_UNIT,
            PRESSURE_UNIT,
            SLOTS
        };
        enum StateT : unsigned char
        {
            UNREAD,
            READABLE,
            UNREADABLE
        };
        // Set by a reader that has read the length unit and found that
        // lengths display in it as their system values (lengthDisplaysAsSystem).
        bool lengthsAsSystem = false;
        StateT states[SLOTS] = {};
        short values[SLOTS] = {};

        // A read made (ok: the pool answered value).
        void keep(SlotT slot, short value, bool ok)
        {
            values[slot] = value;
            states[slot] = ok ? READABLE : UNREADABLE;
        }
    };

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

    // convertSystemToMmi with the status reads kept in reads: the same
    // answers while the statuses do not change between the conversions.
    virtual short convertSystemToMmiWith(unsigned short id, double value, SPL_UNIT kind, StatusReadsT& reads,
                                         double& out)
    {
        (void)reads;
        return convertSystemToMmi(id, value, kind, out, false);
    }

    // convertSystemToUnit with the status reads kept in reads, as
    // convertSystemToMmiWith (the angles of one record split in a unit).
    virtual short convertSystemToUnitWith(unsigned short id, double value, SPL_UNIT kind, short unit,
                                          StatusReadsT& reads, double& out)
    {
        (void)reads;
        return convertSystemToUnit(id, value, kind, unit, out);
    }

    DUNV_PROVIDER_SLOT(UnitConversionIC)
};
