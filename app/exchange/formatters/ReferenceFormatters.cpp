/*
 * Turns stored reference line and reference arc records into numbered field values for the export.
 * A record with a layout of its own has a row table of field numbers and a callback that maps a
 * number to a getter, and formatRecordRows brings the two together. Plain points and coordinate
 * differences go to formatPointGroup and formatDeltaGroup instead and have no table here. A field
 * number is therefore written twice, in the table and in the callback, and both places have to
 * change together. Nothing is kept between calls, so the functions can be called in any order.
 */
#include "app/exchange/formatters/ReferenceFormatters.h"

#include "app/exchange/formatters/FieldTable.h"
#include "app/storage/FSRefArcCenterPointC.h"
#include "app/storage/FSRefArcCenterPointResultC.h"
#include "app/storage/FSRefArcGivenPointC.h"
#include "app/storage/FSRefArcRadiusC.h"
#include "app/storage/FSRefArcResultC.h"
#include "app/storage/FSRefArcStkAngleC.h"
#include "app/storage/FSRefArcStkArcC.h"
#include "app/storage/FSRefArcStkChordC.h"
#include "app/storage/FSRefArcStkPtC.h"
#include "app/storage/FSRefLineGivenPointC.h"
#include "app/storage/FSRefLineOffsetC.h"
#include "app/storage/FSRefLineResultC.h"
#include "app/storage/FSRefLineShiftC.h"
#include "app/storage/FSRefLineTargetPointC.h"

namespace
{
// Rows 684 to 686 have no stored value of their own: the callback answers them as parts of 683, so
// they depend on that number staying in use for the first shift.
const FieldRowT REF_LINE_SHIFT_ROWS[] = {
    fieldNumber(674, 4, 2), fieldNumber(675, 4, 2), fieldNumber(676, 4, 2), fieldNumber(683, 4, 1),
    fieldNumber(684, 3, 3), fieldNumber(685, 3, 3), fieldNumber(686, 4, 4), FIELD_TIME_STAMP, FIELD_END,
};

const FieldRowT REF_LINE_OFFSET_ROWS[] = {
    fieldText(11), fieldNumber(687, 4, 2), fieldNumber(688, 4, 2), fieldNumber(689, 4, 2), FIELD_TIME_STAMP,
    FIELD_END,
};

// Row 90 carries the same 4, 5 as the coordinate-like rows 677 to 679 although it holds an angle;
// the callback makes up for that with FieldValueT::angle. Rows 911 to 913 are its parts.
const FieldRowT REF_LINE_RESULT_ROWS[] = {
    fieldText(691), fieldNumber(692, 4, 2), fieldNumber(677, 4, 5), fieldNumber(678, 4, 5), fieldNumber(679, 4, 5),
    fieldNumber(90, 4, 5), fieldNumber(911, 3, 3), fieldNumber(912, 3, 3), fieldNumber(913, 4, 4),
    fieldNumber(579, 4, 5), FIELD_TIME_STAMP, FIELD_END,
};

// Three texts appear here: 277 is the record's label, 790 its point id and 1729 its second id. In
// the arc stake-out tables 277 is the point id, so the number alone does not tell which getter
// belongs to it.
const FieldRowT REF_LINE_TARGET_ROWS[] = {
    fieldText(277), fieldNumber(785, 4, 5), fieldNumber(786, 4, 5), fieldNumber(787, 4, 5), fieldNumber(578, 4, 5),
    fieldNumber(788, 4, 2), fieldText(790), fieldNumber(791, 4, 2), fieldNumber(789, 4, 2), fieldText(1729),
    fieldNumber(1768, 4, 2), FIELD_TIME_STAMP, FIELD_END,
};

const FieldRowT REF_ARC_RADIUS_ROWS[] = {fieldNumber(1726, 4, 2), FIELD_TIME_STAMP, FIELD_END};

const FieldRowT REF_ARC_RESULT_ROWS[] = {
    fieldText(104), fieldText(3), fieldText(4), fieldText(2220), fieldNumber(1726, 4, 2), fieldNumber(1629, 4, 2),
    FIELD_TIME_STAMP, FIELD_END,
};

// There is no second id (1729) in this layout, and its callback is written out separately instead
// of going through formatArcStakeRows.
const FieldRowT ARC_STAKE_POINT_ROWS[] = {
    fieldText(277), fieldNumber(1727, 4, 2), fieldNumber(1728, 4, 2), fieldNumber(75, 4, 2), FIELD_TIME_STAMP,
    FIELD_END,
};

// The row that sets this table apart is 1629, the arc length. formatArcStakeRows receives the
// table as a bare pointer without a length, so FIELD_END has to stay the last entry.
const FieldRowT ARC_STAKE_ARC_ROWS[] = {
    fieldText(277), fieldText(1729), fieldNumber(1629, 4, 2), fieldNumber(1728, 4, 2), fieldNumber(75, 4, 2),
    FIELD_TIME_STAMP, FIELD_END,
};

const FieldRowT ARC_STAKE_CHORD_ROWS[] = {
    fieldText(277), fieldText(1729), fieldNumber(1730, 4, 2), fieldNumber(1728, 4, 2), fieldNumber(75, 4, 2),
    FIELD_TIME_STAMP, FIELD_END,
};

// 489 is the angle itself, and 1757 to 1759 are its parts. This is the one arc stake-out table
// with such part rows.
const FieldRowT ARC_STAKE_ANGLE_ROWS[] = {
    fieldText(277), fieldText(1729), fieldNumber(489, 4, 1), fieldNumber(1757, 3, 3), fieldNumber(1758, 3, 3),
    fieldNumber(1759, 4, 4), fieldNumber(1728, 4, 2), fieldNumber(75, 4, 2), FIELD_TIME_STAMP, FIELD_END,
};

// The reference points have no code.
template <class PointT>
short formatReferencePoint(const PointT* point, bool gsiMode)
{
    // The getters below run while the arguments are being built, before formatPointGroup is
    // entered, so a null record has to be turned away here. PointT needs no more than matching
    // getter names for this template to accept it.
    if (point == nullptr)
        return FORMAT_NO_RECORD;
    return formatPointGroup(point, point->getPointId(), point->getEasting(), point->getNorthing(), point->getHeight(),
                            "", gsiMode);
}

// The rows the arc, chord and angle stake-outs share: the ids, the two
// shared values and the method's own value.
template <class StakeT>
short formatArcStakeRows(const StakeT* stake, const FieldRowT* rows, unsigned short ownRow, double own, bool gsiMode)
{
    // The callback holds its variables by reference, including own and ownRow, which are
    // parameters of this function. It may be used during this call but must not be stored for
    // later.
    return formatRecordRows(stake, rows, gsiMode, [&](unsigned short id) {
        // ownRow differs from one caller to the next and so cannot be a case label. It is tested
        // first: for the chord, id 1730 returns own at once, while 277 falls through to the
        // switch.
        if (id == ownRow)
            return FieldValueT::value(own);
        switch (id)
        {
        case 277:
            return FieldValueT::textOf(stake->getPointId());
        case 1729:
            return FieldValueT::textOf(stake->getSecondId());
        case 1757:
        case 1758:
        case 1759:
            // Turns the row number into a part index from 0 to 2. With ownRow 489, id 1757 gives
            // partOf(489, 0) and 1759 gives partOf(489, 2). The arc and chord tables do not list
            // these rows.
            return FieldValueT::partOf(ownRow, id - 1757);
        case 1728:
            return FieldValueT::value(stake->getSharedValue1());
        case 75:
            return FieldValueT::value(stake->getSharedValue2());
        default:
            return FieldValueT::unknown();
        }
    });
}
} // namespace

short formatRefLineGivenPoint(const FSRefLineGivenPointC* point, bool gsiMode)
{
    return formatReferencePoint(point, gsiMode);
}

short formatRefArcGivenPoint(const FSRefArcGivenPointC* point, bool gsiMode)
{
    return formatReferencePoint(point, gsiMode);
}

short formatRefArcCenterPoint(const FSRefArcCenterPointC* point, bool gsiMode)
{
    return formatReferencePoint(point, gsiMode);
}

short formatRefArcCenterPointResult(const FSRefArcCenterPointResultC* result, bool gsiMode)
{
    // Unlike the functions that pass a callback, this one reads the record while building the
    // arguments, so the null test has to come first.
    if (result == nullptr)
        return FORMAT_NO_RECORD;
    // The getters are named like coordinates, yet the three values are published as differences.
    return formatDeltaGroup(result, result->getEasting(), result->getNorthing(), result->getHeight(), gsiMode);
}

short formatRefLineShift(const FSRefLineShiftC* shift, bool gsiMode)
{
    // The pointer is read inside the callback and nowhere else in this function, so a null shift
    // is passed on to formatRecordRows without being touched here.
    return formatRecordRows(shift, REF_LINE_SHIFT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        // Field order and value order differ: 674 to 676 take shifts 2 to 4, and shift 1 goes to
        // 683.
        case 674:
            return FieldValueT::value(shift->getShift2());
        case 675:
            return FieldValueT::value(shift->getShift3());
        case 676:
            return FieldValueT::value(shift->getShift4());
        case 683:
            return FieldValueT::value(shift->getShift1());
        case 684:
        case 685:
        case 686:
            // The index is the distance from 684: 684 gives part 0, 685 part 1 and 686 part 2 of
            // the value in 683.
            return FieldValueT::partOf(683, id - 684);
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatRefLineOffset(const FSRefLineOffsetC* offset, bool gsiMode)
{
    return formatRecordRows(offset, REF_LINE_OFFSET_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 11:
            return FieldValueT::textOf(offset->getPointId());
        case 687:
            return FieldValueT::value(offset->getValue1());
        case 688:
            return FieldValueT::value(offset->getValue2());
        case 689:
            return FieldValueT::value(offset->getValue3());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatRefLineResult(const FSRefLineResultC* result, bool gsiMode)
{
    return formatRecordRows(result, REF_LINE_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 691:
            return FieldValueT::textOf(result->getPointId());
        case 692:
            return FieldValueT::value(result->getResult1());
        case 677:
            return FieldValueT::value(result->getResult2());
        case 678:
            return FieldValueT::value(result->getResult3());
        case 679:
            return FieldValueT::value(result->getResult4());
        case 90:
            // An angle, written with the coordinate's GSI unit.
            return FieldValueT::angle(result->getResult5());
        case 911:
        case 912:
        case 913:
            // For example, 912 becomes partOf(90, 1). The base must remain 90, the row that
            // carries the fifth result.
            return FieldValueT::partOf(90, id - 911);
        case 579:
            return FieldValueT::value(result->getResult6());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatRefLineTargetPoint(const FSRefLineTargetPointC* target, bool gsiMode)
{
    return formatRecordRows(target, REF_LINE_TARGET_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 277:
            return FieldValueT::textOf(target->getLabel());
        case 785:
            return FieldValueT::value(target->getEasting());
        case 786:
            return FieldValueT::value(target->getNorthing());
        case 787:
            return FieldValueT::value(target->getHeight());
        case 578:
            return FieldValueT::value(target->getValue4());
        case 788:
            return FieldValueT::value(target->getValue5());
        case 790:
            return FieldValueT::textOf(target->getPointId());
        // From here on the field numbers do not rise with the value numbers: 791 takes value 6,
        // 789 value 7 and 1768 value 8.
        case 791:
            return FieldValueT::value(target->getValue6());
        case 789:
            return FieldValueT::value(target->getValue7());
        case 1729:
            return FieldValueT::textOf(target->getSecondId());
        case 1768:
            return FieldValueT::value(target->getValue8());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatRefArcRadius(const FSRefArcRadiusC* radius, bool gsiMode)
{
    return formatRecordRows(radius, REF_ARC_RADIUS_ROWS, gsiMode, [&](unsigned short id) {
        return id == 1726 ? FieldValueT::value(radius->getRadius()) : FieldValueT::unknown();
    });
}

short formatRefArcResult(const FSRefArcResultC* result, bool gsiMode)
{
    return formatRecordRows(result, REF_ARC_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 104:
            return FieldValueT::textOf(result->getId1());
        case 3:
            return FieldValueT::textOf(result->getId2());
        case 4:
            return FieldValueT::textOf(result->getId4());
        case 2220:
            return FieldValueT::textOf(result->getId3());
        case 1726:
            return FieldValueT::value(result->getValue1());
        case 1629:
            return FieldValueT::value(result->getValue2());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatRefArcStkPt(const FSRefArcStkPtC* stake, bool gsiMode)
{
    return formatRecordRows(stake, ARC_STAKE_POINT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 277:
            return FieldValueT::textOf(stake->getPointId());
        case 1727:
            return FieldValueT::value(stake->getSharedValue1());
        case 1728:
            return FieldValueT::value(stake->getModeValue());
        case 75:
            return FieldValueT::value(stake->getSharedValue2());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatRefArcStkArc(const FSRefArcStkArcC* stake, bool gsiMode)
{
    // The length is fetched before formatRecordRows is entered, so a null stake must be caught in
    // this expression. The 0.0 merely fills the argument; the null pointer itself is still passed
    // on.
    return formatArcStakeRows(stake, ARC_STAKE_ARC_ROWS, 1629, stake != nullptr ? stake->getArcLength() : 0.0, gsiMode);
}

short formatRefArcStkChord(const FSRefArcStkChordC* stake, bool gsiMode)
{
    // 1730 has to match the chord's row in ARC_STAKE_CHORD_ROWS. With another number the chord
    // length would not be returned for that row, which would end in the unknown answer.
    return formatArcStakeRows(stake, ARC_STAKE_CHORD_ROWS, 1730, stake != nullptr ? stake->getChordLength() : 0.0, gsiMode);
}

short formatRefArcStkAngle(const FSRefArcStkAngleC* stake, bool gsiMode)
{
    // 489 does two jobs: it selects the row that receives the angle, and it is the base from which
    // rows 1757 to 1759 take their parts.
    return formatArcStakeRows(stake, ARC_STAKE_ANGLE_ROWS, 489, stake != nullptr ? stake->getAngle() : 0.0, gsiMode);
}
