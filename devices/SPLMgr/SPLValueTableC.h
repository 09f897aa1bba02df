#pragma once
#include "devices/interface/DunvTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class SPLEntryC;

// The table of registered system values: class, unit, precision and the
// writable and measured flags of every id. Shared by the pool manager and
// the tool that builds the default files, so both agree on record positions.
class SPLValueTableC
{
public:
    enum ClassT : uint8_t
    {
        CLASS_TEXT,
        CLASS_DOUBLE,
        CLASS_DUAL_DOUBLE,
        CLASS_SERIAL_NUMBER,
        CLASS_INSTRUMENT_TYPE,
        CLASS_PRISM_CONSTANT,
        CLASS_TIME,
        CLASS_DATE,
        CLASS_YEAR,
    };

    struct RegistrationT
    {
        unsigned short id = 0;
        ClassT cls = CLASS_TEXT;
        SPL_UNIT unit = SPL_UNIT_TEXT;
        int8_t precision = 0;
        bool writable = false;
        bool measured = false;
    };

    static constexpr size_t RECORD_COUNT = 399;
    static constexpr unsigned short FACTORY_FIRST = 4000;
    static constexpr unsigned short FACTORY_COUNT = 7;

    // Every registered id in ascending order.
    static const std::vector<RegistrationT>& registrations();
    // Null for an id that is not registered.
    static const RegistrationT* find(unsigned short id);
    // The record index of an id: the number of registered ids below it.
    static size_t recordIndex(unsigned short id);
    // A new entry of the registration's class with its attributes set.
    static std::unique_ptr<SPLEntryC> createEntry(const RegistrationT& registration);
    // Whether a number read from a pool file lies in its value's range (a
    // value outside it loads as its default). The horizontal-angle offset
    // lies in [0, 2 pi]; the orientation, the instrument errors and the
    // factory constants are numbers, never the missing-value marker; every
    // other value takes what it holds.
    static bool inRange(unsigned short id, double value);
};
