/*
 * Publishes the road entries and road results of a job, both the R2d and the R3d records, as
 * numbered field values. Each record with its own layout pairs a row table with a callback that
 * formatRecordRows uses; centre points and their differences go through the shared point and delta
 * helpers. Stored mode codes become words and ratios become percentages on the way out. The two
 * R3d results answer their own field numbers first and leave the others to road3dCommonValue, so a
 * change there shows in both.
 */
#include "app/exchange/formatters/RoadFormatters.h"

#include "app/exchange/formatters/FieldTable.h"
#include "app/storage/FSR2dCenterPointC.h"
#include "app/storage/FSR2dCenterPointResultC.h"
#include "app/storage/FSR2dChainEnterC.h"
#include "app/storage/FSR2dCurveEnterC.h"
#include "app/storage/FSR2dMerEnterC.h"
#include "app/storage/FSR2dSpiralEnterC.h"
#include "app/storage/FSR2dStakeEnterC.h"
#include "app/storage/FSR2dStakeResultC.h"
#include "app/storage/FSR3dCenterPointC.h"
#include "app/storage/FSR3dCenterPointResultC.h"
#include "app/storage/FSR3dEnterC.h"
#include "app/storage/FSR3dSlopeResultC.h"
#include "app/storage/FSR3dStakeCheckResultC.h"
#include "platform/CoreTypes.h"

namespace
{
const FieldRowT ROAD_CHAINAGE_ROWS[] = {
    fieldText(3), fieldText(4), fieldNumber(1518, 4, 2), FIELD_TIME_STAMP, FIELD_END,
};
// 277 is a text and the rest are numbers. The table starts its numbers with 1519 and puts the
// chainage, 1518, after it, so the table order is not the numeric order.
const FieldRowT ROAD_MAIN_ELEMENT_ROWS[] = {
    fieldText(277), fieldNumber(1519, 4, 2), fieldNumber(1518, 4, 2), fieldNumber(1520, 4, 2),
    fieldNumber(1521, 4, 2), fieldNumber(1522, 4, 2), FIELD_TIME_STAMP, FIELD_END,
};
const FieldRowT ROAD_STAKE_ENTRY_ROWS[] = {
    fieldNumber(1518, 4, 2), fieldNumber(100, 4, 2), fieldNumber(101, 4, 2), fieldNumber(1524, 4, 2),
    fieldNumber(1522, 4, 2), FIELD_TIME_STAMP, FIELD_END,
};
// 1276 also stands in the spiral table below with a different last argument. How the number is
// treated belongs to the record's table and not to the field number.
const FieldRowT ROAD_CURVE_ROWS[] = {fieldText(1523), fieldNumber(1276, 4, 1), FIELD_TIME_STAMP, FIELD_END};
const FieldRowT ROAD_SPIRAL_ROWS[] = {
    fieldNumber(1276, 4, 2), fieldNumber(1731, 4, 2), fieldNumber(1732, 4, 2), fieldText(1733), FIELD_TIME_STAMP,
    FIELD_END,
};
const FieldRowT ROAD_STAKE_RESULT_ROWS[] = {
    // 89 is the reflector height, a distance (as in the COGO stake-out result).
    fieldText(11), fieldNumber(89, 4, 2), fieldNumber(90, 4, 1), fieldNumber(911, 3, 3), fieldNumber(912, 3, 3),
    fieldNumber(913, 4, 4), fieldNumber(94, 4, 2), fieldNumber(33, 4, 2), FIELD_TIME_STAMP, FIELD_END,
};
// 584 is a text although the record stores a code for it, and 585 is stored as a ratio but
// published in percent; the callback converts both.
const FieldRowT ROAD3D_ENTRY_ROWS[] = {
    fieldText(573), fieldText(574), fieldNumber(100, 4, 2), fieldNumber(101, 4, 2), fieldNumber(575, 4, 2),
    fieldNumber(577, 4, 2), fieldText(584), fieldNumber(585, 4, 2), FIELD_TIME_STAMP, FIELD_END,
};
// Seven of these rows are answered by road3dCommonValue. The slope table below lists the same
// seven beside 89, so a row dropped from the shared function would be lost in both results.
const FieldRowT ROAD3D_STAKE_CHECK_ROWS[] = {
    fieldText(11), fieldNumber(89, 4, 1), fieldNumber(1518, 4, 2), fieldNumber(580, 4, 2), fieldNumber(678, 4, 2),
    fieldNumber(75, 4, 2), fieldNumber(578, 4, 2), fieldNumber(579, 4, 2), fieldNumber(90, 4, 1),
    fieldNumber(911, 3, 3), fieldNumber(912, 3, 3), fieldNumber(913, 4, 4), fieldNumber(581, 4, 2),
    fieldNumber(582, 4, 2), fieldNumber(583, 4, 2), fieldText(592), fieldText(593), fieldNumber(576, 4, 2),
    FIELD_TIME_STAMP, FIELD_END,
};
const FieldRowT ROAD3D_SLOPE_ROWS[] = {
    fieldText(11), fieldNumber(89, 4, 1), fieldNumber(1518, 4, 2), fieldNumber(580, 4, 2), fieldNumber(594, 4, 2),
    fieldNumber(578, 4, 2), fieldNumber(590, 4, 2), fieldNumber(595, 4, 2), fieldNumber(591, 4, 2),
    fieldNumber(589, 4, 2), fieldNumber(1445, 4, 2), fieldNumber(587, 4, 2), fieldNumber(588, 4, 2),
    fieldNumber(586, 4, 2), fieldNumber(83, 4, 5), fieldText(592), fieldText(593), fieldNumber(576, 4, 2),
    FIELD_TIME_STAMP, FIELD_END,
};

// The slope types as the alignment kernel defines them: 0 and 1 on the right
// (positive offset), 2 and 3 on the left; 0 and 3 follow the slope line -k*o,
// 1 and 2 +k*o, so 0 falls away from the road on the right and 3 rises on
// the left.
const char* slopeDirectionText(int code)
{
    // The order follows the codes, with the dashes for code 4. On the left the offset is negative:
    // with k = 0.5 and o = -4, code 3 gives -0.5 * -4 = 2, above the road, hence LEFT UP, and code
    // 2 gives -2, hence LEFT DOWN.
    static const char* const TEXTS[] = {"RIGHT DOWN", "RIGHT UP", "LEFT DOWN", "LEFT UP", "---"};
    // The upper limit is the last index of TEXTS and has to move with it. A code outside 0 to 4,
    // negative ones included, yields an empty text instead of a read beyond the table.
    return code >= 0 && code <= 4 ? TEXTS[code] : "";
}

const char* roadSideText(int code)
{
    // Here the dashes are code 3, not 4 as in the slope directions, so the limit below differs
    // too.
    static const char* const TEXTS[] = {"LEFT", "CENTER", "RIGHT", "---"};
    return code >= 0 && code <= 3 ? TEXTS[code] : "";
}

// Kinds 3 and 4 share their text.
const char* stakeKindText(int code)
{
    // The repeated text is needed: the code is used directly as the index, and without the fifth
    // entry code 4 would read past the end.
    static const char* const TEXTS[] = {"STAKE", "STAKE SLOPE", "CHECK", "CHECK SLOPE", "CHECK SLOPE"};
    return code >= 0 && code <= 4 ? TEXTS[code] : "";
}

// A grade stored as a ratio, published in percent.
double percent(double grade)
{
    // 0.025 becomes 2.5. The marker is passed on unscaled, because a missing grade must still
    // compare equal to INVALID_DOUBLE afterwards.
    return grade < INVALID_DOUBLE ? grade * 100.0 : INVALID_DOUBLE;
}


// The rows both road 3D results write alike: id, first value, chainage,
// the sixth and fifth values, the two texts and the seventh value.
FieldValueT road3dCommonValue(const FSR3dStakeCheckResultC& result, unsigned short id)
{
    // Called from the default branch of both R3d result callbacks, so it sees just the numbers
    // they did not answer themselves. What it does not know either ends as unknown().
    switch (id)
    {
    case 11:
        return FieldValueT::textOf(result.getName());
    case 89:
        return FieldValueT::value(result.getValue(1));
    case 1518:
        return FieldValueT::value(result.getValue(4));
    case 580:
        return FieldValueT::value(result.getValue(6));
    // Values 5 and 6 stand in reverse here: 580 takes value 6 and 578 value 5.
    case 578:
        return FieldValueT::value(result.getValue(5));
    case 592:
        // The second mode holds the side and the first mode the kind of stake-out. Swapping them
        // would still give plausible words, as both codes start at 0.
        return FieldValueT::textOf(roadSideText(result.getSecondMode()));
    case 593:
        return FieldValueT::textOf(stakeKindText(result.getFirstMode()));
    case 576:
        return FieldValueT::value(result.getValue(7));
    default:
        return FieldValueT::unknown();
    }
}
} // namespace

short formatR2dChainEnter(const FSR2dChainEnterC* entry, bool gsiMode)
{
    // The entry is read inside the callback alone, so a null pointer reaches formatRecordRows
    // untouched.
    return formatRecordRows(entry, ROAD_CHAINAGE_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 3:
            return FieldValueT::textOf(entry->getText1());
        case 4:
            return FieldValueT::textOf(entry->getText2());
        case 1518:
            return FieldValueT::value(entry->getChainage());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatR2dMerEnter(const FSR2dMerEnterC* entry, bool gsiMode)
{
    return formatRecordRows(entry, ROAD_MAIN_ELEMENT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 277:
            return FieldValueT::textOf(entry->getPointId());
        case 1518:
            return FieldValueT::value(entry->getChainage());
        case 1519:
            return FieldValueT::value(entry->getValue1());
        case 1520:
            return FieldValueT::value(entry->getValue2());
        case 1521:
            return FieldValueT::value(entry->getValue3());
        // 1522 is the fourth value here but the fifth stake value in the stake entry; the two
        // callbacks cannot be merged by field number.
        case 1522:
            return FieldValueT::value(entry->getValue4());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatR2dStakeEnter(const FSR2dStakeEnterC* entry, bool gsiMode)
{
    return formatRecordRows(entry, ROAD_STAKE_ENTRY_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 1518:
            return FieldValueT::value(entry->getChainage());
        // The printed stake values are 2 to 5, in the order of the table, after the chainage.
        case 100:
            return FieldValueT::value(entry->getStakeValue2());
        case 101:
            return FieldValueT::value(entry->getStakeValue3());
        case 1524:
            return FieldValueT::value(entry->getStakeValue4());
        case 1522:
            return FieldValueT::value(entry->getStakeValue5());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatR2dStakeResult(const FSR2dStakeResultC* result, bool gsiMode)
{
    return formatRecordRows(result, ROAD_STAKE_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 11:
            return FieldValueT::textOf(result->getPointId());
        // By meaning, not by position, with the words of the COGO stake-out
        // result: the reflector height (value 1), the horizontal angle
        // difference (3), the horizontal distance difference (4) and the
        // height difference (6); values 2 and 5 are not printed.
        case 89:
            return FieldValueT::value(result->getResultValue1());
        case 90:
            return FieldValueT::value(result->getResultValue3());
        case 911:
        case 912:
        case 913:
            // The parts come from the angle difference in row 90: 911 gives index 0, 912 index 1
            // and 913 index 2.
            return FieldValueT::partOf(90, id - 911);
        case 94:
            return FieldValueT::value(result->getResultValue4());
        case 33:
            return FieldValueT::value(result->getResultValue6());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatR2dCurveEnter(const FSR2dCurveEnterC* entry, bool gsiMode)
{
    return formatRecordRows(entry, ROAD_CURVE_ROWS, gsiMode, [&](unsigned short id) {
        // Two numbers are known in this record, the text and one value; other ids get the unknown
        // answer.
        if (id == 1523)
            return FieldValueT::textOf(entry->getText());
        if (id == 1276)
            return FieldValueT::value(entry->getValue());
        return FieldValueT::unknown();
    });
}

short formatR2dSpiralEnter(const FSR2dSpiralEnterC* entry, bool gsiMode)
{
    return formatRecordRows(entry, ROAD_SPIRAL_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 1276:
            return FieldValueT::value(entry->getValue1());
        case 1731:
            return FieldValueT::value(entry->getValue2());
        case 1732:
            return FieldValueT::value(entry->getValue3());
        case 1733:
            return FieldValueT::textOf(entry->getText());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatR2dCenterPoint(const FSR2dCenterPointC* point, bool gsiMode)
{
    // The point is read for the arguments below before the helper could test it, so null is
    // handled first.
    if (point == nullptr)
        return FORMAT_NO_RECORD;
    return formatPointGroup(point, point->getPointId(), point->getEasting(), point->getNorthing(), point->getHeight(),
                            "", gsiMode);
}

short formatR2dCenterPointResult(const FSR2dCenterPointResultC* result, bool gsiMode)
{
    if (result == nullptr)
        return FORMAT_NO_RECORD;
    // The values of a centre point result go out as differences, in spite of getters named like
    // coordinates.
    return formatDeltaGroup(result, result->getEasting(), result->getNorthing(), result->getHeight(), gsiMode);
}

short formatR3dEnter(const FSR3dEnterC* entry, bool gsiMode)
{
    return formatRecordRows(entry, ROAD3D_ENTRY_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 573:
            return FieldValueT::textOf(entry->getAlignmentName());
        case 574:
            return FieldValueT::textOf(entry->getProfileName());
        case 100:
            return FieldValueT::value(entry->getValue(1));
        case 101:
            return FieldValueT::value(entry->getValue(2));
        case 575:
            return FieldValueT::value(entry->getValue(3));
        case 577:
            return FieldValueT::value(entry->getValue(4));
        case 584:
            // The text is a string constant, so the pointer handed on stays valid after the
            // callback has returned.
            return FieldValueT::textOf(slopeDirectionText(entry->getMode()));
        case 585:
            // Of the five numbers in this entry, value 5 is the one converted: a stored 0.04 is
            // published as 4.0.
            return FieldValueT::value(percent(entry->getValue(5)));
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatR3dStakeCheckResult(const FSR3dStakeCheckResultC* result, bool gsiMode)
{
    // Together with the shared rows, this callback gives each of the values 1 to 12 exactly one
    // row: 2, 3 and 8 to 12 are answered here, and 1 and 4 to 7 in road3dCommonValue.
    return formatRecordRows(result, ROAD3D_STAKE_CHECK_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 678:
            return FieldValueT::value(result->getValue(3));
        case 75:
            return FieldValueT::value(result->getValue(2));
        case 579:
            return FieldValueT::value(result->getValue(12));
        case 90:
            return FieldValueT::value(result->getValue(11));
        case 911:
        case 912:
        case 913:
            return FieldValueT::partOf(90, id - 911);
        case 581:
            return FieldValueT::value(result->getValue(9));
        case 582:
            return FieldValueT::value(result->getValue(10));
        case 583:
            return FieldValueT::value(result->getValue(8));
        default:
            // The dereference takes place when a row is asked for and not on entry, so this
            // function itself does not touch a null result.
            return road3dCommonValue(*result, id);
        }
    });
}

short formatR3dSlopeResult(const FSR3dSlopeResultC* result, bool gsiMode)
{
    // Values 13 to 20 are the slope result's own 1 to 8.
    return formatRecordRows(result, ROAD3D_SLOPE_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 594:
            // getSlopeValue counts from 1 within the slope result's own values, so index 1 is
            // value 13. getValue, used for 590 and 589, counts in the numbering shared with the
            // stake check result.
            return FieldValueT::value(result->getSlopeValue(1));
        case 590:
            return FieldValueT::value(result->getValue(8));
        case 595:
            return FieldValueT::value(result->getSlopeValue(2));
        case 591:
            return FieldValueT::value(result->getSlopeValue(3));
        case 589:
            return FieldValueT::value(result->getValue(2));
        case 1445:
            return FieldValueT::value(result->getSlopeValue(4));
        case 587:
            return FieldValueT::value(result->getSlopeValue(5));
        case 588:
            // The sixth slope value, number 18 overall, is the one stored as a ratio: 0.5 is
            // published as 50.0.
            return FieldValueT::value(percent(result->getSlopeValue(6)));
        case 586:
            return FieldValueT::value(result->getSlopeValue(7));
        case 83:
            return FieldValueT::value(result->getSlopeValue(8));
        default:
            // A slope result is accepted here as a stake check result, which lets both share the
            // function. Values 3 and 9 to 12 have no row in the slope layout.
            return road3dCommonValue(*result, id);
        }
    });
}

short formatR3dCenterPoint(const FSR3dCenterPointC* point, bool gsiMode)
{
    // Needed before the getters run as arguments. This class names its coordinates X and Y; they
    // take the places that easting and northing have in the other centre point.
    if (point == nullptr)
        return FORMAT_NO_RECORD;
    return formatPointGroup(point, point->getPointId(), point->getX(), point->getY(), point->getHeight(), "", gsiMode);
}

short formatR3dCenterPointResult(const FSR3dCenterPointResultC* result, bool gsiMode)
{
    if (result == nullptr)
        return FORMAT_NO_RECORD;
    // The order of the arguments decides the field: X difference, Y difference, then height
    // difference, in line with easting, northing and height in the R2d result.
    return formatDeltaGroup(result, result->getDeltaX(), result->getDeltaY(), result->getDeltaHeight(), gsiMode);
}
