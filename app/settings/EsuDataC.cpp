/*
 * Holds the settings being edited beside a copy of what was loaded, and moves them from and to the
 * device. load fills both copies, callers edit m_values through values(), isChanged compares the
 * two, and apply writes the edited set. load must come before any edit, since it overwrites the
 * values it can read. apply does not refresh m_loaded, so comparisons keep referring to the last
 * load.
 */
#include "app/settings/EsuDataC.h"

#include "app/framework/DevFacade.h"
#include "app/services/CurrentJob.h"
#include "platform/CoreTypes.h"

namespace
{
// A value must move by more than its tolerance to count as changed; the scale factor, which is
// near 1, has the finest one.
constexpr double ESUDATA_HEIGHT_TOLERANCE = 0.00005;
constexpr double ESUDATA_VALUE_TOLERANCE = 0.01;
constexpr double ESUDATA_SCALE_TOLERANCE = 0.0000001;
constexpr double ESUDATA_REFRACTION_TOLERANCE = 0.0001;

// Both copies start from this set, so isChanged is false before the first load. The initialisers
// follow the order of ValuesT, and a new member needs its place here too.
EsuDataC::ValuesT unloadedValues()
{
    return {-1, 1, INVALID_DOUBLE, 0.0, 0.0, INVALID_DOUBLE, INVALID_DOUBLE, 0, 0, INVALID_DOUBLE, INVALID_DOUBLE,
            INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE};
}

// A failed read leaves value alone, so load keeps what the field held before.
void readStatus(unsigned short id, std::int16_t& value)
{
    short read = 0;
    if (devGetStatus(id, read) == 0)
        value = read;
}

// The service gives two numbers; the display one is dropped and the second is kept.
void readValue(unsigned short id, double& value)
{
    double display = 0.0;
    double read = 0.0;
    if (devGetSysValue(id, VALUE_CURRENT, display, read) == 0)
        value = read;
}

// With 1013.25 loaded and a tolerance of 0.01, 1013.255 is no change and 1013.27 is one.
bool outside(double value, double loaded, double tolerance)
{
    return value > loaded + tolerance || value < loaded - tolerance;
}
} // namespace

EsuDataC::EsuDataC()
    : m_values(unloadedValues()), m_loaded(unloadedValues()), m_discard(0), m_programCode(DEFAULT_PROGRAM_CODE),
      m_syncReflectorHeights(1)
{
}

EsuDataC::~EsuDataC() = default;

// For example 11 and 3 give 0, and 4 gives 5; -1, the unloaded value, passes unchanged.
std::int16_t EsuDataC::normaliseEdmMode(std::int16_t mode)
{
    if (mode > 10 || mode == 2 || mode == 3)
        return 0;
    if (mode == 4 || mode == 8)
        return 5;
    return mode;
}

void EsuDataC::load()
{
    ValuesT& v = m_values;
    readStatus(ST_EDM_MODE, v.edmMode);
    readStatus(ST_PRISM_TYPE, v.prismType);
    readValue(SV_PRISM_CONSTANT, v.prismConstant);
    if (v.prismType != 8)
        readValue(SV_USER_PRISM_CONSTANT, v.userPrismConstant);
    readValue(SV_REFLECTOR_HEIGHT, v.reflectorHeight);
    readValue(SV_OTHER_REFLECTOR_HEIGHT, v.otherReflectorHeight);
    readStatus(ST_LASER, v.laserPointer);
    readStatus(ST_GUIDE_LIGHT, v.guideLight);
    readValue(SV_REDUCTION_HEIGHT, v.reductionHeight);
    readValue(SV_OFFSET, v.offsetCentralMeridian);
    readValue(SV_SCALE, v.scaleFactor);
    readValue(SV_PRESSURE, v.pressure);
    readValue(SV_DRY, v.dryTemperature);
    readValue(SV_WET, v.wetTemperature);
    readValue(SV_REFRACTION, v.refractionCoefficient);
    readValue(SV_INDIVIDUAL_PPM, v.individualPpm);
    // Copied before the mode is normalised: a loaded 3 stays 3 here while the edited mode becomes
    // 0, and isChanged then reports a change.
    m_loaded = m_values;
    m_discard = 0;
    v.edmMode = normaliseEdmMode(v.edmMode);
}

// Step 5 needs m_loaded to hold the settings from before the edit, so it must not be refreshed
// earlier.
void EsuDataC::apply()
{
    ValuesT& v = m_values;
    // 1. The refraction option and the earth radius the corrections take.
    const double option = devGetSysValueOr(SV_REFRACTION_OPTION, 0.0);
    const double earthRadius = devGetSysValueOr(SV_EARTH_RADIUS, 0.0);
    // 2. Statuses.
    devSetStatus(ST_EDM_MODE, v.edmMode);
    devSetStatus(ST_PRISM_TYPE, v.prismType);
    devSetStatus(ST_LASER, v.laserPointer);
    devSetStatus(ST_GUIDE_LIGHT, v.guideLight);
    // 3. The user prism types carry their constant into 58.
    if (v.prismType == 0)
    {
        // With type 0 the constant goes to both 58 and 422; this copy must come before step 4
        // sends userPrismConstant.
        v.userPrismConstant = v.prismConstant;
        devSetSysValue(SV_PRISM_CONSTANT, v.prismConstant, false);
    }
    else if (v.prismType == 8)
    {
        // Kept apart from the constant of type 0, so step 4 does not send it to 422.
        v.userPrismConstant8 = v.prismConstant;
        devSetSysValue(SV_PRISM_CONSTANT, v.prismConstant, false);
    }
    // 4.
    devSetSysValue(SV_USER_PRISM_CONSTANT, v.userPrismConstant, false);
    // 5. A switch between prism and reflectorless keeps the other kind.
    if (isReflectorlessMode(v.edmMode) != isReflectorlessMode(m_loaded.edmMode))
    {
        // Going from mode 0 to 7, for example, stores 0 and its prism type as the other kind. From
        // 0 to 5 is no switch, as only 6 to 9 are reflectorless.
        devSetStatus(ST_OTHER_EDM_MODE, m_loaded.edmMode);
        devSetStatus(ST_OTHER_PRISM_TYPE, m_loaded.prismType);
        if (m_syncReflectorHeights != 0)
        {
            // The edited height goes to the target kind now in use, and the loaded one moves to
            // the other kind.
            devSetSysValue(SV_REFLECTOR_HEIGHT, v.reflectorHeight, false);
            devSetSysValue(SV_OTHER_REFLECTOR_HEIGHT, m_loaded.reflectorHeight, false);
        }
    }
    // Only receives results: the calls below are made for what they set, and the ppm is not read
    // afterwards.
    double ppm = 0.0;
    // 6. to 10.
    devGeomReduction(true, v.reductionHeight, earthRadius, ppm);
    devGeomProjection(true, v.offsetCentralMeridian, v.scaleFactor, earthRadius, ppm);
    devSetSysValue(SV_INDIVIDUAL_PPM, v.individualPpm, false);
    devAtmCorr(true, v.pressure, v.dryTemperature, v.wetTemperature, ppm);
    double unused = 0.0;
    // The option passes through short because converting a negative double straight to an unsigned
    // type is undefined.
    devRefractiveCorr(true, earthRadius, v.refractionCoefficient, static_cast<unsigned short>(static_cast<short>(option)),
                      unused);
}

// Modes and switches are compared exactly, the doubles within their tolerances. The two user prism
// constants are not compared.
bool EsuDataC::isChanged() const
{
    const ValuesT& v = m_values;
    const ValuesT& l = m_loaded;
    if (v.edmMode != l.edmMode || v.prismType != l.prismType || v.laserPointer != l.laserPointer ||
        v.guideLight != l.guideLight)
        return true;
    const struct
    {
        double value;
        double loaded;
        double tolerance;
    } doubles[] = {
        {v.prismConstant, l.prismConstant, ESUDATA_HEIGHT_TOLERANCE},
        {v.reflectorHeight, l.reflectorHeight, ESUDATA_HEIGHT_TOLERANCE},
        {v.otherReflectorHeight, l.otherReflectorHeight, ESUDATA_HEIGHT_TOLERANCE},
        {v.reductionHeight, l.reductionHeight, ESUDATA_VALUE_TOLERANCE},
        {v.offsetCentralMeridian, l.offsetCentralMeridian, ESUDATA_VALUE_TOLERANCE},
        {v.scaleFactor, l.scaleFactor, ESUDATA_SCALE_TOLERANCE},
        {v.pressure, l.pressure, ESUDATA_VALUE_TOLERANCE},
        {v.dryTemperature, l.dryTemperature, ESUDATA_VALUE_TOLERANCE},
        {v.wetTemperature, l.wetTemperature, ESUDATA_VALUE_TOLERANCE},
        {v.refractionCoefficient, l.refractionCoefficient, ESUDATA_REFRACTION_TOLERANCE},
        {v.individualPpm, l.individualPpm, ESUDATA_VALUE_TOLERANCE},
    };
    for (const auto& d : doubles)
        if (outside(d.value, d.loaded, d.tolerance))
            return true;
    return false;
}

// Changes the edited copy and writes only if it then differs from the loaded one, so a record
// loaded with these defaults sends nothing. otherReflectorHeight keeps its value.
void EsuDataC::resetToDefaults()
{
    ValuesT& v = m_values;
    v.edmMode = 0;
    v.prismType = 1;
    v.prismConstant = 0.0;
    v.userPrismConstant = 0.0;
    v.userPrismConstant8 = 0.0;
    v.reflectorHeight = 0.0;
    v.laserPointer = 0;
    v.guideLight = 0;
    v.reductionHeight = 0.0;
    v.offsetCentralMeridian = 0.0;
    v.scaleFactor = 1.0;
    v.pressure = 1013.25;
    v.dryTemperature = 12.0;
    // Belongs to the pressure and dry temperature set above; the three must change together.
    v.wetTemperature = DEFAULT_WET_TEMPERATURE;
    v.refractionCoefficient = 0.13;
    v.individualPpm = 0.0;
    if (isChanged())
        apply();
}

void EsuDataC::recordCorrections()
{
    // The program code is 100 unless setProgramCode has replaced it.
    recordCorrectionsIfNeeded(m_programCode, 0, nullptr);
}
