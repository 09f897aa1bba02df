#include "app/exchange/formatters/JobFormatters.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/exchange/export/RecordFieldWriters.h"
#include "app/exchange/formatters/FieldTable.h"
#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UiResourcesC.h"
#include "app/services/EdmPrismServices.h"
#include "app/services/RecordLabels.h"
#include "app/storage/FS3DOffsetC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSHipTargetC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "devices/SPLMgr/TPLMgrIC.h"
#include "platform/CoreTypes.h"

namespace
{
const unsigned short JOB_TYPE_TEXT = 13;
const unsigned short JOB_SERIAL_VALUE = 12;
const unsigned short HZ_DIRECTION_STATUS = 171;
const std::uint8_t APP_SECOND_HEIGHT_A = 116;
const std::uint8_t APP_SECOND_HEIGHT_B = 117;
// A hidden point holds coordinates and no observation: for a user format
// its observation entries hold no value (a row shows the format's missing
// text, not a zero nor the measurement before it); its GSI line lists no
// observation word (GSI_KIND_POINT_*), so nothing is written there. Not
// the instrument height (88): the station record before it wrote the one in
// force, which every measurement after it carries.
const unsigned short HIP_OBSERVATION_ENTRIES[] = {21, 22, 31, 32, 33, 87, 911, 912, 913, 914, 915, 916};
const unsigned short HIP_PPM_ENTRY = 51;

const FieldRowT JOB_ROWS[] = {
    fieldText(211), fieldText(212), fieldText(213), fieldNumber(214, 4, 4), fieldNumber(311, 3, 3),
    fieldNumber(312, 3, 3), fieldText(76), fieldText(77), fieldText(341), fieldText(10), fieldText(15),
    fieldText(17), fieldText(410), fieldText(420), fieldText(430), fieldText(440), fieldText(450),
    fieldText(460), FIELD_TIME_STAMP, FIELD_END,
};

// A measurement's rows, in this order: 1004 11 21 22 31 32 33 51 58 81 82 83
// 87 321 322 331 341 635 652 653 656 911-916 247 777 36 1365 and its time
// stamp (see formatMeasurement: written one after the other, a record's
// thirty rows being the export's most frequent walk).

const FieldRowT OFFSET_ROWS[] = {
    fieldNumber(570, 4, 5), fieldNumber(571, 4, 5), fieldNumber(572, 4, 5), FIELD_END,
};

const FieldRowT HIP_TARGET_ROWS[] = {
    fieldText(666), fieldNumber(667, 4, 5), fieldNumber(668, 4, 5), fieldNumber(669, 4, 5), fieldText(670),
    FIELD_TIME_STAMP, FIELD_END,
};

const FieldRowT FIXED_POINT_ROWS[] = {
    fieldText(11), fieldNumber(81, 4, 5), fieldNumber(82, 4, 5), fieldNumber(83, 4, 5), fieldText(620),
    fieldText(665), FIELD_END,
};

const FieldRowT UGT_FIXED_POINT_ROWS[] = {
    fieldText(11), fieldText(71), fieldNumber(81, 4, 5), fieldNumber(82, 4, 5), fieldNumber(83, 4, 5),
    fieldText(620), fieldText(665), fieldNumber(831, 4, 5), FIELD_END,
};

// The corrections in force, followed only when the link is valid, of the
// corrections' type and loads; their ppm values are 0 otherwise.
struct PpmInForceT
{
    double individual = 0.0;
    double atmospheric = 0.0;
};

PpmInForceT ppmInForce(FSMeasurementC& measurement)
{
    // The same corrections the measurement's reduction reads, loaded once
    // while they stay in force.
    PpmInForceT ppm;
    if (const FSCorrectionsC* corrections = measurement.getCorrectionsInForce())
    {
        ppm.individual = corrections->getIndividualPpm();
        ppm.atmospheric = corrections->getAtmosphericPpm();
    }
    return ppm;
}

// "%+04.0f%+04.0f" of the ppm sum and the constant in mm; a sum under 1 ppm
// never reads "-000".
void makePpmText(char (&text)[64], double ppmSum, double reflectorConstant)
{
    // A job's measurements mostly share their corrections and prism: the
    // text made last is kept for the same two values (compared bit for bit).
    thread_local double s_lastValues[2] = {};
    thread_local char s_lastText[64] = {};
    const double values[2] = {ppmSum, reflectorConstant};
    if (s_lastText[0] != '\0' && std::memcmp(values, s_lastValues, sizeof values) == 0)
    {
        std::memcpy(text, s_lastText, sizeof text);
        return;
    }
    std::snprintf(text, sizeof text, "%+04.0f%+04.0f", ppmSum, reflectorConstant * 1000.0);
    if (std::fabs(ppmSum) < 1.0 && text[0] == '-')
        text[0] = '+';
    std::memcpy(s_lastValues, values, sizeof values);
    std::memcpy(s_lastText, text, sizeof s_lastText);
}

// The language texts of a measurement: its Hz direction and the EDM
// target, prism type and EDM mode of its EDM type and reflector. A job's
// measurements mostly share them, so the texts made last are kept for the
// same text ids (an EDM type of -1 takes the current mode's) and the same
// language (a language switch moves the text generation on).
struct MeasurementTextsT
{
    bool filled = false;
    std::uint32_t generation = 0;
    bool hzRight = false;
    TEXT_ID edmTargetId = 0;
    TEXT_ID prismTypeId = 0;
    TEXT_ID edmModeId = 0;
    char direction[64] = {};
    PoolTextT edmTarget;
    PoolTextT prismType;
    PoolTextT edmMode;
};

const MeasurementTextsT& measurementTexts(const FSMeasurementC& m)
{
    thread_local MeasurementTextsT s_kept;
    MeasurementTextsT& kept = s_kept;
    const std::uint32_t generation = UiResourcesC::textGeneration();
    const bool hzRight = m.isHzRight();
    const TEXT_ID edmTargetId = edmTargetTextId(m.getEdmType());
    const TEXT_ID prismTypeId = prismTypeTextId(m.getReflectorKind());
    const TEXT_ID edmModeId = edmModeTextId(m.getEdmType());
    if (kept.filled && kept.generation == generation && kept.hzRight == hzRight && kept.edmTargetId == edmTargetId &&
        kept.prismTypeId == prismTypeId && kept.edmModeId == edmModeId)
        return kept;
    kept = MeasurementTextsT{};
    copyFlagText(kept.direction, sizeof kept.direction, hzRight);
    copyLanguageText(kept.edmTarget.text, sizeof kept.edmTarget.text, edmTargetId);
    copyLanguageText(kept.prismType.text, sizeof kept.prismType.text, prismTypeId);
    copyLanguageText(kept.edmMode.text, sizeof kept.edmMode.text, edmModeId);
    kept.generation = generation;
    kept.hzRight = hzRight;
    kept.edmTargetId = edmTargetId;
    kept.prismTypeId = prismTypeId;
    kept.edmModeId = edmModeId;
    kept.filled = true;
    return kept;
}

const char* purposeText(int purpose)
{
    switch (purpose)
    {
    case 1:
        return "BACKSIGHT";
    case 2:
        return "FORESIGHT";
    case 4:
        return "SIDESHOT";
    case 8:
        return "CHECKPOINT";
    default:
        return "----";
    }
}

short writePointRows(const FSFixedPointC& point, const FieldRowT* rows, bool gsiMode, const char* remark,
                     double secondHeight)
{
    FixStringT classText;
    getPointClassText(classText, point.getPointClass());
    PoolTextT pointClass;
    pointClass.assign(classText);
    return walkFieldTable(rows, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 11:
            return FieldValueT::textOf(point.getPointId());
        case 71:
            return FieldValueT::textOf(remark);
        case 81:
            return FieldValueT::value(point.getEasting());
        case 82:
            return FieldValueT::value(point.getNorthing());
        case 83:
            return FieldValueT::value(point.getHeight());
        case 620:
            return FieldValueT::textOf(point.getCode());
        case 665:
            return FieldValueT::textOf(pointClass.text);
        case 831:
            return FieldValueT::value(secondHeight);
        default:
            return FieldValueT::unknown();
        }
    });
}
} // namespace

short formatJob(const FSJobC* job, double counterA, double counterB, bool gsiMode)
{
    if (job == nullptr)
        return FORMAT_NO_RECORD;
    char instrument[DEV_SYS_TEXT_SIZE + 1] = {};
    if (devGetSysAscii(JOB_TYPE_TEXT, instrument) != 0)
        instrument[0] = '\0';
    double display = 0.0;
    double serial = 0.0;
    const bool serialRead = devGetSysValue(JOB_SERIAL_VALUE, VALUE_CURRENT, display, serial) == 0;
    char serialText[64] = {};
    std::snprintf(serialText, sizeof serialText, "%.0f", serial);
    return walkFieldTable(JOB_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 211:
            return FieldValueT::textOf(job->getName());
        case 212:
            return FieldValueT::textOf(job->getCreator());
        case 213:
            return FieldValueT::textOf(instrument);
        case 214:
            if (!serialRead)
                return FieldValueT::skip();
            return gsiMode ? FieldValueT::value(serial) : FieldValueT::textOf(serialText);
        case 311:
            return FieldValueT::value(counterA);
        case 312:
            return FieldValueT::value(counterB);
        case 76:
            return FieldValueT::textOf(job->getNote(0));
        case 77:
            return FieldValueT::textOf(job->getNote(1));
        case 341:
            return FieldValueT::textOf(".");
        case 10:
        case 15:
        case 17:
        case 410:
        case 420:
        case 430:
        case 440:
        case 450:
        case 460:
            return FieldValueT::textOf("+");
        case FIELD_TIME_STAMP_ROW:
            return FieldValueT::timeStamp(job->getCreationTime());
        default:
            return FieldValueT::unknown();
        }
    });
}

namespace
{
// A measurement's rows in one mode (GSI or a user format); pool: the
// installed pool, or none (the field writers then go through the device
// interface, which fails and traces the gap).
template <bool GSI>
short measurementRows(FSMeasurementC& m, bool writeCoordinates, TPLMgrIC* pool)
{
    const PpmInForceT ppm = ppmInForce(m);
    const bool compensated = m.getStatus178Flag() || m.isCompensatorOn();
    const bool noFlags = !m.getStatus178Flag() && !m.getStatus179Flag();
    const double sensorCode = (compensated ? 48.0 : 0.0) + (noFlags ? 3.0 : 2.0);
    char ppmText[64] = {};
    makePpmText(ppmText, ppm.individual + ppm.atmospheric, m.getReflectorConstant());
    double reflectorHeight = m.getTargetHeight();
    if ((m.getAppId() == APP_SECOND_HEIGHT_A || m.getAppId() == APP_SECOND_HEIGHT_B) && m.getAppSubId() == 0 &&
        reflectorHeight < INVALID_DOUBLE)
        reflectorHeight = -reflectorHeight;
    const MeasurementTextsT& texts = measurementTexts(m);
    // The rows in order, as the field writers would hand them to the pool
    // (a GSI number's missing value as 0.0, a text's missing one as ""),
    // written a run at a time in one call (TPLMgrIC::setEach): a record
    // writes thirty rows, and a call a row cost about a third of its write.
    // A run stops at its first failed write, which is the result. The
    // values of a run are taken before its writes: none of them reads the
    // pool. The pool is the one asked once for the record.
    TPLMgrIC::EntryWriteT rows[16];
    std::size_t count = 0;
    const auto number = [&rows, &count](unsigned short id, double value, int userUnit, int gsiUnit)
                            __attribute__((always_inline)) {
        if (GSI)
            rows[count++] = {id, static_cast<SPL_UNIT>(gsiUnit), FIELD_NO_PRECISION, "",
                             value < INVALID_DOUBLE ? value : 0.0};
        else
            rows[count++] = {id, static_cast<SPL_UNIT>(userUnit), FIELD_NO_PRECISION, "", value};
    };
    const auto text = [&rows, &count](unsigned short id, const char* value) __attribute__((always_inline)) {
        rows[count++] = {id, SPL_UNIT_TEXT, FIELD_NO_PRECISION, value != nullptr ? value : "", 0.0};
    };
    // Without a pool, each row through the device interface, which fails
    // and traces the gap.
    const auto write = [&rows, &count, pool]() __attribute__((always_inline)) {
        const std::size_t n = count;
        count = 0;
        if (pool != nullptr)
            return pool->setEach(rows, n);
        for (std::size_t i = 0; i < n; ++i)
            if (const short r = devSetTempPoolData(rows[i].id, rows[i].text, rows[i].value, rows[i].kind,
                                                   rows[i].precision, false))
                return r;
        return short(FORMAT_OK);
    };
    double hzParts[3];
    double vParts[3];
    short r = FORMAT_OK;
    number(1004, sensorCode, 4, 4);
    text(11, m.getPointId());
    if ((r = write()) != FORMAT_OK)
        return r;
    // The two splits read the conversion's settings once (nothing between
    // them writes a status).
    UnitConversionIC::StatusReadsT splitReads;
    const double hz = m.getHz();
    splitAngle(hz, hzParts[0], hzParts[1], hzParts[2], splitReads);
    // A GSI angle's precision is entry 1004's, written first: read once for
    // both angles, as nothing between them writes 1004.
    const char anglePrecision = GSI ? gsiAnglePrecision() : FIELD_NO_PRECISION;
    const auto angle = [&](unsigned short id, double value) __attribute__((always_inline)) {
        if (GSI)
            rows[count++] = {id, SPL_UNIT_ANGLE, anglePrecision, "", value < INVALID_DOUBLE ? value : 0.0};
        else
            number(id, value, SPL_UNIT_NUMBER2, SPL_UNIT_ANGLE);
    };
    angle(21, hz);
    const double v = m.getV();
    splitAngle(v, vParts[0], vParts[1], vParts[2], splitReads);
    angle(22, v);
    number(31, m.getSlopeDistance(), 4, 2);
    number(32, m.getHorizontalDistance(), 4, 2);
    number(33, m.getHeightDifference(), 4, 2);
    text(51, ppmText);
    number(58, m.getReflectorConstant(), 4, 4);
    number(81, writeCoordinates ? m.getEasting() : INVALID_DOUBLE, 4, 5);
    number(82, writeCoordinates ? m.getNorthing() : INVALID_DOUBLE, 4, 5);
    number(83, writeCoordinates ? m.getHeight() : INVALID_DOUBLE, 4, 5);
    number(87, reflectorHeight, 4, 2);
    text(321, compensated ? "3" : "0");
    text(322, noFlags ? "3" : "2");
    text(331, m.getKindBits() == 1 ? "1" : "0");
    text(341, ".");
    if ((r = write()) != FORMAT_OK)
        return r;
    // The GSI encoder counts Hz in the direction of status 171.
    if (GSI)
        devSetStatus(HZ_DIRECTION_STATUS, m.isHzRight() ? 0 : 1);
    text(635, texts.direction);
    text(652, texts.edmTarget.text);
    text(653, texts.prismType.text);
    text(656, texts.edmMode.text);
    number(911, hzParts[0], 3, 3);
    number(912, hzParts[1], 3, 3);
    number(913, hzParts[2], 4, 4);
    number(914, vParts[0], 3, 3);
    number(915, vParts[1], 3, 3);
    number(916, vParts[2], 4, 4);
    number(247, m.getSampleCount(), 3, 3);
    text(777, purposeText(m.getPurpose()));
    number(36, m.getFace(), 3, 3);
    number(1365, ppm.individual, 4, 4);
    if ((r = write()) != FORMAT_OK)
        return r;
    return writeTimeStamp(&m.getTimeStamp(), GSI);
}
} // namespace

short formatMeasurement(FSMeasurementC* measurement, bool gsiMode, bool writeCoordinates)
{
    if (measurement == nullptr)
        return FORMAT_NO_RECORD;
    // The pool the rows go to is asked once a record.
    TPLMgrIC* const pool = TPLMgrIC::instance();
    return gsiMode ? measurementRows<true>(*measurement, writeCoordinates, pool)
                   : measurementRows<false>(*measurement, writeCoordinates, pool);
}

short format3DOffset(const FS3DOffsetC* offset, bool gsiMode)
{
    return formatRecordRows(offset, OFFSET_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 570:
            return FieldValueT::value(offset->getFirstOffset());
        case 571:
            return FieldValueT::value(offset->getSecondOffset());
        case 572:
            return FieldValueT::value(offset->getThirdOffset());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatHipTarget(const FSHipTargetC* target, bool gsiMode)
{
    if (target == nullptr)
        return FORMAT_NO_RECORD;
    if (!gsiMode)
    {
        for (const unsigned short entry : HIP_OBSERVATION_ENTRIES)
            if (const short written = writeNumberValue(entry, INVALID_DOUBLE, SPL_UNIT_NUMBER2, SPL_UNIT_NUMBER, false))
                return written;
        if (const short written = writeTextValue(HIP_PPM_ENTRY, "", false))
            return written;
    }
    return formatRecordRows(target, HIP_TARGET_ROWS, gsiMode, [&](unsigned short id) {
        // Each value also goes to 666 to 669; the write to its GSI word decides.
        switch (id)
        {
        case 666:
            writeTextValue(666, target->getPointId(), false);
            return FieldValueT::textOf(target->getPointId(), 11);
        case 667:
            writeNumberValue(667, target->getEasting(), SPL_UNIT_NUMBER2, SPL_UNIT_COORDINATE, gsiMode);
            return FieldValueT::value(target->getEasting(), 81);
        case 668:
            writeNumberValue(668, target->getNorthing(), SPL_UNIT_NUMBER2, SPL_UNIT_COORDINATE, gsiMode);
            return FieldValueT::value(target->getNorthing(), 82);
        case 669:
            writeNumberValue(669, target->getHeight(), SPL_UNIT_NUMBER2, SPL_UNIT_COORDINATE, gsiMode);
            return FieldValueT::value(target->getHeight(), 83);
        case 670:
            return FieldValueT::textOf(target->getCode());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatFixedPoint(const FSFixedPointC* point, bool gsiMode)
{
    if (point == nullptr)
        return FORMAT_NO_RECORD;
    return writePointRows(*point, FIXED_POINT_ROWS, gsiMode, "", INVALID_DOUBLE);
}

short formatUgtFixedPoint(const FSUgtFixedPointC* point, bool gsiMode)
{
    if (point == nullptr)
        return FORMAT_NO_RECORD;
    return writePointRows(*point, UGT_FIXED_POINT_ROWS, gsiMode, point->getRemark(), point->getSecondHeight());
}
