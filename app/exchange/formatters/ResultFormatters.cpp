/*
 * Publishes computed results, such as areas, tie distances and remote heights, as numbered field
 * values. Most functions give formatRecordRows a row table and a callback from field number to
 * value, while stake-out points and differences use the shared point and delta helpers. Some
 * values are worked out here first: volumes as absolute products, the grade as text, and the
 * measured coordinates from the measurement stored before a remote-height result. INVALID_DOUBLE
 * marks a missing number and has to survive such arithmetic unchanged.
 */
#include "app/exchange/formatters/ResultFormatters.h"

#include <cmath>

#include "app/exchange/formatters/FieldTable.h"
#include "app/framework/FixStringT.h"
#include "app/services/TieDistanceGrade.h"
#include "app/storage/FSAreaResultC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSRefPlaneResultC.h"
#include "app/storage/FSRemoteHeightResultC.h"
#include "app/storage/FSStakeoutGivenPointC.h"
#include "app/storage/FSStakeoutResultC.h"
#include "app/storage/FSTieDistanceResultC.h"
#include "platform/CoreTypes.h"

namespace
{
// The numbers 2214 to 2219 are listed although the area record holds nothing for them; the
// callback answers them explicitly with a missing value.
const FieldRowT AREA_RESULT_ROWS[] = {
    fieldNumber(600, 4, 4), fieldNumber(601, 4, 4), fieldNumber(604, 3, 3), fieldNumber(540, 4, 4),
    fieldNumber(1872, 4, 4), fieldNumber(1969, 4, 4), fieldNumber(1970, 4, 4), fieldNumber(2214, 4, 4),
    fieldNumber(2215, 4, 4), fieldNumber(2216, 4, 4), fieldNumber(2217, 4, 4), fieldNumber(2218, 4, 4),
    fieldNumber(2219, 4, 4), FIELD_TIME_STAMP, FIELD_END,
};

const FieldRowT REMOTE_HEIGHT_RESULT_ROWS[] = {
    fieldText(2116), fieldText(2117), fieldNumber(2118, 4, 5), fieldNumber(2119, 4, 5), fieldNumber(2120, 4, 5),
    fieldNumber(2121, 4, 5), fieldNumber(2122, 4, 5), fieldNumber(2123, 4, 5), fieldNumber(2124, 4, 2),
    fieldNumber(2125, 4, 2), fieldNumber(2126, 4, 2), FIELD_TIME_STAMP, FIELD_END,
};

// 539 is a text because the grade is formatted beforehand in makeGradeText. Rows 671 to 673 are
// parts of the azimuth in 655.
const FieldRowT TIE_DISTANCE_RESULT_ROWS[] = {
    fieldText(539), fieldNumber(659, 4, 2), fieldNumber(660, 4, 2), fieldNumber(636, 4, 2), fieldText(637),
    fieldText(638), fieldNumber(655, 4, 1), fieldNumber(671, 3, 3), fieldNumber(672, 3, 3), fieldNumber(673, 4, 4),
    FIELD_TIME_STAMP, FIELD_END,
};

const FieldRowT REF_PLANE_RESULT_ROWS[] = {
    fieldText(693), fieldNumber(694, 4, 2), fieldNumber(698, 4, 2), fieldNumber(679, 4, 2),
    fieldNumber(695, 4, 5), fieldNumber(696, 4, 5), fieldNumber(697, 4, 5), FIELD_TIME_STAMP, FIELD_END,
};

// Values at or above the marker count as missing. A NaN does too, because its comparison is false.
// Negative numbers are values like others.
bool isResultValue(double v)
{
    return v < INVALID_DOUBLE;
}

// |a| and |a * b|, no value when a factor has none.
double resultAbsolute(double a)
{
    // The marker is returned as it is, so a missing input stays missing.
    return isResultValue(a) ? std::fabs(a) : INVALID_DOUBLE;
}
double resultAbsoluteProduct(double a, double b)
{
    // Both factors are tested before multiplying, since a product with the marker would look like
    // a result. For example, 2.5 and -40.0 give 100.0, while 2.5 and INVALID_DOUBLE give
    // INVALID_DOUBLE.
    return isResultValue(a) && isResultValue(b) ? std::fabs(a * b) : INVALID_DOUBLE;
}
} // namespace

const char* makeGradeText(double horizontal, double heightDifference, char (&text)[64])
{
    // The array is taken by reference, so sizeof text is the full 64 bytes and not the size of a
    // pointer. When the conversion reports failure the text is cut to nothing, so that no partial
    // grade is published. The returned pointer is the caller's own buffer and lives as long as
    // that does.
    FixStringT grade;
    formatTieDistanceGrade(horizontal, heightDifference, grade);
    if (!grade.toNarrow(text, sizeof text))
        text[0] = '\0';
    return text;
}

short formatStakeoutGivenPoint(const FSStakeoutGivenPointC* point, bool gsiMode)
{
    // The given point has no code.
    if (point == nullptr)
        return FORMAT_NO_RECORD;
    return formatPointGroup(point, point->getPointId(), point->getEasting(), point->getNorthing(), point->getHeight(),
                            "", gsiMode);
}

short formatStakeoutResult(const FSStakeoutResultC* result, bool gsiMode)
{
    // The differences are read as arguments of the call below, hence the null test before it.
    if (result == nullptr)
        return FORMAT_NO_RECORD;
    return formatDeltaGroup(result, result->getDeltaEasting(), result->getDeltaNorthing(), result->getDeltaHeight(),
                            gsiMode);
}

short formatAreaResult(const FSAreaResultC* result, bool gsiMode)
{
    return formatRecordRows(result, AREA_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 600:
            return FieldValueT::value(result->getArea());
        case 601:
            return FieldValueT::value(result->getPerimeter());
        case 604:
            return FieldValueT::value(result->getPointCount());
        // A volume: the area times the stored height, without sign. If either is missing, the
        // volume is missing as well.
        case 540:
            return FieldValueT::value(resultAbsoluteProduct(result->getVolumeHeight(), result->getArea()));
        case 1872:
            return FieldValueT::value(resultAbsolute(result->getAreaWithHeights()));
        // The same volume height as in 540, but multiplied by the area with heights.
        case 1969:
            return FieldValueT::value(resultAbsoluteProduct(result->getAreaWithHeights(), result->getVolumeHeight()));
        case 1970:
            return FieldValueT::value(resultAbsolute(result->getPerimeterWithHeights()));
        case 2214:
        case 2215:
        case 2216:
        case 2217:
        case 2218:
        case 2219:
            // No record value belongs here: "no value", so that the
            // record prints and format fields naming them show their
            // missing-value text.
            return FieldValueT::value(INVALID_DOUBLE);
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatRemoteHeightResult(FSRemoteHeightResultC* result, bool gsiMode)
{
    if (result == nullptr)
        return FORMAT_NO_RECORD;
    // The measurement before it, when it is one and loads.
    FSRecordRefT ref;
    FSMeasurementC measurement;
    // The order of these tests matters: ref is filled by the search, then checked for validity and
    // type, and only then loaded. If one step fails the rest are not run, measured is false and
    // the callback does not read measurement.
    const bool measured = result->findPrecedingRecord(FS_ITEM_MEASUREMENT, ref, true) && ref.isValid() &&
                          getItemType(ref) == FS_ITEM_MEASUREMENT && measurement.load(ref);
    return formatRecordRows(result, REMOTE_HEIGHT_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 2116:
            return FieldValueT::textOf(result->getPointId());
        case 2117:
            return FieldValueT::textOf(result->getBasePointId());
        case 2118:
            return FieldValueT::value(result->getBaseEasting());
        case 2119:
            return FieldValueT::value(result->getBaseNorthing());
        case 2120:
            return FieldValueT::value(result->getBaseHeight());
        case 2121:
            // skip() is not the same as a missing value: it leaves the field as it was, where
            // value(INVALID_DOUBLE) would publish "no value". The three coordinate rows have to
            // make the same choice, or one point would mix two sources.
            return measured ? FieldValueT::value(measurement.getEasting()) : FieldValueT::skip();
        case 2122:
            return measured ? FieldValueT::value(measurement.getNorthing()) : FieldValueT::skip();
        case 2123:
            return measured ? FieldValueT::value(measurement.getHeight()) : FieldValueT::skip();
        case 2124:
            return FieldValueT::value(result->getRemoteHeight());
        case 2125:
            return FieldValueT::value(result->getDeltaEasting());
        case 2126:
            return FieldValueT::value(result->getDeltaNorthing());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatTieDistanceResult(const FSTieDistanceResultC* result, bool gsiMode)
{
    if (result == nullptr)
        return FORMAT_NO_RECORD;
    // The buffer belongs to this function and not to the callback, because textOf(grade) hands out
    // a pointer that must still be valid after the callback returns. The grade is computed up
    // front, which is why null is handled before it.
    char grade[64] = {};
    makeGradeText(result->getHorizontalDistance(), result->getHeightDifference(), grade);
    return formatRecordRows(result, TIE_DISTANCE_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 539:
            return FieldValueT::textOf(grade);
        case 659:
            return FieldValueT::value(result->getSlopeDistance());
        case 660:
            return FieldValueT::value(result->getHorizontalDistance());
        case 636:
            return FieldValueT::value(result->getHeightDifference());
        case 637:
            return FieldValueT::textOf(result->getFromPointId());
        case 638:
            return FieldValueT::textOf(result->getToPointId());
        case 655:
            return FieldValueT::value(result->getAzimuth());
        case 671:
        case 672:
        case 673:
            // 671 to 673 give parts 0 to 2 of the azimuth, so 672 becomes partOf(655, 1).
            return FieldValueT::partOf(655, id - 671);
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatRefPlaneResult(const FSRefPlaneResultC* result, bool gsiMode)
{
    return formatRecordRows(result, REF_PLANE_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 693:
            return FieldValueT::textOf(result->getPointId());
        case 694:
            return FieldValueT::value(result->getValue2());
        case 698:
            return FieldValueT::value(result->getValue1());
        // 679 also occurs in the reference line result, where it holds that record's fourth
        // result. The getter has to be chosen per record, not per number.
        case 679:
            return FieldValueT::value(result->getValue3());
        case 695:
            return FieldValueT::value(result->getValue4());
        case 696:
            return FieldValueT::value(result->getValue5());
        case 697:
            return FieldValueT::value(result->getValue6());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatProjectionGivenPoint(const FSProjectionGivenPointC*, bool)
{
    return FORMAT_OK;
}
