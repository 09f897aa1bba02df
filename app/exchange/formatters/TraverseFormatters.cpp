/*
 * Publishes the traverse, underground survey, grade and offset records as numbered entries, by
 * pairing a row table with a lambda that returns the value for each id. Some records need data
 * from a second one: the configuration takes the last tolerance record of its job, the traverse
 * result the last adjustment parameters, and the underground target the station it belongs to.
 * These records are loaded, and ratio and kind texts built, before formatRecordRows runs, in
 * locals that outlive the lambda calls. Codes become fixed texts through small helpers, each with
 * its own fallback for codes out of range. The same id can mean different things in different
 * tables, so a case must not be copied from one lambda to another unchecked.
 */
#include "app/exchange/formatters/TraverseFormatters.h"

#include <cstdio>
#include <cstring>

#include "app/exchange/formatters/FieldTable.h"
#include "app/framework/FixStringT.h"
#include "app/storage/FSGradeResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSTolTraverseC.h"
#include "app/storage/FSTraAdjParametersC.h"
#include "app/storage/FSTraCalcResultC.h"
#include "app/storage/FSTraConfigC.h"
#include "app/storage/FSTraTargetPointC.h"
#include "app/storage/FSTraToleranceC.h"
#include "app/storage/FSUgtOffsetC.h"
#include "app/storage/FSUgtResidualC.h"
#include "app/storage/FSUgtResultC.h"
#include "app/storage/FSUgtTargetPointC.h"
#include "app/storage/FSUserIteratorC.h"
#include "platform/CoreTypes.h"

namespace
{
// The longest ratio text, without its terminator, that makeRatioText lets through before it
// shortens the number.
const std::size_t POOL_TEXT_MAX = 17;
// The first of four consecutive text ids, 19680 to 19683, for the offset kinds 1 to 4.
const TEXT_ID OFFSET_KIND_FIRST_TEXT = 19680;

// Two records feed this table: 2083, 631 with its parts 2085 to 2087, and 773 to 776 come from the
// tolerance record, the others from the configuration. Here 245 is the third part of angle 205; in
// the underground target and grade tables it is a value of its own.
const FieldRowT TRAVERSE_CONFIG_ROWS[] = {
    fieldText(211), fieldText(79), fieldText(80), fieldText(772), fieldText(204), fieldNumber(922, 3, 3),
    fieldText(2083), fieldNumber(205, 4, 1), fieldNumber(243, 3, 3), fieldNumber(244, 3, 3), fieldNumber(245, 4, 4),
    fieldNumber(631, 4, 1), fieldNumber(2085, 3, 3), fieldNumber(2086, 3, 3), fieldNumber(2087, 4, 4),
    fieldNumber(773, 4, 2), fieldNumber(774, 4, 5), fieldNumber(775, 4, 5), fieldNumber(776, 4, 5),
    FIELD_TIME_STAMP, FIELD_END,
};
// 1504 stands before 1503: the height precision is written first, then the plan precision. Rows
// 2088 to 2090 are the parts of angle 1505.
const FieldRowT TRAVERSE_RESULT_ROWS[] = {
    fieldText(79), fieldNumber(1502, 4, 2), fieldNumber(20, 3, 3), fieldText(1504), fieldText(1503),
    fieldNumber(778, 4, 2), fieldNumber(1505, 4, 1), fieldNumber(2088, 3, 3), fieldNumber(2089, 3, 3),
    fieldNumber(2090, 4, 4), fieldNumber(27, 4, 2), fieldNumber(28, 4, 2), fieldNumber(26, 4, 2),
    fieldNumber(1349, 4, 4), fieldText(779), fieldText(780), fieldText(2084), FIELD_TIME_STAMP, FIELD_END,
};
const FieldRowT TRAVERSE_TARGET_ROWS[] = {
    fieldText(666), fieldNumber(667, 4, 5), fieldNumber(668, 4, 5), fieldNumber(669, 4, 5), fieldText(331),
    FIELD_TIME_STAMP, FIELD_END,
};
// Ids 204 and 205 are both texts here, while in the configuration table 205 is an angle. Rows 208
// to 210 are the parts of 200.
const FieldRowT TRAVERSE_TOLERANCE_ROWS[] = {
    fieldNumber(200, 4, 1), fieldNumber(208, 3, 3), fieldNumber(209, 3, 3), fieldNumber(210, 4, 4),
    fieldNumber(201, 4, 2), fieldNumber(202, 4, 5), fieldNumber(203, 3, 3), fieldText(204), fieldText(205),
    FIELD_TIME_STAMP, FIELD_END,
};
// The same ids 666 to 669 as the traverse target, but this record writes them under their own ids
// in both modes.
const FieldRowT UGT_TARGET_ROWS[] = {
    fieldText(666), fieldNumber(667, 4, 5), fieldNumber(668, 4, 5), fieldNumber(669, 4, 5), fieldText(670),
    fieldNumber(245, 4, 5), fieldText(246), FIELD_TIME_STAMP, FIELD_END,
};
// Three angles, 217, 221 and 225, each followed directly by its three parts. residualAnglePart
// relies on this numbering.
const FieldRowT UGT_RESIDUAL_ROWS[] = {
    fieldText(215), fieldText(216), fieldNumber(217, 4, 1), fieldNumber(218, 3, 3), fieldNumber(219, 3, 3),
    fieldNumber(220, 4, 4), fieldNumber(221, 4, 1), fieldNumber(222, 3, 3), fieldNumber(223, 3, 3),
    fieldNumber(224, 4, 4), fieldNumber(225, 4, 1), fieldNumber(226, 3, 3), fieldNumber(227, 3, 3),
    fieldNumber(228, 4, 4), fieldNumber(229, 4, 2), fieldNumber(230, 4, 2), fieldNumber(231, 4, 5),
    fieldNumber(232, 4, 5), fieldNumber(247, 3, 3), FIELD_TIME_STAMP, FIELD_END,
};
const FieldRowT UGT_RESULT_ROWS[] = {
    fieldText(215), fieldText(216), fieldNumber(235, 4, 1), fieldNumber(236, 3, 3), fieldNumber(237, 3, 3),
    fieldNumber(238, 4, 4), fieldNumber(239, 4, 2), fieldNumber(240, 4, 2), fieldNumber(241, 4, 5),
    fieldNumber(242, 4, 5), FIELD_TIME_STAMP, FIELD_END,
};
const FieldRowT GRADE_RESULT_ROWS[] = {
    fieldText(637), fieldNumber(636, 4, 2), fieldNumber(660, 4, 2), fieldNumber(248, 3, 3), fieldNumber(245, 4, 2),
    FIELD_TIME_STAMP, FIELD_END,
};
// Rows 911 to 913 are the parts of angle 21, and 914 to 916 those of angle 22.
const FieldRowT UGT_OFFSET_ROWS[] = {
    fieldText(11), fieldNumber(21, 4, 1), fieldNumber(911, 3, 3), fieldNumber(912, 3, 3), fieldNumber(913, 4, 4),
    fieldNumber(22, 4, 1), fieldNumber(914, 3, 3), fieldNumber(915, 3, 3), fieldNumber(916, 4, 4),
    fieldNumber(31, 4, 2), fieldNumber(32, 4, 2), fieldText(72), fieldNumber(81, 4, 5), fieldNumber(82, 4, 5),
    fieldNumber(83, 4, 5), fieldNumber(249, 4, 2), FIELD_TIME_STAMP, FIELD_END,
};

// The configuration numbers its orders from 0, the tolerance record from 1.
const char* configOrderText(int code)
{
    // The two order lists differ in more than their first code: 2 is "BF" here but "BFBF" in the
    // tolerance record, so the helpers cannot be exchanged. The table is static, so the returned
    // pointer stays valid after the call.
    static const char* const TEXTS[] = {"BFFB", "BBFF", "BF"};
    return code >= 0 && code <= 2 ? TEXTS[code] : "---";
}
const char* toleranceOrderText(int code)
{
    static const char* const TEXTS[] = {"BFFB", "BFBF", "BBFF"};
    // Code 1 maps to index 0, so code 3 gives "BBFF". A code outside 1 to 3 gives an empty text,
    // not the dashes of the configuration.
    return code >= 1 && code <= 3 ? TEXTS[code - 1] : "";
}
const char* methodText(int code)
{
    // Codes other than 0 and 1 give dashes, so an unexpected setting is still visible in the
    // output.
    return code == 0 ? "COMPASS" : code == 1 ? "TRANSIT" : "---";
}
const char* distributionText(int code)
{
    return code == 0 ? "NO DISTRIBUTION" : code == 1 ? "EQUAL" : code == 2 ? "BY DISTANCE" : "---";
}
const char* yesNo(bool on)
{
    return on ? "YES" : "NO";
}

// The last record of the type in the job, loaded into the record; false
// (the record as new) when there is none.
template <class RecordT>
bool loadLastOfJob(const char* jobName, std::uint8_t itemType, RecordT& record)
{
    // The item type and RecordT are given separately and nothing here compares them; the caller
    // has to pass the type that belongs to the record.
    FSUserIteratorC it;
    it.setJobName(jobName);
    it.addItemType(itemType);
    it.setWrapAround(false);
    // Covers both a failed start and a job without such a record, before the current reference is
    // asked for.
    if (!it.start(true) || it.getCount() <= 0)
        return false;
    FSRecordRefT ref;
    it.getCurrentRef(ref);
    // Loads into a separate record, so a load that fails halfway cannot leave the caller's record
    // partly filled.
    RecordT loaded;
    if (!loaded.load(ref))
        return false;
    record = loaded;
    return true;
}

// The parts of the underground survey's angles: rows 218 to 228 after
// their angle rows 217, 221 and 225.
FieldValueT residualAnglePart(unsigned short id)
{
    // Valid for part ids only; the angle ids 221 and 225 must be handled before the call, as they
    // would give index -1. Example: 224 is not below 222 but is below 226, so the angle is 221 and
    // the index 224 - 221 - 1 = 2, the third part.
    const unsigned short angle = id < 222 ? 217 : id < 226 ? 221 : 225;
    return FieldValueT::partOf(angle, id - angle - 1);
}
} // namespace

// Writes "1/ratio" into the caller's buffer and returns that same buffer. The reference to an
// array of 64 keeps the size known, so sizeof gives the full length and not that of a pointer.
const char* makeRatioText(double ratio, char (&text)[64])
{
    // Written as a negated comparison so that NaN, for which every less-than is false, ends up as
    // dashes together with INVALID_DOUBLE.
    if (!(ratio < INVALID_DOUBLE))
    {
        std::snprintf(text, sizeof text, "---");
        return text;
    }
    // Four decimals are tried first: 1234567890.5 gives "1/1234567890.5000", exactly 17
    // characters, and is kept.
    std::snprintf(text, sizeof text, "1/%.4f", ratio);
    // Too long with decimals, so they are dropped: 12345678901.25 would take 18 characters and
    // becomes "1/12345678901".
    if (std::strlen(text) > POOL_TEXT_MAX)
        std::snprintf(text, sizeof text, "1/%.0f", ratio);
    // Even the whole number can be too long: with 16 digits the text has 18 characters. Dashes are
    // written then, as a cut number would read as a different ratio.
    if (std::strlen(text) > POOL_TEXT_MAX)
        std::snprintf(text, sizeof text, "---");
    return text;
}

short formatTraConfig(const FSTraConfigC* config, bool gsiMode)
{
    // Needed before the tolerance lookup, which reads the job name from the configuration.
    if (config == nullptr)
        return FORMAT_NO_RECORD;
    FSTraToleranceC tolerances;
    // The result is ignored on purpose of the rows below: without a tolerance record in the job,
    // they are filled from a record as new, and the configuration is still formatted.
    loadLastOfJob(config->getJobName(), FS_ITEM_TRAVERSE_TOLERANCE, tolerances);
    return formatRecordRows(config, TRAVERSE_CONFIG_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 211:
            return FieldValueT::textOf(config->getJobName());
        case 79:
            return FieldValueT::textOf(config->getTraverseId());
        case 80:
            return FieldValueT::textOf(config->getDescription());
        case 772:
            return FieldValueT::textOf(config->getObserver());
        case 204:
            return FieldValueT::textOf(configOrderText(config->getMeasurementOrder()));
        case 922:
            return FieldValueT::value(config->getNumberOfSets());
        case 2083:
            // The switch is a number; any value other than 0 counts as on.
            return FieldValueT::textOf(yesNo(tolerances.getSwitch() != 0));
        case 205:
            return FieldValueT::value(config->getAngle());
        case 243:
        case 244:
        case 245:
            // Ids 243, 244 and 245 give the indexes 0, 1 and 2 into angle 205.
            return FieldValueT::partOf(205, id - 243);
        case 631:
            return FieldValueT::value(tolerances.getValue1());
        case 2085:
        case 2086:
        case 2087:
            // The parts belong to 631, which comes from the tolerance record and not from the
            // configuration.
            return FieldValueT::partOf(631, id - 2085);
        case 773:
            return FieldValueT::value(tolerances.getValue2());
        case 774:
            return FieldValueT::value(tolerances.getValue3());
        case 775:
            return FieldValueT::value(tolerances.getValue4());
        case 776:
            return FieldValueT::value(tolerances.getValue5());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatTraCalcResult(const FSTraCalcResultC* result, bool gsiMode)
{
    if (result == nullptr)
        return FORMAT_NO_RECORD;
    FSTraAdjParametersC parameters;
    // As with the configuration, a job without this record is no error; the method, distribution
    // and scale rows then show the settings of a record as new.
    loadLastOfJob(result->getJobName(), FS_ITEM_TRAVERSE_ADJUSTMENT_PARAMETERS, parameters);
    // The buffers belong to the function because the lambda hands out pointers to them. The first
    // holds the height precision for 1504, the second the plan precision for 1503.
    char firstRatio[64] = {};
    makeRatioText(result->getHeightPrecision(), firstRatio);
    char secondRatio[64] = {};
    makeRatioText(result->getPlanPrecision(), secondRatio);
    return formatRecordRows(result, TRAVERSE_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 79:
            // The same entry as in the configuration, where it comes from getTraverseId.
            return FieldValueT::textOf(result->getText3());
        case 1502:
            return FieldValueT::value(result->getLength());
        case 20:
            return FieldValueT::value(result->getStationCount());
        case 1504:
            return FieldValueT::textOf(firstRatio);
        case 1503:
            return FieldValueT::textOf(secondRatio);
        case 778:
            return FieldValueT::value(result->getLinearMisclosure());
        case 1505:
            return FieldValueT::value(result->getAngularMisclosure());
        case 2088:
        case 2089:
        case 2090:
            return FieldValueT::partOf(1505, id - 2088);
        case 27:
            return FieldValueT::value(result->getEastingCorrection());
        case 28:
            return FieldValueT::value(result->getNorthingCorrection());
        case 26:
            return FieldValueT::value(result->getHeightCorrection());
        case 1349:
            // Written as a plain number from its own getter, not as a "1/" text like 1503 and
            // 1504.
            return FieldValueT::value(result->getRatio());
        case 779:
            return FieldValueT::textOf(methodText(parameters.getAdjustmentMethod()));
        case 780:
            return FieldValueT::textOf(distributionText(parameters.getHeightDistribution()));
        case 2084:
            return FieldValueT::textOf(yesNo(parameters.getApplyScale() != 0));
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatTraTargetPoint(const FSTraTargetPointC* target, bool gsiMode)
{
    // In GSI mode the id and the coordinates move to the entries 11 and 81 to 83, as the
    // orientation target does it; row 331 keeps its id in both modes.
    return formatRecordRows(target, TRAVERSE_TARGET_ROWS, gsiMode, [&](unsigned short id) {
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
        case 331:
            // A constant text, the same for each target.
            return FieldValueT::textOf("2");
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatTolTraverse(const FSTolTraverseC* tolerance, bool gsiMode)
{
    return formatRecordRows(tolerance, TRAVERSE_TOLERANCE_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 200:
            return FieldValueT::value(tolerance->getFirstTolerance());
        case 208:
        case 209:
        case 210:
            // Id 209 gives 209 - 208 = 1, the second part of angle 200.
            return FieldValueT::partOf(200, id - 208);
        case 201:
            return FieldValueT::value(tolerance->getSecondTolerance());
        case 202:
            return FieldValueT::value(tolerance->getThirdTolerance());
        case 203:
            return FieldValueT::value(tolerance->getCountSetting());
        case 204:
            return FieldValueT::textOf(toleranceOrderText(tolerance->getOptionSetting()));
        case 205:
            return FieldValueT::textOf(tolerance->getName());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatUgtTargetPoint(FSUgtTargetPointC* target, bool gsiMode)
{
    // Needed before the target is asked for its linked station.
    if (target == nullptr)
        return FORMAT_NO_RECORD;
    // 246 is the id of the station in force; without one the target is not
    // printed.
    FSRecordRefT ref;
    target->getLinkedRef(ref);
    // The search back through the records runs only when the target has no valid link. A valid
    // link is kept even if it names another kind of item, and row 246 is then unknown.
    if (!ref.isValid())
        target->findPrecedingRecord(FS_ITEM_STATION, ref, true);
    FSStationC station;
    // The type is checked again because the reference may come from the link, which can name
    // something other than a station. The station is declared outside the lambda so that its point
    // id outlives the calls.
    const bool stationLoaded = ref.isValid() && getItemType(ref) == FS_ITEM_STATION && station.load(ref);
    return formatRecordRows(target, UGT_TARGET_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 666:
            return FieldValueT::textOf(target->getPointId());
        case 667:
            return FieldValueT::value(target->getEasting());
        case 668:
            return FieldValueT::value(target->getNorthing());
        case 669:
            return FieldValueT::value(target->getHeight());
        case 670:
            return FieldValueT::textOf(target->getCode());
        case 245:
            return FieldValueT::value(target->getFourthValue());
        case 246:
            return stationLoaded ? FieldValueT::textOf(station.getPointId()) : FieldValueT::unknown();
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatUgtResidual(const FSUgtResidualC* residual, bool gsiMode)
{
    return formatRecordRows(residual, UGT_RESIDUAL_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 215:
            return FieldValueT::textOf(residual->getFirstText());
        case 216:
            return FieldValueT::textOf(residual->getSecondText());
        case 217:
            return FieldValueT::value(residual->getValue1());
        case 221:
            return FieldValueT::value(residual->getValue2());
        case 225:
            return FieldValueT::value(residual->getValue3());
        case 229:
            return FieldValueT::value(residual->getValue4());
        case 230:
            return FieldValueT::value(residual->getValue5());
        case 231:
            return FieldValueT::value(residual->getValue6());
        case 232:
            return FieldValueT::value(residual->getValue7());
        case 247:
            return FieldValueT::value(residual->getShortValue());
        default:
            // The angles 217, 221 and 225 have cases of their own above, so of the ids between 217
            // and 229 only parts get here, as residualAnglePart requires. An id outside that range
            // is unknown.
            return id > 217 && id < 229 ? residualAnglePart(id) : FieldValueT::unknown();
        }
    });
}

short formatUgtResult(const FSUgtResultC* result, bool gsiMode)
{
    // The ids 215 and 216 are shared with the residual, but the angle and its parts have their
    // own, 235 and 236 to 238.
    return formatRecordRows(result, UGT_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 215:
            return FieldValueT::textOf(result->getFirstText());
        case 216:
            return FieldValueT::textOf(result->getSecondText());
        case 235:
            return FieldValueT::value(result->getValue1());
        case 236:
        case 237:
        case 238:
            // Id 238 gives 238 - 236 = 2, the third part of angle 235.
            return FieldValueT::partOf(235, id - 236);
        case 239:
            return FieldValueT::value(result->getValue2());
        case 240:
            return FieldValueT::value(result->getValue3());
        case 241:
            return FieldValueT::value(result->getValue4());
        case 242:
            return FieldValueT::value(result->getValue5());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatGradeResult(const FSGradeResultC* result, bool gsiMode)
{
    return formatRecordRows(result, GRADE_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 637:
            return FieldValueT::textOf(result->getText());
        case 636:
            return FieldValueT::value(result->getValue1());
        case 660:
            return FieldValueT::value(result->getValue2());
        case 248:
            return FieldValueT::value(result->getShortValue());
        case 245:
            // In this record 245 takes the third value; it is no angle part as in the
            // configuration.
            return FieldValueT::value(result->getValue3());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatUgtOffset(const FSUgtOffsetC* offset, bool gsiMode)
{
    if (offset == nullptr)
        return FORMAT_NO_RECORD;
    // The offset kinds 1 to 4 name their language texts; others none.
    FixStringT kindText;
    const int kind = offset->getByteValue();
    // Kind 3 loads text 19680 + 3 - 1 = 19682. The range test keeps other kinds from loading a
    // text outside the four; kindText then stays as new.
    if (kind >= 1 && kind <= 4)
        kindText.loadText(static_cast<TEXT_ID>(OFFSET_KIND_FIRST_TEXT + kind - 1));
    // Row 72 hands out a pointer into this copy, so it has to live until formatRecordRows returns.
    PoolTextT kindName;
    kindName.assign(kindText);
    return formatRecordRows(offset, UGT_OFFSET_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 11:
            return FieldValueT::textOf(offset->getPointId());
        case 21:
            return FieldValueT::value(offset->getValue1());
        case 911:
        case 912:
        case 913:
            // Both angles are split the same way: 912 gives index 1 into 21, and 915 gives index 1
            // into 22.
            return FieldValueT::partOf(21, id - 911);
        case 22:
            return FieldValueT::value(offset->getValue2());
        case 914:
        case 915:
        case 916:
            return FieldValueT::partOf(22, id - 914);
        case 31:
            return FieldValueT::value(offset->getValue3());
        case 32:
            return FieldValueT::value(offset->getValue4());
        case 72:
            return FieldValueT::textOf(kindName.text);
        case 81:
            // The sources are not in row order: 81 to 83 take the values 6 to 8, while value 5
            // goes to 249, the last row before the time stamp.
            return FieldValueT::value(offset->getValue6());
        case 82:
            return FieldValueT::value(offset->getValue7());
        case 83:
            return FieldValueT::value(offset->getValue8());
        case 249:
            return FieldValueT::value(offset->getValue5());
        default:
            return FieldValueT::unknown();
        }
    });
}
