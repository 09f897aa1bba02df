/*
 * Publishes the records of a station set-up as numbered entries. A row table lists the entry ids
 * of a record in their order, and the lambda handed to formatRecordRows with it returns the value
 * for one id at a time. An id in a table therefore needs a case in its lambda, because the default
 * answer is unknown(). Entry ids are shared between record kinds and keep earlier values, so the
 * station, the station result and the height-transfer result first clear 604, the entry that the
 * orientation result fills. The free-station and height-transfer targets have no table and go
 * through formatPointGroup instead.
 */
#include "app/exchange/formatters/StationFormatters.h"

#include "app/exchange/export/RecordFieldWriters.h"
#include "app/exchange/formatters/FieldTable.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSFreeStationTargetPointC.h"
#include "app/storage/FSHeightTransferResidualC.h"
#include "app/storage/FSHeightTransferResultC.h"
#include "app/storage/FSHeightTransferTargetPointC.h"
#include "app/storage/FSOrientationResidualC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStationResidualC.h"
#include "app/storage/FSStationResultC.h"
#include "platform/CoreTypes.h"

namespace
{
// The target count of orientation results, no value for the records that
// share their kinds.
const unsigned short TARGET_COUNT_ENTRY = 604;

// The ids are entry numbers that other record kinds use too: 245 is also a row of the orientation
// targets. A new row goes ahead of the time stamp and needs a case in formatStation.
const FieldRowT STATION_ROWS[] = {
    fieldText(16), fieldNumber(84, 4, 5), fieldNumber(85, 4, 5), fieldNumber(86, 4, 5), fieldNumber(88, 4, 2),
    fieldText(620), fieldNumber(245, 4, 5), fieldText(246), FIELD_TIME_STAMP, FIELD_END,
};

// The ids do not follow the usual coordinate order: 613 is the easting, 614 the height and 615 the
// northing.
const FieldRowT STATION_RESULT_ROWS[] = {
    fieldNumber(613, 4, 5), fieldNumber(614, 4, 5), fieldNumber(615, 4, 5), fieldNumber(617, 4, 5),
    FIELD_TIME_STAMP, FIELD_END,
};

// Rows 624 to 626 are the three parts of angle 609. The tables here put the angle ahead of its
// parts; keep that order when rows are added, as a part carries only the id of its angle and an
// index, not the value.
const FieldRowT STATION_RESIDUAL_ROWS[] = {
    fieldText(628), fieldNumber(607, 4, 2), fieldNumber(608, 4, 5), fieldNumber(609, 4, 1),
    fieldNumber(610, 4, 5), fieldNumber(611, 4, 5), fieldNumber(612, 4, 5), fieldNumber(624, 3, 3),
    fieldNumber(625, 3, 3), fieldNumber(626, 4, 4), FIELD_TIME_STAMP, FIELD_END,
};

// One table serves both modes. The lambda of formatOrientationTarget decides which rows are
// redirected or left out in GSI mode.
const FieldRowT ORIENTATION_TARGET_ROWS[] = {
    fieldText(666), fieldNumber(667, 4, 5), fieldNumber(668, 4, 5), fieldNumber(669, 4, 5), fieldText(670),
    fieldNumber(245, 4, 5), FIELD_TIME_STAMP, FIELD_END,
};

// Three angles stand here, each followed later by its parts: 616 by 621 to 623, 658 by 662 to 664,
// and 901 by 917 to 919. Row 11 depends on a second record, the station.
const FieldRowT ORIENTATION_RESULT_ROWS[] = {
    fieldNumber(604, 3, 3), fieldNumber(616, 4, 1), fieldText(619), fieldNumber(621, 3, 3),
    fieldNumber(622, 3, 3), fieldNumber(623, 4, 4), fieldText(630), fieldNumber(658, 4, 1),
    fieldNumber(662, 3, 3), fieldNumber(663, 3, 3), fieldNumber(664, 4, 4), fieldNumber(901, 4, 1),
    fieldNumber(917, 3, 3), fieldNumber(918, 3, 3), fieldNumber(919, 4, 4), fieldText(11),
    FIELD_TIME_STAMP, FIELD_END,
};

// The station residual rows without 610 to 612, so residualValue alone can answer these ids.
const FieldRowT ORIENTATION_RESIDUAL_ROWS[] = {
    fieldText(628), fieldNumber(607, 4, 2), fieldNumber(608, 4, 5), fieldNumber(609, 4, 1),
    fieldNumber(624, 3, 3), fieldNumber(625, 3, 3), fieldNumber(626, 4, 4), FIELD_TIME_STAMP, FIELD_END,
};

// Two rows are sums of others: 59 adds 522 and 1365, and 629 adds 524 and 523. A change to the
// source of one of the parts has to be made in its sum as well.
const FieldRowT CORRECTIONS_ROWS[] = {
    fieldNumber(59, 4, 4), fieldNumber(535, 4, 5), fieldNumber(531, 4, 7), fieldNumber(534, 4, 2),
    fieldNumber(532, 4, 6), fieldNumber(627, 4, 5), fieldNumber(629, 4, 4), fieldNumber(524, 4, 4),
    fieldNumber(523, 4, 4), fieldNumber(536, 4, 4), fieldNumber(538, 4, 4), fieldNumber(522, 4, 4),
    fieldNumber(1365, 4, 4), fieldNumber(654, 3, 3), fieldText(920), FIELD_TIME_STAMP, FIELD_END,
};

// Row 614 is shared with the station result, and both fill it with the height sigma.
const FieldRowT HEIGHT_TRANSFER_RESULT_ROWS[] = {
    fieldNumber(614, 4, 5), fieldNumber(690, 4, 5), FIELD_TIME_STAMP, FIELD_END,
};

const FieldRowT HEIGHT_TRANSFER_RESIDUAL_ROWS[] = {
    fieldText(628), fieldNumber(608, 4, 5), fieldNumber(611, 4, 5), FIELD_TIME_STAMP, FIELD_END,
};

// Writes "no value" to 604 so that a count left by an earlier orientation result does not show up
// with this record. Returns 0 on success; the callers pass any other code on and stop.
short clearTargetCount(bool gsiMode)
{
    return writeNumberValue(TARGET_COUNT_ENTRY, INVALID_DOUBLE, SPL_UNIT_NUMBER, SPL_UNIT_NUMBER, gsiMode);
}

// The free-station and height-transfer targets write the point group.
template <class TargetT>
short formatTargetPoint(const TargetT* target, bool gsiMode)
{
    // The test has to come first, because the getters in the call below already read the target
    // before formatPointGroup is entered.
    if (target == nullptr)
        return FORMAT_NO_RECORD;
    return formatPointGroup(target, target->getPointId(), target->getEasting(), target->getNorthing(),
                            target->getHeight(), target->getCode(), gsiMode);
}

// Residual rows 628 and 607 to 609 with the split of 609, shared by the
// station and the orientation residuals.
template <class ResidualT>
FieldValueT residualValue(const ResidualT& residual, unsigned short id, double distance, double height, double angle)
{
    // The caller passes in the three values because the getters of the two record types differ:
    // the angle is getHzResidual in one and getAngleResidual in the other. Only the point id is
    // read from the record itself.
    switch (id)
    {
    case 628:
        return FieldValueT::textOf(residual.getPointId());
    case 607:
        return FieldValueT::value(distance);
    case 608:
        return FieldValueT::value(height);
    case 609:
        return FieldValueT::value(angle);
    case 624:
    case 625:
    case 626:
        // The index counts from 0: id 625 gives 625 - 624 = 1, the second part of 609.
        return FieldValueT::partOf(609, id - 624);
    default:
        return FieldValueT::unknown();
    }
}
} // namespace

short formatStation(const FSStationC* station, bool gsiMode)
{
    // Tested before 604 is cleared, so a call without a record leaves the entries alone.
    if (station == nullptr)
        return FORMAT_NO_RECORD;
    if (const short cleared = clearTargetCount(gsiMode))
        return cleared;
    return formatRecordRows(station, STATION_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 16:
            // The second argument redirects the value to another entry; 0 keeps it under the id of
            // the row.
            return FieldValueT::textOf(station->getPointId(), gsiMode ? 11 : 0);
        case 84:
            return FieldValueT::value(station->getEasting());
        case 85:
            return FieldValueT::value(station->getNorthing());
        case 86:
            return FieldValueT::value(station->getHeight());
        case 88:
            return FieldValueT::value(station->getInstrumentHeight());
        case 620:
            return FieldValueT::textOf(station->getCode());
        case 245:
            return FieldValueT::value(station->getSecondHeight());
        case 246:
            return FieldValueT::textOf(station->getRemark());
        default:
            return FieldValueT::unknown();
        }
    });
}

// 604 is not cleared on this path, so it still holds what the record before it left there.
short formatFreeStationTarget(const FSFreeStationTargetPointC* target, bool gsiMode)
{
    return formatTargetPoint(target, gsiMode);
}

short formatHeightTransferTarget(const FSHeightTransferTargetPointC* target, bool gsiMode)
{
    return formatTargetPoint(target, gsiMode);
}

short formatStationResult(const FSStationResultC* result, bool gsiMode)
{
    if (result == nullptr)
        return FORMAT_NO_RECORD;
    // Runs before the rows, and a failure here ends the call with none of them written.
    if (const short cleared = clearTargetCount(gsiMode))
        return cleared;
    return formatRecordRows(result, STATION_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 613:
            return FieldValueT::value(result->getSigmaEasting());
        case 614:
            return FieldValueT::value(result->getSigmaHeight());
        case 615:
            return FieldValueT::value(result->getSigmaNorthing());
        case 617:
            return FieldValueT::value(result->getSigmaPosition());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatStationResidual(const FSStationResidualC* residual, bool gsiMode)
{
    // The getters are called inside the lambda, so the residual is not read before
    // formatRecordRows has received it.
    return formatRecordRows(residual, STATION_RESIDUAL_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        // Only the three rows that the orientation residual lacks are answered here; the other ids
        // fall through to residualValue. Note the order of the sources: 611 takes the sixth value
        // and 612 the fifth.
        case 610:
            return FieldValueT::value(residual->getFourthValue());
        case 611:
            return FieldValueT::value(residual->getSixthValue());
        case 612:
            return FieldValueT::value(residual->getFifthValue());
        default:
            return residualValue(*residual, id, residual->getDistanceResidual(), residual->getHeightResidual(),
                                 residual->getHzResidual());
        }
    });
}

short formatOrientationTarget(const FSOrientationTargetPointC* target, bool gsiMode)
{
    return formatRecordRows(target, ORIENTATION_TARGET_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 666:
            return FieldValueT::textOf(target->getPointId(), gsiMode ? 11 : 0);
        case 667:
            return FieldValueT::value(target->getEasting(), gsiMode ? 81 : 0);
        case 668:
            return FieldValueT::value(target->getNorthing(), gsiMode ? 82 : 0);
        case 669:
            return FieldValueT::value(target->getHeight(), gsiMode ? 83 : 0);
        case 670:
            // skip() drops just this row, whereas unknown() would keep the whole record from being
            // printed.
            return gsiMode ? FieldValueT::skip() : FieldValueT::textOf(target->getCode());
        case 245:
            return gsiMode ? FieldValueT::skip() : FieldValueT::value(target->getSecondHeight());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatOrientationResult(FSOrientationResultC* result, bool gsiMode)
{
    // Needed here because the station reference is read from the result before formatRecordRows is
    // called.
    if (result == nullptr)
        return FORMAT_NO_RECORD;
    // Entry 11 is the id of the station in force; without one the result is
    // not printed.
    FSRecordRefT stationRef;
    result->getStationRef(stationRef);
    // The station lives in the function and not in the lambda, so the text of its point id stays
    // readable while the rows are written.
    FSStationC station;
    // The order of the tests matters: the type is asked only of a valid reference, and the load is
    // tried only on a station item. If one of them fails, the station stays as new and row 11 does
    // not read it.
    const bool stationLoaded =
        stationRef.isValid() && getItemType(stationRef) == FS_ITEM_STATION && station.load(stationRef);
    return formatRecordRows(result, ORIENTATION_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 604:
            // This is the entry that clearTargetCount empties for the other records.
            return FieldValueT::value(result->getTargetCount());
        case 616:
            return FieldValueT::value(result->getSecondResultValue());
        case 619:
            return FieldValueT::textOf(result->getOrientationFlag() ? "I" : "II");
        case 621:
        case 622:
        case 623:
            // Ids 621, 622 and 623 give the indexes 0, 1 and 2 into angle 616; the two groups
            // below work the same way from 662 and 917.
            return FieldValueT::partOf(616, id - 621);
        case 630:
            return FieldValueT::textOf(result->getPointId());
        case 658:
            return FieldValueT::value(result->getAzimuth());
        case 662:
        case 663:
        case 664:
            return FieldValueT::partOf(658, id - 662);
        case 901:
            // In GSI mode the angle goes to entry 25, while its part rows still name 901 as their
            // source.
            return FieldValueT::value(result->getResultValue(), gsiMode ? 25 : 0);
        case 917:
        case 918:
        case 919:
            return FieldValueT::partOf(901, id - 917);
        case 11:
            return stationLoaded ? FieldValueT::textOf(station.getPointId()) : FieldValueT::unknown();
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatOrientationResidual(const FSOrientationResidualC* residual, bool gsiMode)
{
    // Every id of this table that carries a residual is known to residualValue, so no case is
    // needed here.
    return formatRecordRows(residual, ORIENTATION_RESIDUAL_ROWS, gsiMode, [&](unsigned short id) {
        return residualValue(*residual, id, residual->getDistanceResidual(), residual->getHeightResidual(),
                             residual->getAngleResidual());
    });
}

short formatCorrections(const FSCorrectionsC* corrections, bool gsiMode)
{
    if (corrections == nullptr)
        return FORMAT_NO_RECORD;
    // The reference may be bound only after the null test above.
    const FSCorrectionsC& c = *corrections;
    return formatRecordRows(corrections, CORRECTIONS_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 59:
            // The total is formed here and not stored: an individual ppm of 5 and an atmospheric
            // ppm of 12 give 17. Rows 1365 and 522 show the two parts.
            return FieldValueT::value(c.getIndividualPpm() + c.getAtmosphericPpm());
        case 535:
            return FieldValueT::value(c.getOffsetCentralMeridian());
        case 531:
            return FieldValueT::value(c.getPressure());
        case 534:
            return FieldValueT::value(c.getReductionHeight());
        case 532:
            return FieldValueT::value(c.getDryTemperature());
        case 627:
            return FieldValueT::value(c.getPressureHeight());
        case 629:
            return FieldValueT::value(c.getProjectionPpm() + c.getHeightReductionPpm());
        case 524:
            return FieldValueT::value(c.getProjectionPpm());
        case 523:
            return FieldValueT::value(c.getHeightReductionPpm());
        case 536:
            return FieldValueT::value(c.getScaleFactorCentralMeridian());
        case 538:
            return FieldValueT::value(c.getRefractionCoefficient());
        case 522:
            return FieldValueT::value(c.getAtmosphericPpm());
        case 1365:
            return FieldValueT::value(c.getIndividualPpm());
        case 654:
            return FieldValueT::value(c.getRelativeHumidity());
        case 920:
            // A fixed text; no field of the record stands behind it.
            return FieldValueT::textOf("OFF");
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatHeightTransferResult(const FSHeightTransferResultC* result, bool gsiMode)
{
    // As with the station, the null test precedes the clearing of 604, so a missing record changes
    // no entry.
    if (result == nullptr)
        return FORMAT_NO_RECORD;
    if (const short cleared = clearTargetCount(gsiMode))
        return cleared;
    return formatRecordRows(result, HEIGHT_TRANSFER_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 614:
            return FieldValueT::value(result->getSigmaHeight());
        case 690:
            return FieldValueT::value(result->getHeightChange());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatHeightTransferResidual(const FSHeightTransferResidualC* residual, bool gsiMode)
{
    // Does not use residualValue: this record has no distance or angle, and its height residual
    // comes from getResidual.
    return formatRecordRows(residual, HEIGHT_TRANSFER_RESIDUAL_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 628:
            return FieldValueT::textOf(residual->getPointId());
        case 608:
            return FieldValueT::value(residual->getResidual());
        case 611:
            return FieldValueT::value(residual->getSecondValue());
        default:
            return FieldValueT::unknown();
        }
    });
}
