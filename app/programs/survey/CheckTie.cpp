/*
 * Keeps the last two survey points in the temporary pool as a two-step shift register.
 * storeCheckTiePoint loads the stored newest point and the current measurement into local
 * structures, then writes them back as previous and newest. Both public functions write through
 * checkTieWriteBoth and clean the pool when an entry is refused. Values that could not be read
 * travel as INVALID_DOUBLE or an empty id.
 */
#include "app/programs/survey/CheckTie.h"

#include <cstring>

#include "app/framework/DevFacade.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short CHECK_TIE_RUNNING_ID = 11;
constexpr unsigned short CHECK_TIE_EASTING = 81;
constexpr unsigned short CHECK_TIE_NORTHING = 82;
constexpr unsigned short CHECK_TIE_HEIGHT = 83;
constexpr int CHECK_TIE_CLEAR_ATTEMPTS = 5;

struct CheckTiePointT
{
    double easting = INVALID_DOUBLE;
    double northing = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    char id[DEV_SYS_TEXT_SIZE] = {};
};

double checkTieReadPoolValue(unsigned short id)
{
    char* text = nullptr;
    double display = INVALID_DOUBLE;
    double system = INVALID_DOUBLE;
    SPL_UNIT kind = SPL_UNIT_TEXT;
    char precision = 0;
    if (devGetTempPoolData(id, text, display, system, kind, precision) == DEV_RC_OUT_OF_RANGE)
        return INVALID_DOUBLE;
    return system;
}

void checkTieReadPoolId(unsigned short id, char (&out)[DEV_SYS_TEXT_SIZE])
{
    out[0] = '\0';
    char* text = nullptr;
    double display = 0.0;
    double system = 0.0;
    SPL_UNIT kind = SPL_UNIT_COORDINATE;
    char precision = 0;
    // The kind starts as a coordinate and must come back as text, so a numeric entry leaves the id
    // empty.
    if (devGetTempPoolData(id, text, display, system, kind, precision) != DEV_RC_OK || kind != SPL_UNIT_TEXT ||
        text == nullptr)
        return;
    // strncpy does not terminate a text that fills the buffer, hence the explicit end mark on the
    // next line.
    std::strncpy(out, text, DEV_SYS_TEXT_SIZE - 1);
    out[DEV_SYS_TEXT_SIZE - 1] = '\0';
}

double checkTieReadMeasured(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double system = INVALID_DOUBLE;
    if (devGetSysValue(id, VALUE_LAST_MEASUREMENT, display, system) != DEV_RC_OK)
        return INVALID_DOUBLE;
    return system;
}

// Writes one point at the base id; stops at the first refused entry.
bool checkTieWritePoint(unsigned short base, const CheckTiePointT& point)
{
    // The id follows the three coordinates: base 1006 puts easting, northing and height at 1006 to
    // 1008 and the id at 1009.
    return devSetTempPoolData(base, nullptr, point.easting, SPL_UNIT_COORDINATE, 0, false) == DEV_RC_OK &&
           devSetTempPoolData(static_cast<unsigned short>(base + 1), nullptr, point.northing, SPL_UNIT_COORDINATE, 0,
                              false) == DEV_RC_OK &&
           devSetTempPoolData(static_cast<unsigned short>(base + 2), nullptr, point.height, SPL_UNIT_COORDINATE, 0,
                              false) == DEV_RC_OK &&
           devSetTempPoolData(static_cast<unsigned short>(base + 3), point.id, 0.0, SPL_UNIT_TEXT, 0, false) ==
               DEV_RC_OK;
}

bool checkTieWriteBoth(const CheckTiePointT& newest, const CheckTiePointT& previous)
{
    // The previous point goes first, so a refusal there leaves the newest entries unwritten.
    return checkTieWritePoint(CHECK_TIE_PREVIOUS, previous) && checkTieWritePoint(CHECK_TIE_NEWEST, newest);
}
} // namespace

bool storeCheckTiePoint(std::uint8_t programCode)
{
    CheckTiePointT newest;
    CheckTiePointT previous;
    // For any other program code both structures keep their defaults, and writing them empties the
    // two points.
    if (programCode == CHECK_TIE_SURVEY_CODE)
    {
        // The old newest point has to be read before anything is written, because its entries are
        // about to be overwritten.
        previous.easting = checkTieReadPoolValue(CHECK_TIE_NEWEST);
        previous.northing = checkTieReadPoolValue(CHECK_TIE_NEWEST + 1);
        previous.height = checkTieReadPoolValue(CHECK_TIE_NEWEST + 2);
        checkTieReadPoolId(CHECK_TIE_NEWEST + 3, previous.id);
        newest.easting = checkTieReadMeasured(CHECK_TIE_EASTING);
        newest.northing = checkTieReadMeasured(CHECK_TIE_NORTHING);
        newest.height = checkTieReadMeasured(CHECK_TIE_HEIGHT);
        if (devGetSysAscii(CHECK_TIE_RUNNING_ID, newest.id) != DEV_RC_OK)
            newest.id[0] = '\0';
    }
    if (checkTieWriteBoth(newest, previous))
        return true;
    // Both points are held in locals, so the second write can store them in full after the
    // cleaning.
    devCleanTempPool();
    return checkTieWriteBoth(newest, previous);
}

bool clearCheckTiePoints()
{
    const CheckTiePointT empty;
    for (int attempt = 0; attempt < CHECK_TIE_CLEAR_ATTEMPTS; ++attempt)
    {
        // Each attempt writes all eight entries again, since the cleaning in between may follow a
        // partly finished write.
        if (checkTieWriteBoth(empty, empty))
            return true;
        devCleanTempPool();
    }
    return false;
}
