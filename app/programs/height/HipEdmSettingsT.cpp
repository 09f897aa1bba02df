/*
 * Moves the EDM settings between the instrument, a record in memory and a fixed-width text in a
 * system value. Reading the device and applying a record work on the live settings, while the text
 * keeps the program's own set between uses. The reading offsets and the formatting widths must
 * stay in step.
 */
#include "app/programs/height/HipEdmSettingsT.h"

#include <cmath>
#include <cstdio>

#include "app/framework/DevFacade.h"
#include "app/programs/height/HipRodSettingsT.h"
#include "app/services/MeasuredValues.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short HIPEDM_TEXT = 77;
constexpr unsigned short HIPEDM_MODE = 161;
constexpr unsigned short HIPEDM_REFLECTOR = 130;
constexpr unsigned short HIPEDM_CONSTANT = 58;
constexpr double HIPEDM_UNIT = 10000.0;
} // namespace

HipEdmSettingsT::HipEdmSettingsT() : edmMode(0), reflectorType(0), reflectorConstant(INVALID_DOUBLE)
{}

void readDeviceEdmSettings(HipEdmSettingsT& settings)
{
    settings.edmMode = devGetStatusOr(HIPEDM_MODE, 0);
    settings.reflectorType = devGetStatusOr(HIPEDM_REFLECTOR, 0);
    double display = INVALID_DOUBLE;
    settings.reflectorConstant = INVALID_DOUBLE;
    getSysValueOrInvalid(HIPEDM_CONSTANT, VALUE_CURRENT, display, settings.reflectorConstant);
}

bool readHipEdmSettings(HipEdmSettingsT& settings)
{
    char text[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(HIPEDM_TEXT, text) != 0)
        return false;
    // The fields sit at offsets 0, 2 and 4 with widths 2, 2 and 6: "0501000344" gives mode 5, type
    // 1 and constant 0.0344.
    settings.edmMode = static_cast<std::int16_t>(readSettingsTextField(text, 0, 2));
    settings.reflectorType = static_cast<std::int16_t>(readSettingsTextField(text, 2, 2));
    settings.reflectorConstant = static_cast<double>(readSettingsTextField(text, 4, 6)) / HIPEDM_UNIT;
    return true;
}

void formatHipEdmSettings(const HipEdmSettingsT& settings, char* text)
{
    // A tenth of a unit away from zero, so that the truncation keeps the
    // unit a binary product falls just short of.
    // An unset constant is written as 0.
    const double scaled = isValidDouble(settings.reflectorConstant) ? settings.reflectorConstant * HIPEDM_UNIT : 0.0;
    // For 0.0344 the product may come out just under 344; adding 0.1 before truncating still gives
    // 344. A negative constant is moved the other way, so -0.0175 gives -175.
    const long units = static_cast<long>(std::trunc(scaled > 0.0 ? scaled + 0.1 : scaled - 0.1));
    char mode[24] = {};
    char type[24] = {};
    char constant[24] = {};
    std::snprintf(mode, sizeof mode, "%02ld", static_cast<long>(settings.edmMode));
    std::snprintf(type, sizeof type, "%02ld", static_cast<long>(settings.reflectorType));
    std::snprintf(constant, sizeof constant, "%06ld", units);
    // The precisions hold each part to its width, and 11 bytes take the 10 characters and the
    // terminator. The sign counts within the width: -175 is written as "-00175".
    std::snprintf(text, 11, "%.2s%.2s%.6s", mode, type, constant);
}

bool writeHipEdmSettings(const HipEdmSettingsT& settings)
{
    char text[32] = {};
    formatHipEdmSettings(settings, text);
    return devSetSysAscii(HIPEDM_TEXT, text) == 0;
}

void applyEdmSettings(const HipEdmSettingsT& settings)
{
    devSetStatus(HIPEDM_MODE, settings.edmMode);
    devSetStatus(HIPEDM_REFLECTOR, settings.reflectorType);
    if (settings.reflectorType == 0 || settings.reflectorType == 8)
        devSetSysValue(HIPEDM_CONSTANT, settings.reflectorConstant, false);
}
