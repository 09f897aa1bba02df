/*
 * Turns one stored record into export values: it finds the record's item type in a fixed table,
 * loads the record, runs the matching formatter and answers a FormattedRecordT with kind, result
 * code, section mark and a printed flag. The formatters write into a shared temporary pool, so
 * values can outlive the record that wrote them, and records must be passed in their stored order.
 * 3D offsets depend on this: m_offsetState goes from none to pending with the offset record, to
 * used with the next exported measurement, and back to none at the start of the following format
 * call. Callers that already hold a loaded record enter through formatLoaded, which shares the
 * selection and formatting steps but not the offset reset.
 */
#include "app/exchange/formatters/RecordDispatchC.h"

#include <cstring>
#include <memory>

#include "app/exchange/export/GsiWordLists.h"
#include "app/exchange/formatters/CodingFormatters.h"
#include "app/exchange/formatters/CogoFormatters.h"
#include "app/exchange/formatters/FieldTable.h"
#include "app/exchange/formatters/JobFormatters.h"
#include "app/exchange/formatters/ReferenceFormatters.h"
#include "app/exchange/formatters/ResultFormatters.h"
#include "app/exchange/formatters/RoadFormatters.h"
#include "app/exchange/formatters/StationFormatters.h"
#include "app/exchange/formatters/TraverseFormatters.h"
#include "app/storage/FS3DOffsetC.h"
#include "app/storage/FSGradeResultC.h"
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
#include "app/storage/FSTolTraverseC.h"
#include "app/storage/FSTraCalcResultC.h"
#include "app/storage/FSTraConfigC.h"
#include "app/storage/FSTraTargetPointC.h"
#include "app/storage/FSUgtOffsetC.h"
#include "app/storage/FSUgtResidualC.h"
#include "app/storage/FSUgtResultC.h"
#include "app/storage/FSUgtTargetPointC.h"
#include "app/storage/FSProjectionGivenPointC.h"
#include "app/storage/FSAreaResultC.h"
#include "app/storage/FSBBEntC.h"
#include "app/storage/FSBDEntC.h"
#include "app/storage/FSCOGOStoResultC.h"
#include "app/storage/FSCogoPlaneOffsetEnterC.h"
#include "app/storage/FSCogoPlaneOffsetResultC.h"
#include "app/storage/FSDDEntC.h"
#include "app/storage/FSDOEntC.h"
#include "app/storage/FSDOResultC.h"
#include "app/storage/FSExtenEntC.h"
#include "app/storage/FSFPEntC.h"
#include "app/storage/FSInvResultC.h"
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
#include "app/storage/FSRefPlaneResultC.h"
#include "app/storage/FSRemoteHeightResultC.h"
#include "app/storage/FSSPDOEntC.h"
#include "app/storage/FSStakeoutGivenPointC.h"
#include "app/storage/FSStakeoutResultC.h"
#include "app/storage/FSTieDistanceResultC.h"
#include "app/storage/FSTraEntC.h"
#include "app/storage/FSXXYYResultC.h"
#include "app/storage/FSXYResultC.h"
#include "app/storage/FSCodingSchemeC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSFreeCodingValueC.h"
#include "app/storage/FSFreeStationTargetPointC.h"
#include "app/storage/FSHeightTransferResidualC.h"
#include "app/storage/FSHeightTransferResultC.h"
#include "app/storage/FSHeightTransferTargetPointC.h"
#include "app/storage/FSHipTargetC.h"
#include "app/storage/FSItemFactory.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResidualC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStationResidualC.h"
#include "app/storage/FSStationResultC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
// Kinds that name a record formatted for its values only.
const std::int32_t KIND_NOT_PRINTED = 0;
// The kinds below are the ones the code sets or tests by name; other kinds appear only as numbers
// in MASTER_TABLE. Kinds 24, 33, 34 and 153 have no row of their own there, since they are chosen
// from the content of a measurement.
const std::int32_t KIND_JOB = 13;
const std::int32_t KIND_MEASUREMENT = 10;
const std::int32_t KIND_POINT = 23;
const std::int32_t KIND_ORIENTATION_TARGET = 35;
const std::int32_t KIND_SUB_ID_5 = 24;
const std::int32_t KIND_BACKSIGHT = 33;
const std::int32_t KIND_FORESIGHT = 34;
const std::int32_t KIND_TRAVERSE_MEASUREMENT = 153;

// Application ids as getAppId returns them. Records of application 100 are dropped both as
// measurements and as orientation targets.
const std::uint8_t APP_DESIGN = 100;
const std::uint8_t APP_ROAD_CENTRE = 83;
const std::uint8_t APP_TRAVERSE = 89;
// Drops measurements only; an orientation target with application id 119 still goes through the
// tests in orientationTargetKind.
const std::uint8_t APP_WALKING = 119;
// Sub-id 5 has three effects: it moves a measurement to kind 24, makes formatMeasurement withhold
// the coordinates, and hides an orientation target unless its application is 83.
const std::uint8_t SUB_ID_NO_COORDINATES = 5;
// Within application 89, sub-id 6 keeps a measurement under the ordinary kind 10 instead of 153.
const std::uint8_t SUB_ID_SIX = 6;

// One row of the export table. The kind is wider than the item type because it can exceed a byte:
// type 97 maps to kind 2000.
struct MasterRowT
{
    std::uint8_t itemType;
    std::int32_t kind;
};

// Item type and the kind its records print under. Types not listed (fixed
// points, code lists, alignment elements, traverse stations and tolerances,
// and 99 to 111) are not exported.
const MasterRowT MASTER_TABLE[] = {
    {1, KIND_JOB}, {2, 11}, {3, 23}, {4, 20}, {5, 15}, {6, 35}, {7, 19}, {8, 21}, {9, 18}, {10, 10},
    {11, KIND_NOT_PRINTED}, {12, 12}, {13, 12}, {14, 23}, {15, 20}, {16, 20}, {17, 160}, {21, 20},
    {22, KIND_NOT_PRINTED}, {23, 23}, {24, 29}, {25, 30}, {26, 23}, {27, 106}, {28, 107}, {29, 108},
    {30, 109}, {31, 110}, {32, 111}, {33, 23}, {34, 20}, {35, 20}, {36, 155}, {37, 87}, {38, 86},
    {39, 85}, {40, 84}, {41, 83}, {42, 159}, {43, 157}, {44, 112}, {45, 113}, {46, 114}, {47, 115},
    {48, 116}, {49, 117}, {50, 118}, {51, 119}, {52, 31}, {53, 23}, {54, 32}, {55, 20}, {57, 20},
    {58, 10}, {68, 23}, {69, 20}, {70, 15}, {71, 10}, {72, 150}, {73, 148}, {74, 149}, {81, 23},
    {82, 20}, {83, 100}, {84, 101}, {85, 102}, {86, 103}, {87, 104}, {88, 105}, {89, 23}, {90, 20},
    {91, 152}, {94, 154}, {97, 2000}, {98, 158}, {112, 23}, {113, 23}, {114, 23}, {115, 23},
};

// Scans the table from the top and answers the first match, so row order is free as long as a type
// is listed once. The pointer refers to the static table and must not be freed.
const MasterRowT* masterRow(std::uint8_t itemType)
{
    for (const MasterRowT& row : MASTER_TABLE)
        if (row.itemType == itemType)
            return &row;
    // Null means the type is not exported at all. That differs from a row with kind 0 (types 11
    // and 22), whose record is still formatted into the pool but not printed.
    return nullptr;
}

// The kind of a measurement: 24 for sub-id 5, 153 for the traverse's own
// measurements; backsights and foresights of other programs 33 and 34.
std::int32_t measurementKind(const FSMeasurementC& measurement)
{
    // Two passes: sub-id and application choose a first kind, then the purpose may replace it.
    // Application 89 with sub-id 5 gives 24, with sub-id 6 gives 10, and with another sub-id gives
    // 153.
    const std::uint8_t app = measurement.getAppId();
    const std::uint8_t sub = measurement.getAppSubId();
    std::int32_t kind = KIND_MEASUREMENT;
    if (sub == SUB_ID_NO_COORDINATES)
        kind = KIND_SUB_ID_5;
    else if (app == APP_TRAVERSE && sub != SUB_ID_SIX)
        kind = KIND_TRAVERSE_MEASUREMENT;
    // This test is separate from the chain above on purpose of precedence: outside application 89,
    // purpose 1 or 2 wins even over sub-id 5. Sub-id 5 with purpose 1 therefore ends as 33, not
    // 24. Within application 89 the purpose is ignored.
    if (app != APP_TRAVERSE && measurement.getPurpose() == 1)
        kind = KIND_BACKSIGHT;
    else if (app != APP_TRAVERSE && measurement.getPurpose() == 2)
        kind = KIND_FORESIGHT;
    return kind;
}

// The kind of an orientation target; 0 for a target that is not exported.
std::int32_t orientationTargetKind(const FSOrientationTargetPointC& target)
{
    // The order of the tests matters, because the first match decides. Application 83 with sub-id
    // 5 must be caught before the general sub-id 5 test, which would hide it. So 83 with sub-id 5
    // gives 23, 83 with sub-id 1 gives 35, and application 10 with sub-id 5 gives 0.
    const std::uint8_t app = target.getAppId();
    const std::uint8_t sub = target.getAppSubId();
    if (app == APP_DESIGN)
        return KIND_NOT_PRINTED;
    if (app == APP_ROAD_CENTRE && sub == SUB_ID_NO_COORDINATES)
        return KIND_POINT;
    if (app == APP_TRAVERSE || sub == SUB_ID_NO_COORDINATES)
        return KIND_NOT_PRINTED;
    return KIND_ORIENTATION_TARGET;
}

// The exported records the record factory leaves out (the traverse's and
// the underground grade result), loaded from their reference.
std::unique_ptr<FSItemC> createExportedItem(const FSRecordRefT& ref, std::uint8_t itemType)
{
    // The general factory is asked first and its record is used as it is. The switch below is
    // reached only when it answers null, and for types outside the four cases that null is final.
    std::unique_ptr<FSItemC> item = createItemFromRef(ref);
    if (item)
        return item;
    switch (itemType)
    {
    case FS_ITEM_GRADE_RESULT:
        item = std::make_unique<FSGradeResultC>();
        break;
    case FS_ITEM_TRAVERSE_CONFIG:
        item = std::make_unique<FSTraConfigC>();
        break;
    case FS_ITEM_TRAVERSE_RESULT:
        item = std::make_unique<FSTraCalcResultC>();
        break;
    case FS_ITEM_TRAVERSE_TARGET_POINT:
        item = std::make_unique<FSTraTargetPointC>();
        break;
    default:
        return nullptr;
    }
    // The classes built above are still empty, so they are filled from the reference here. If
    // loading fails, the unique_ptr destroys the object and the caller sees the same null as for
    // an unknown type.
    if (!item->load(ref))
        return nullptr;
    return item;
}

// Answer for a record that is left out. Only the item type is filled in; the other members keep
// the defaults of FormattedRecordT, so a kind or application id already found for the record is
// not reported.
FormattedRecordT skipped(std::uint8_t itemType)
{
    FormattedRecordT out;
    out.itemType = itemType;
    return out;
}
} // namespace

// Gives the table's kind without loading a record, so it cannot reflect what measurementKind or
// orientationTargetKind would choose from the content. The answer 0 covers both unlisted types and
// those listed with kind 0.
std::int32_t RecordDispatchC::kindOfItemType(std::uint8_t itemType)
{
    const MasterRowT* row = masterRow(itemType);
    return row != nullptr ? row->kind : KIND_NOT_PRINTED;
}

// Entry for records still in storage. The offset reset comes first, before the reference is even
// checked, so it also happens when this record turns out to be skipped.
FormattedRecordT RecordDispatchC::format(const FSRecordRefT& ref, bool gsiMode)
{
    // The offsets reached the measurement after them: no value from here on.
    if (m_offsetState == OFFSET_USED)
    {
        // An offset record holding no values goes through the same formatter as a real one, so the
        // same pool fields are overwritten. Waiting until this call leaves the offsets in the pool
        // after the measurement's own call has returned. If the current record is itself an
        // offset, the reset runs first and its new values then replace the empty ones.
        FS3DOffsetC none;
        none.setFirstOffset(INVALID_DOUBLE);
        none.setSecondOffset(INVALID_DOUBLE);
        none.setThirdOffset(INVALID_DOUBLE);
        format3DOffset(&none, gsiMode);
        m_offsetState = OFFSET_NONE;
    }
    // An invalid reference is given FS_ITEM_NONE, so getItemType is never called with it.
    const std::uint8_t itemType = ref.isValid() ? getItemType(ref) : std::uint8_t(FS_ITEM_NONE);
    // Testing the table before loading saves reading a record that would not be exported anyway.
    if (masterRow(itemType) == nullptr)
        return skipped(itemType);
    std::unique_ptr<FSItemC> item = createExportedItem(ref, itemType);
    if (!item)
        return skipped(itemType);
    return formatLoaded(*item, gsiMode);
}

// For callers that know only the base type. The dynamic_cast answers null when the record is not a
// fieldbook item, and formatLoadedAs then leaves out the flag test and the application id.
FormattedRecordT RecordDispatchC::formatLoaded(FSItemC& item, bool gsiMode)
{
    return formatLoadedAs(item, dynamic_cast<FSFieldbookItemC*>(&item), gsiMode);
}

// Chosen at compile time when the caller already has a fieldbook item, so no run-time cast is
// needed.
FormattedRecordT RecordDispatchC::formatLoaded(FSFieldbookItemC& item, bool gsiMode)
{
    return formatLoadedAs(item, &item, gsiMode);
}

// Both parameters name the same object: item selects the formatter, fieldbook gives access to the
// flag and application id and may be null. The static_casts in the switch trust getItemType, so
// the item type must match the record's real class; a mismatch would be undefined behaviour.
FormattedRecordT RecordDispatchC::formatLoadedAs(FSItemC& item, FSFieldbookItemC* fieldbook, bool gsiMode)
{
    const std::uint8_t itemType = item.getItemType();
    // Looked up again although format has already done so, because the formatLoaded overloads
    // arrive here without passing that check.
    const MasterRowT* row = masterRow(itemType);
    if (row == nullptr)
        return skipped(itemType);
    FormattedRecordT out;
    out.itemType = itemType;
    out.kind = row->kind;
    if (fieldbook != nullptr)
    {
        // A flagged record leaves before any formatter runs, so the pool and m_offsetState stay as
        // they were. A flagged measurement does not use up pending offsets.
        if (fieldbook->getFlag())
            return skipped(itemType);
        out.appId = fieldbook->getAppId();
    }
    // Taken from the table's kind, before the switch can refine it. The job case clears it, and
    // the result code is added to the condition at the end.
    bool printed = out.kind != KIND_NOT_PRINTED;
    switch (itemType)
    {
    case FS_ITEM_JOB:
        // The job's values enter the pool and its kind 13 is returned, but printed is cleared, so
        // the caller can tell it from a record with a line of its own.
        out.result = formatJob(static_cast<FSJobC*>(&item), m_counterA, m_counterB, gsiMode);
        printed = false;
        break;
    case FS_ITEM_STATION:
        out.result = formatStation(static_cast<FSStationC*>(&item), gsiMode);
        break;
    case FS_ITEM_FREE_STATION_TARGET:
        out.result = formatFreeStationTarget(static_cast<FSFreeStationTargetPointC*>(&item), gsiMode);
        break;
    case FS_ITEM_STATION_RESULT:
        out.result = formatStationResult(static_cast<FSStationResultC*>(&item), gsiMode);
        break;
    case FS_ITEM_STATION_RESIDUAL:
        out.result = formatStationResidual(static_cast<FSStationResidualC*>(&item), gsiMode);
        break;
    case FS_ITEM_ORIENTATION_TARGET:
    {
        auto* target = static_cast<FSOrientationTargetPointC*>(&item);
        // Replaces the table's kind with one chosen from the target's content. Kind 0 leaves
        // before formatting, so a hidden target does not overwrite values in the pool.
        out.kind = orientationTargetKind(*target);
        if (out.kind == KIND_NOT_PRINTED)
            return skipped(itemType);
        out.result = formatOrientationTarget(target, gsiMode);
        break;
    }
    case FS_ITEM_ORIENTATION_RESULT:
        out.result = formatOrientationResult(static_cast<FSOrientationResultC*>(&item), gsiMode);
        break;
    case FS_ITEM_ORIENTATION_RESIDUAL:
        out.result = formatOrientationResidual(static_cast<FSOrientationResidualC*>(&item), gsiMode);
        break;
    case FS_ITEM_CORRECTIONS:
        out.result = formatCorrections(static_cast<FSCorrectionsC*>(&item), gsiMode);
        break;
    case FS_ITEM_MEASUREMENT:
    {
        auto* measurement = static_cast<FSMeasurementC*>(&item);
        // These measurements leave before the offset state is touched, so pending offsets wait for
        // the next measurement that is exported.
        if (measurement->getAppId() == APP_DESIGN || measurement->getAppId() == APP_WALKING)
            return skipped(itemType);
        out.kind = measurementKind(*measurement);
        // The coordinates depend on the sub-id and not on the kind: a backsight with sub-id 5 gets
        // kind 33 and still has its coordinates withheld.
        out.result = formatMeasurement(measurement, gsiMode, measurement->getAppSubId() != SUB_ID_NO_COORDINATES);
        // Only a pending state moves on, so a measurement without offsets before it causes no
        // reset in the next format call.
        if (m_offsetState == OFFSET_PENDING)
            m_offsetState = OFFSET_USED;
        break;
    }
    case FS_ITEM_CODING_SCHEME:
        // Its names stay in the pool for the codes after it.
        out.result = formatCodingScheme(static_cast<FSCodingSchemeC*>(&item), gsiMode);
        break;
    case FS_ITEM_FREE_CODING:
        out.result = formatFreeCodingValue(static_cast<FSFreeCodingValueC*>(&item), gsiMode);
        break;
    case FS_ITEM_THEMATIC_CODING:
    {
        auto* code = static_cast<FSThematicCodingValueC*>(&item);
        // A code with an empty name is left out before formatting, so the pool keeps the values of
        // the code before it.
        if (code->getCode()[0] == '\0')
            return skipped(itemType);
        out.result = formatThematicCodingValue(code, gsiMode);
        break;
    }
    case FS_ITEM_3D_OFFSET:
        out.result = format3DOffset(static_cast<FS3DOffsetC*>(&item), gsiMode);
        // Offsets count as pending only when every write succeeded. A second offset record before
        // the measurement overwrites the first and the state stays pending.
        if (out.result == FORMAT_OK)
            m_offsetState = OFFSET_PENDING;
        break;
    case FS_ITEM_HEIGHT_TRANSFER_TARGET:
        out.result = formatHeightTransferTarget(static_cast<FSHeightTransferTargetPointC*>(&item), gsiMode);
        break;
    case FS_ITEM_HEIGHT_TRANSFER_RESULT:
        out.result = formatHeightTransferResult(static_cast<FSHeightTransferResultC*>(&item), gsiMode);
        break;
    case FS_ITEM_HEIGHT_TRANSFER_RESIDUAL:
        out.result = formatHeightTransferResidual(static_cast<FSHeightTransferResidualC*>(&item), gsiMode);
        break;
    case FS_ITEM_HIDDEN_POINT_TARGET:
    {
        // Its line lists the coordinates it holds and no observation.
        auto* target = static_cast<FSHipTargetC*>(&item);
        out.result = formatHipTarget(target, gsiMode);
        // INVALID_DOUBLE marks a missing value, and a smaller value counts as present. Easting and
        // northing count only as a pair: with both present and the height missing the arguments
        // are true and false, and with the northing missing the first is false whatever the
        // easting holds.
        out.gsiWords = gsiCoordinatePointKind(target->getEasting() < INVALID_DOUBLE && target->getNorthing() < INVALID_DOUBLE,
                                              target->getHeight() < INVALID_DOUBLE);
        break;
    }
    // From here most cases use the item type numbers of MASTER_TABLE directly. The number, the
    // class in the cast and the formatter must agree, as the compiler cannot check the number
    // against the class.
    case 14:
        out.result = formatStakeoutGivenPoint(static_cast<FSStakeoutGivenPointC*>(&item), gsiMode);
        break;
    case 15:
        out.result = formatStakeoutResult(static_cast<FSStakeoutResultC*>(&item), gsiMode);
        break;
    case 16:
        out.result = formatAreaResult(static_cast<FSAreaResultC*>(&item), gsiMode);
        break;
    case 17:
        out.result = formatRemoteHeightResult(static_cast<FSRemoteHeightResultC*>(&item), gsiMode);
        break;
    case 21:
        out.result = formatTieDistanceResult(static_cast<FSTieDistanceResultC*>(&item), gsiMode);
        break;
    // Kinds are shared between types: 23, 26 and 33 all print under kind 23 but have different
    // formatters. The item type in the answer is what tells them apart.
    case 23:
        out.result = formatRefLineGivenPoint(static_cast<FSRefLineGivenPointC*>(&item), gsiMode);
        break;
    case 24:
        out.result = formatRefLineShift(static_cast<FSRefLineShiftC*>(&item), gsiMode);
        break;
    case 25:
        out.result = formatRefLineOffset(static_cast<FSRefLineOffsetC*>(&item), gsiMode);
        break;
    case 26:
        out.result = formatRefArcGivenPoint(static_cast<FSRefArcGivenPointC*>(&item), gsiMode);
        break;
    case 27:
        out.result = formatRefArcRadius(static_cast<FSRefArcRadiusC*>(&item), gsiMode);
        break;
    case 28:
        out.result = formatRefArcResult(static_cast<FSRefArcResultC*>(&item), gsiMode);
        break;
    case 29:
        out.result = formatRefArcStkPt(static_cast<FSRefArcStkPtC*>(&item), gsiMode);
        break;
    case 30:
        out.result = formatRefArcStkArc(static_cast<FSRefArcStkArcC*>(&item), gsiMode);
        break;
    case 31:
        out.result = formatRefArcStkChord(static_cast<FSRefArcStkChordC*>(&item), gsiMode);
        break;
    case 32:
        out.result = formatRefArcStkAngle(static_cast<FSRefArcStkAngleC*>(&item), gsiMode);
        break;
    case 33:
        out.result = formatRefArcCenterPoint(static_cast<FSRefArcCenterPointC*>(&item), gsiMode);
        break;
    case 34:
        out.result = formatRefArcCenterPointResult(static_cast<FSRefArcCenterPointResultC*>(&item), gsiMode);
        break;
    case 35:
        out.result = formatRefLineResult(static_cast<FSRefLineResultC*>(&item), gsiMode);
        break;
    case 36:
        out.result = formatRefLineTargetPoint(static_cast<FSRefLineTargetPointC*>(&item), gsiMode);
        break;
    case 37:
        out.result = formatInvResult(static_cast<FSInvResultC*>(&item), gsiMode);
        break;
    case 38:
        out.result = formatXYResult(static_cast<FSXYResultC*>(&item), gsiMode);
        break;
    case 39:
        out.result = formatXXYYResult(static_cast<FSXXYYResultC*>(&item), gsiMode);
        break;
    case 40:
        out.result = formatDOResult(static_cast<FSDOResultC*>(&item), gsiMode);
        break;
    case 41:
        out.result = formatCOGOStoResult(static_cast<FSCOGOStoResultC*>(&item), gsiMode);
        break;
    case 42:
        out.result = formatCogoPlaneOffsetEnter(static_cast<FSCogoPlaneOffsetEnterC*>(&item), gsiMode);
        break;
    case 43:
        out.result = formatCogoPlaneOffsetResult(static_cast<FSCogoPlaneOffsetResultC*>(&item), gsiMode);
        break;
    case 44:
        out.result = formatTraEnt(static_cast<FSTraEntC*>(&item), gsiMode);
        break;
    case 45:
        out.result = formatBBEnt(static_cast<FSBBEntC*>(&item), gsiMode);
        break;
    case 46:
        out.result = formatBDEnt(static_cast<FSBDEntC*>(&item), gsiMode);
        break;
    case 47:
        out.result = formatDDEnt(static_cast<FSDDEntC*>(&item), gsiMode);
        break;
    case 48:
        out.result = formatFPEnt(static_cast<FSFPEntC*>(&item), gsiMode);
        break;
    case 49:
        out.result = formatDOEnt(static_cast<FSDOEntC*>(&item), gsiMode);
        break;
    case 50:
        out.result = formatSPDOEnt(static_cast<FSSPDOEntC*>(&item), gsiMode);
        break;
    case 51:
        out.result = formatExtenEnt(static_cast<FSExtenEntC*>(&item), gsiMode);
        break;
    case 98:
        out.result = formatRefPlaneResult(static_cast<FSRefPlaneResultC*>(&item), gsiMode);
        break;
    case FS_ITEM_PROJECTION_GIVEN_POINT:
        out.result = formatProjectionGivenPoint(static_cast<FSProjectionGivenPointC*>(&item), gsiMode);
        break;
    // No formatter runs for these three, so the pool still holds whatever earlier records wrote.
    // The OK code is set by hand because printed depends on it.
    case FS_ITEM_PROJECTION_POINT:
    case FS_ITEM_PROJECTION_RESULT:
    case FS_ITEM_PROJECTION_STAKEOUT_RESULT:
        // Printed under the point kind without values of their own.
        out.result = FORMAT_OK;
        break;
    case 52:
        out.result = formatTolTraverse(static_cast<FSTolTraverseC*>(&item), gsiMode);
        break;
    case 53:
        out.result = formatUgtTargetPoint(static_cast<FSUgtTargetPointC*>(&item), gsiMode);
        break;
    case 54:
        out.result = formatUgtResidual(static_cast<FSUgtResidualC*>(&item), gsiMode);
        break;
    case 55:
        out.result = formatUgtResult(static_cast<FSUgtResultC*>(&item), gsiMode);
        break;
    // FSGradeResultC is one of the classes createExportedItem builds itself when the factory
    // answers null.
    case 57:
        out.result = formatGradeResult(static_cast<FSGradeResultC*>(&item), gsiMode);
        break;
    // Prints under kind 10 like an ordinary measurement but leaves m_offsetState alone, so pending
    // offsets go on waiting for an FS_ITEM_MEASUREMENT record.
    case 58:
        out.result = formatUgtOffset(static_cast<FSUgtOffsetC*>(&item), gsiMode);
        break;
    case 72:
        out.result = formatR3dEnter(static_cast<FSR3dEnterC*>(&item), gsiMode);
        break;
    case 73:
        out.result = formatR3dStakeCheckResult(static_cast<FSR3dStakeCheckResultC*>(&item), gsiMode);
        break;
    case 74:
        out.result = formatR3dSlopeResult(static_cast<FSR3dSlopeResultC*>(&item), gsiMode);
        break;
    case 81:
        out.result = formatR3dCenterPoint(static_cast<FSR3dCenterPointC*>(&item), gsiMode);
        break;
    case 82:
        out.result = formatR3dCenterPointResult(static_cast<FSR3dCenterPointResultC*>(&item), gsiMode);
        break;
    case 83:
        out.result = formatR2dChainEnter(static_cast<FSR2dChainEnterC*>(&item), gsiMode);
        break;
    case 84:
        out.result = formatR2dMerEnter(static_cast<FSR2dMerEnterC*>(&item), gsiMode);
        break;
    case 85:
        out.result = formatR2dStakeEnter(static_cast<FSR2dStakeEnterC*>(&item), gsiMode);
        break;
    case 86:
        out.result = formatR2dStakeResult(static_cast<FSR2dStakeResultC*>(&item), gsiMode);
        break;
    case 87:
        out.result = formatR2dCurveEnter(static_cast<FSR2dCurveEnterC*>(&item), gsiMode);
        break;
    case 88:
        out.result = formatR2dSpiralEnter(static_cast<FSR2dSpiralEnterC*>(&item), gsiMode);
        break;
    case 89:
        out.result = formatR2dCenterPoint(static_cast<FSR2dCenterPointC*>(&item), gsiMode);
        break;
    case 90:
        out.result = formatR2dCenterPointResult(static_cast<FSR2dCenterPointResultC*>(&item), gsiMode);
        break;
    // The records of cases 91, 94 and 97 are the traverse classes that createExportedItem can
    // build itself. A change of class here must be made there too.
    case 91:
        out.result = formatTraConfig(static_cast<FSTraConfigC*>(&item), gsiMode);
        break;
    case 94:
        out.result = formatTraCalcResult(static_cast<FSTraCalcResultC*>(&item), gsiMode);
        break;
    case 97:
        out.result = formatTraTargetPoint(static_cast<FSTraTargetPointC*>(&item), gsiMode);
        break;
    // Reached by a type that has a table row but no case. It keeps its kind but is not printed, so
    // a new exported type needs both a row in MASTER_TABLE and a case in this switch.
    default:
        out.result = FORMAT_NO_RECORD;
        break;
    }
    // Looked up after the switch because the kind may have changed there: a measurement of
    // application 89 with sub-id 1 needs the mark of 153, not that of the table's 10. Kind 0 has
    // no mark, and a failed record still gets the one of its kind.
    out.mark = out.kind != KIND_NOT_PRINTED ? findSectionMark(out.kind) : nullptr;
    // A formatter's failure code stays in result for the caller, while printed turns false. Values
    // written before the failing one are not taken back out of the pool here.
    out.printed = printed && out.result == FORMAT_OK;
    return out;
}
