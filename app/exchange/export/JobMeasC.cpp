#include "app/exchange/export/JobMeasC.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/exchange/export/GsiWordLists.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/export/RecordFieldWriters.h"
#include "app/exchange/export/TagStackT.h"
#include "app/exchange/formatters/CodingFormatters.h"
#include "app/exchange/formatters/FieldTable.h"
#include "app/exchange/formatters/JobFormatters.h"
#include "app/exchange/formatters/StationFormatters.h"
#include "app/exchange/userformat/CAdaptorQuill.h"
#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/CPSEngineQuill.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/DevFacade.h"
#include "app/exchange/serial/SerialHandshake.h"
#include "app/exchange/serial/SerialJobNames.h"
#include "app/storage/FS3DOffsetC.h"
#include "app/storage/FSCodingSchemeC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "app/storage/FSTypes.h"
#include "devices/SPLMgr/TPLMgrIC.h"
#include "platform/CoreTypes.h"

namespace
{
// Line types of the format's lines (kind 1, number 0).
const std::uint8_t LINE_RECORD = 1;
const std::uint8_t LINE_RECORD_HEADER = 2;
const std::uint8_t LINE_PROGRAM = 3;
const std::uint8_t LINE_FILE_HEADER = 4;
const std::uint8_t LINE_FOOTER = 5;

const std::int32_t KIND_MEASUREMENT = 10;
const std::int32_t KIND_STATION = 11;
const std::int32_t KIND_CODE = 12;
const std::int32_t KIND_JOB = 13;
const std::int32_t KIND_CORRECTIONS = 18;
const std::int32_t KIND_SUB_ID_5 = 24;
const std::uint8_t ITEM_SUB_ID_5 = 126;
const std::uint8_t SUB_ID_NO_COORDINATES = 5;
const double COUNTER_B_LIMIT = 1000.0;
// The XML declaration is looked for at the file header line's start.
const std::size_t XML_HEADER_SPAN = 20;
// The code's point id, which every measurement writes after its code.
const unsigned short PAIR_POINT_ID_ENTRY = 11;

// Most measurements carry no code: the empty pair is the same two records
// every time, made once rather than allocated a measurement.
const FSThematicCodingValueC& noCodeValue()
{
    static const FSThematicCodingValueC s_value;
    return s_value;
}

const FSCodingSchemeC& noCodeScheme()
{
    static const FSCodingSchemeC s_scheme;
    return s_scheme;
}

// The one format list of the exports; the exporter that made it frees it.
FormatListC* g_formatList = nullptr;
bool g_formatListMadeNow = false;

FormatListC& sharedFormatList()
{
    g_formatListMadeNow = g_formatList == nullptr;
    if (g_formatList == nullptr)
        g_formatList = new FormatListC(true);
    return *g_formatList;
}
} // namespace

JobMeasC::JobMeasC(const char* jobName, bool sendSyn, bool resetCounters, bool dropTagStack)
    : StateStackC(), ApaC(sharedFormatList()), m_resetCounters(resetCounters), m_sendSyn(sendSyn)
{
    m_ownsFormatList = g_formatListMadeNow;
    CAdaptorQuill::resetScaleFactors();
    m_gsiMode = g_formatList->getSelectedFormatIndex() == 0;
    if (!m_gsiMode && FormatListC::isUserFormatLoaded())
        m_format = &CFormat::instance();
    if (jobName != nullptr)
        std::strncpy(m_jobName, jobName, sizeof m_jobName);
    else if (!getCurrentJobName(m_jobName, sizeof m_jobName))
        m_jobName[0] = '\0';
    m_jobName[sizeof m_jobName - 1] = '\0';
    if (dropTagStack)
        deleteTagStack();
    getTagStack();
    m_iterator.setWrapAround(false);
}

JobMeasC::~JobMeasC()
{
    // The GSI encoder counted Hz by the last measurement's direction.
    if (m_hzDirectionSaved)
        devSetStatus(STATUS_HZ_DIRECTION, m_savedHzDirection);
    if (m_ownsFormatList)
    {
        delete g_formatList;
        g_formatList = nullptr;
    }
    resetSerialHandshake();
    deleteTagStack();
}

short JobMeasC::startJob()
{
    if (m_started)
        return 1;
    m_iterator.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    if (m_jobName[0] == '\0' || !m_iterator.open(m_jobName, false))
        return 0;
    if (!findJobRecord(m_jobName, m_currentRef))
        return 0;
    FSJobC job;
    if (!job.load(m_currentRef))
        return 0;
    devCleanTempPool();
    m_format = nullptr;
    clear();
    m_footerPause = true;
    m_offsetState = 2;
    if (!m_hzDirectionSaved)
    {
        m_savedHzDirection = devGetStatusOr(STATUS_HZ_DIRECTION, 0);
        m_hzDirectionSaved = true;
    }
    if (m_gsiMode)
        pushState(STATE_NEXT_GSI_RECORD);
    else
    {
        sharedFormatList().attachPrintEngine();
        if (isAcknowledgedMode())
        {
            m_counterA = COUNTER_A_START;
            m_counterB = COUNTER_B_START;
            publishBlockCounters(m_counterA, m_counterB, false);
            publishFixedValues();
        }
        if (!FormatListC::isUserFormatLoaded())
            return 0;
        m_format = &CFormat::instance();
        for (std::uint8_t unitClass = FORMAT_CLASS_ANGLE; unitClass <= FORMAT_CLASS_PRESSURE; ++unitClass)
            CAdaptorQuill::setScaleFactor(unitClass, m_format->getScaleFactor(unitClass));
        if (m_resetCounters)
            pushState(STATE_FILE_HEADER);
        m_recordKind = KIND_JOB;
        if (findLine(LINE_RECORD, KIND_JOB, CFormat::NO_ITEM_FILTER))
        {
            pushState(STATE_JOB_HEADER);
            if (!isAcknowledgedMode())
                pushState(STATE_JOB);
        }
        m_currentItemType = FS_ITEM_JOB;
        m_lastHeaderItemType = FS_ITEM_JOB;
        pushState(STATE_NEXT_RECORD);
    }
    if (m_resetCounters)
    {
        m_counterA = 1.0;
        m_counterB = 1.0;
        devSetSysValue(VALUE_GSI_BLOCK, 1.0, false);
    }
    if (formatJob(&job, m_counterA, m_counterB, m_gsiMode) != FORMAT_OK)
        return 0;
    m_dispatch.setBlockCounters(m_counterA, m_counterB);
    m_started = true;
    return 1;
}

std::int32_t JobMeasC::getRecordsDone()
{
    return m_iterator.isLast() ? m_iterator.getCount() : m_iterator.getPosition();
}

std::int32_t JobMeasC::itemFilter() const
{
    return m_currentAppId < 0 ? CFormat::NO_ITEM_FILTER : m_currentAppId;
}

bool JobMeasC::findLine(std::uint8_t type, std::int32_t code, std::int32_t filter)
{
    m_foundLine = nullptr;
    m_recordLineFound = false;
    if (m_format == nullptr)
        return false;
    m_lineKey.kind = 1;
    m_lineKey.type = type;
    m_lineKey.code = code;
    m_lineKey.number = 0;
    return m_format->findLine(m_lineKey, m_foundLine, filter) == FORMAT_RC_DONE;
}

short JobMeasC::step()
{
    // No read transaction around the step: the storage answers the record
    // and the records its coordinates are computed from out of the rows it
    // read ahead and loaded last, so a step runs a query (and takes the job
    // file's lock) only when the walk reads on, while a BEGIN and a COMMIT
    // at every step took about a tenth of the export's time.
    m_recordLineFound = false;
    return stepStates();
}

short JobMeasC::stepStates()
{
    for (;;)
    {
        m_current = getState();
        switch (m_current)
        {
        case STATE_FILE_HEADER:
        case STATE_JOB_HEADER:
        case STATE_JOB:
        case STATE_PROGRAM:
        case STATE_RECORD_HEADER:
        {
            bool found = false;
            if (m_current == STATE_FILE_HEADER)
            {
                found = findLine(LINE_FILE_HEADER, 0, CFormat::NO_ITEM_FILTER);
                m_fileHeaderLine = found ? m_foundLine : nullptr;
            }
            else if (m_current == STATE_JOB_HEADER)
                found = findLine(LINE_RECORD_HEADER, KIND_JOB, CFormat::NO_ITEM_FILTER);
            else if (m_current == STATE_JOB)
                found = findLine(LINE_RECORD, KIND_JOB, CFormat::NO_ITEM_FILTER);
            else if (m_current == STATE_PROGRAM)
                found = findLine(LINE_PROGRAM, 0, itemFilter());
            else
                found = findLine(LINE_RECORD_HEADER, m_recordKind, CFormat::NO_ITEM_FILTER);
            if (found)
                setState(STATE_PRINT);
            else
                popState();
            break;
        }
        case STATE_FOOTER:
            if (m_footerPause)
            {
                m_footerPause = false;
                return STEP_FOOTER_NEXT;
            }
            if (!findLine(LINE_FOOTER, 0, CFormat::NO_ITEM_FILTER))
                return STEP_DONE;
            setState(STATE_PRINT);
            pushState(STATE_DONE);
            break;
        case STATE_NEXT_RECORD:
        case STATE_NEXT_GSI_RECORD:
        {
            const std::int32_t next = m_current;
            while (getState() == next)
                popState();
            while (isEmpty())
            {
                dispatchRecord();
                // A walk that cannot go on ends the job as its last record does.
                if (m_iterator.isLast() || !m_iterator.next())
                    pushState(next == STATE_NEXT_GSI_RECORD ? STATE_DONE : STATE_FOOTER);
            }
            break;
        }
        case STATE_RECORD:
            // The line dispatchRecord just found for the same kind and filter,
            // unless anything searched since.
            if ((m_recordLineFound && m_foundLine != nullptr) || findLine(LINE_RECORD, m_recordKind, itemFilter()))
            {
                m_recordLineFound = false;
                setState(STATE_PRINT);
                m_recordLine = m_foundLine;
            }
            else
            {
                pushState(STATE_NEXT_RECORD);
                popState();
            }
            break;
        case STATE_GSI_RECORD:
        {
            const short result = stepGsiRecord();
            if (result != 0)
                return result;
            break;
        }
        case STATE_EMPTY:
            pushState(m_gsiMode ? STATE_NEXT_GSI_RECORD : STATE_NEXT_RECORD);
            break;
        case STATE_PRINT:
            return stepPrint();
        case STATE_DONE:
            return STEP_DONE;
        case STATE_SYN:
            outputLineBuffer()[0] = SYN;
            outputLineBuffer()[1] = '\0';
            popState();
            return writeLine();
        default:
            popState();
            if (m_current == STATE_ERROR)
                return STEP_ERROR;
            break;
        }
    }
}

short JobMeasC::stepGsiRecord()
{
    pushState(STATE_NEXT_GSI_RECORD);
    publishBlockCounters(m_counterA, m_counterB, true);
    // The mask is read once for the line's mark and its template (the mark
    // goes to the device services, which change no status).
    const short maskStatus = gsiMaskStatus();
    if (printSectionMark(m_recordKind, maskStatus) == 0)
    {
        m_counterA += 1.0;
        m_counterB += 1.0;
        popState();
        return STEP_LINE;
    }
    char* line = outputLineBuffer();
    if (printGsiRecord(line, m_gsiWords != 0 ? m_gsiWords : m_recordKind, true, maskStatus) != 0 || line[0] == '\0')
    {
        // No word list, or no word of it under the mask: no line (and no
        // SYN line either, as the user formats would send).
        popState();
        return 0;
    }
    // The encoder ends the line with CR LF; the channel writes its own end.
    std::size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        line[--length] = '\0';
    if (writeLine() != STEP_LINE)
        return STEP_ERROR;
    m_counterA += 1.0;
    m_counterB += 1.0;
    popState();
    return STEP_LINE;
}

short JobMeasC::stepPrint()
{
    char* line = outputLineBuffer();
    const short printed = CPSEngineQuill::instance().printLine(m_foundLine, line, OUTPUT_LINE_SIZE);
    if (printed != FORMAT_RC_DONE && printed != FORMAT_RC_NOT_FOUND)
    {
        // Nothing after a line that cannot be printed: the export ends here.
        clear();
        pushState(STATE_ERROR);
        return STEP_ERROR;
    }
    if (isAcknowledgedMode())
    {
        if (m_recordKind == KIND_MEASUREMENT && m_counterB < COUNTER_B_LIMIT)
            m_counterB += 1.0;
    }
    else
    {
        m_counterB += 1.0;
        if (m_foundLine == m_recordLine && (m_recordKind == KIND_MEASUREMENT || m_recordKind == KIND_CODE))
            m_counterA += 1.0;
    }
    publishBlockCounters(m_counterA, m_counterB, false);
    m_lastPrintedItemType = m_currentItemType;
    popState();
    const std::size_t length = std::strlen(line);
    if (!isXmlMode() && m_foundLine == m_fileHeaderLine && m_fileHeaderLine != nullptr)
        detectXmlHeader(line, length < XML_HEADER_SPAN ? length : XML_HEADER_SPAN);
    if (isXmlMode())
    {
        char* balanced = tagScratchBuffer();
        balanceTags(balanced, line);
        std::memcpy(line, balanced, OUTPUT_LINE_SIZE);
    }
    if (length > 0 && line[length - 1] == '\n')
        line[length - 1] = '\0';
    return writeLine();
}

short JobMeasC::writeLine()
{
    return writeOutputLineResult() == OUTPUT_STATUS_OK ? STEP_LINE : STEP_ERROR;
}

void JobMeasC::publishNoOffsets()
{
    FS3DOffsetC none;
    none.setFirstOffset(INVALID_DOUBLE);
    none.setSecondOffset(INVALID_DOUBLE);
    none.setThirdOffset(INVALID_DOUBLE);
    format3DOffset(&none, m_gsiMode);
}

short JobMeasC::dispatchRecord()
{
    if (!m_started && startJob() == 0)
        return 0;
    m_iterator.getCurrentRef(m_currentRef);
    if (!m_currentRef.isValid())
        return 0;
    const std::uint8_t itemType = getItemType(m_currentRef);
    if (m_offsetState == 2)
    {
        publishNoOffsets();
        m_offsetState = 0;
    }
    FormattedRecordT formatted;
    switch (itemType)
    {
    case FS_ITEM_JOB:
    {
        FSJobC job;
        if (!job.load(m_currentRef))
            return 0;
        formatJob(&job, m_counterA, m_counterB, m_gsiMode);
        if (isAcknowledgedMode())
            setPassState(PASS_JOB);
        return 0;
    }
    case FS_ITEM_STATION:
    {
        if (!isAcknowledgedMode())
        {
            formatted = m_dispatch.format(m_currentRef, m_gsiMode);
            break;
        }
        // The station goes out in the passes of the measurement after it.
        FSStationC station;
        if (!station.load(m_currentRef))
            return 0;
        formatStation(&station, m_gsiMode);
        const std::int32_t pass = getPassState();
        setPassState(pass == PASS_JOB || pass == PASS_FIRST_STATION ? PASS_FIRST_STATION : PASS_STATION);
        const TimeStampT& stamp = station.getTimeStamp();
        writeNumberValue(ID_STATION_HOUR, stamp.getHour(), SPL_UNIT_NUMBER, SPL_UNIT_NUMBER, false);
        writeNumberValue(ID_STATION_MINUTE, stamp.getMinute(), SPL_UNIT_NUMBER, SPL_UNIT_NUMBER, false);
        publishStationCount(m_jobName, m_currentRef, m_counterA, m_counterB);
        return 0;
    }
    case FS_ITEM_MEASUREMENT:
    {
        FSMeasurementC measurement;
        if (!measurement.load(m_currentRef) || measurement.getFlag())
            return 0;
        if (exportMeasurement(measurement) == 0)
            return 0;
        formatted.result = FORMAT_OK;
        formatted.kind = m_recordKind;
        formatted.appId = measurement.getAppId();
        formatted.itemType = m_currentItemType;
        break;
    }
    case FS_ITEM_CORRECTIONS:
        if (isAcknowledgedMode())
            return 0;
        formatted = m_dispatch.format(m_currentRef, m_gsiMode);
        break;
    case FS_ITEM_CODING_SCHEME:
        m_dispatch.format(m_currentRef, m_gsiMode);
        return 0;
    case FS_ITEM_3D_OFFSET:
        formatted = m_dispatch.format(m_currentRef, m_gsiMode);
        if (formatted.result != FORMAT_OK)
            return 0;
        // Its values wait in the pool for the measurement after it.
        pushState(m_gsiMode ? STATE_NEXT_GSI_RECORD : STATE_NEXT_RECORD);
        m_offsetState = 1;
        return 1;
    default:
        formatted = m_dispatch.format(m_currentRef, m_gsiMode);
        break;
    }
    if (formatted.result != FORMAT_OK || (!formatted.printed && itemType != FS_ITEM_MEASUREMENT))
        return 0;
    if (itemType != FS_ITEM_MEASUREMENT)
    {
        m_recordKind = formatted.kind;
        m_gsiWords = formatted.gsiWords;
        m_currentItemType = formatted.itemType;
    }
    m_currentAppId = formatted.appId;
    if (m_gsiMode)
    {
        pushState(STATE_GSI_RECORD);
        return 1;
    }
    if (!findLine(LINE_RECORD, m_recordKind, itemFilter()))
    {
        if (m_sendSyn)
            pushState(STATE_SYN);
        return 0;
    }
    if (m_currentAppId > 0 && m_currentAppId != m_lastAppId)
    {
        pushState(STATE_PROGRAM);
        m_lastAppId = m_currentAppId;
        m_lastHeaderItemType = NO_ITEM_TYPE;
        m_lastPrintedItemType = NO_ITEM_TYPE;
    }
    if (m_currentItemType != m_lastHeaderItemType && m_currentItemType != m_lastPrintedItemType)
    {
        pushState(STATE_RECORD_HEADER);
        m_lastHeaderItemType = m_currentItemType;
    }
    // The program and header states search their own lines (and clear this).
    m_recordLineFound = true;
    pushState(STATE_RECORD);
    return 1;
}

void JobMeasC::publishMeasurementCodes(FSMeasurementC& measurement)
{
    const FSThematicCodingValueC& s_noValue = noCodeValue();
    const FSCodingSchemeC& s_noScheme = noCodeScheme();
    FSRecordRefT link;
    measurement.getLinkedRef(link);
    std::unique_ptr<FSThematicCodingValueC> value;
    std::unique_ptr<FSCodingSchemeC> scheme;
    if (link.isValid() && link.type == FS_ITEM_THEMATIC_CODING)
    {
        value = std::make_unique<FSThematicCodingValueC>();
        scheme = std::make_unique<FSCodingSchemeC>();
        FSRecordRefT schemeRef;
        bool linked = value->load(link);
        if (linked)
        {
            value->getCodingSchemeRef(schemeRef);
            linked = schemeRef.isValid() && scheme->load(schemeRef);
        }
        if (!linked)
        {
            value.reset();
            scheme.reset();
        }
    }
    // Nothing of an earlier measurement's code may show with this one.
    if (scheme)
    {
        formatCodingScheme(scheme.get(), m_gsiMode);
        formatThematicCodingValue(value.get(), m_gsiMode);
        return;
    }
    // The empty pair: what the measurement's own rows (the point id, the
    // time stamp) or anything else overwrote since the last one is written
    // again, the rest the pool still holds.
    // Both carry the same (empty) time stamp: the code's writes it, the
    // scheme's only where the code's walk stops before its time stamp.
    const TPLMgrIC* pool = TPLMgrIC::instance();
    const std::uint64_t keptSince = pool != nullptr && pool == m_noCodePool ? m_noCodeStamp : 0;
    const bool sameStamp = s_noScheme.getTimeStamp().getSeconds() == s_noValue.getTimeStamp().getSeconds();
    bool schemeWritten = false;
    bool written = false;
    if (sameStamp && codePairTextsUnchangedSince(keptSince))
    {
        // All the pair's texts still stand but the point id the measurement
        // wrote: the walks would write that and the time stamp alone, in
        // the code's order. The time stamp's entries the measurement's last
        // row writes next, with nothing reading them in between: written
        // only when its rows stop before it (exportMeasurement).
        schemeWritten = true;
        written = writeTextValue(PAIR_POINT_ID_ENTRY, s_noValue.getPointId(), false) == FORMAT_OK;
        m_noCodeStampPending = written;
    }
    else
    {
        schemeWritten = formatCodingScheme(&s_noScheme, m_gsiMode, keptSince, sameStamp) == FORMAT_OK;
        written = schemeWritten && formatThematicCodingValue(&s_noValue, m_gsiMode, keptSince) == FORMAT_OK;
    }
    if (schemeWritten && !written && sameStamp)
        writeTimeStamp(&s_noScheme.getTimeStamp(), m_gsiMode);
    m_noCodePool = written ? pool : nullptr;
    m_noCodeStamp = written && pool != nullptr ? pool->writeStamp() : 0;
}

short JobMeasC::exportMeasurement(FSMeasurementC& measurement)
{
    const std::uint8_t app = measurement.getAppId();
    if (app == 100 || app == 119)
        return 0;
    publishMeasurementCodes(measurement);
    if (m_offsetState == 1)
        m_offsetState = 2;
    const FormattedRecordT formatted = m_dispatch.formatLoaded(measurement, m_gsiMode);
    if (m_noCodeStampPending)
    {
        // The measurement's time stamp row, its last, was reached when its
        // rows were all written; else the entries hold the empty pair's.
        m_noCodeStampPending = false;
        if (formatted.result != FORMAT_OK)
            writeTimeStamp(&noCodeValue().getTimeStamp(), m_gsiMode);
    }
    if (formatted.result != FORMAT_OK)
        return 0;
    m_recordKind = formatted.kind;
    m_gsiWords = 0;
    m_currentItemType = measurement.getAppSubId() == SUB_ID_NO_COORDINATES && m_recordKind == KIND_SUB_ID_5
                            ? ITEM_SUB_ID_5
                            : static_cast<std::uint8_t>(FS_ITEM_MEASUREMENT);
    if (!isAcknowledgedMode())
        return 1;
    // After a station the same measurement is dispatched four times: as the
    // corrections, the station, the code and itself, each with its header.
    switch (getPassState())
    {
    case PASS_NONE:
    case PASS_MEASUREMENT_NEXT:
        m_recordKind = KIND_MEASUREMENT;
        setPassState(PASS_NONE);
        break;
    case PASS_JOB:
    case PASS_FIRST_STATION:
        pushState(STATE_JOB);
        [[fallthrough]];
    case PASS_STATION:
        m_iterator.previous();
        setPassState(PASS_STATION_DONE);
        m_recordKind = KIND_CORRECTIONS;
        m_currentItemType = FS_ITEM_CORRECTIONS;
        break;
    case PASS_STATION_DONE:
        m_iterator.previous();
        setPassState(PASS_CODE_NEXT);
        m_recordKind = KIND_STATION;
        m_currentItemType = FS_ITEM_STATION;
        break;
    case PASS_CODE_NEXT:
        m_iterator.previous();
        setPassState(PASS_MEASUREMENT_NEXT);
        m_recordKind = KIND_CODE;
        m_currentItemType = FS_ITEM_THEMATIC_CODING;
        m_counterA = COUNTER_A_START;
        m_counterB = COUNTER_B_START;
        publishBlockCounters(m_counterA, m_counterB, false);
        break;
    default:
        break;
    }
    return 1;
}
