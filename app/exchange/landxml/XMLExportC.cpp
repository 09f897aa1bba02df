/*
 * Builds a LandXML document from a job's records, a piece per call. buildOutputStep() calls
 * buildStep(), which runs produce() for one state whenever the text made before is used up; the
 * write functions load a record and append to m_out, and emit() hands the text out in lines that
 * fit the buffer. A full export takes the states 0, 1, 2, 3, 7, 4, 8, then 9, 13 and 14 for the
 * setups, then 15 to 17; a coordinate export ends after state 3. The device's units and decimals
 * are changed while the object lives and put back by the destructor.
 */
#include "app/exchange/landxml/XMLExportC.h"

#include <cstdio>
#include <cstring>

#include "app/exchange/landxml/LandXmlText.h"
#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/EdmPrismServices.h"
#include "app/services/JobRecordQueries.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSHipTargetC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "app/storage/FSTraAdjParametersC.h"
#include "app/storage/FSTraCalcResultC.h"
#include "app/storage/FSTraConfigC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short STATUS_ANGLE_UNIT = 40;
constexpr unsigned short STATUS_DISTANCE_UNIT = 41;
constexpr unsigned short STATUS_TEMPERATURE_UNIT = 42;
constexpr unsigned short STATUS_PRESSURE_UNIT = 43;
constexpr unsigned short STATUS_ANGLE_DECIMALS = 50;
constexpr unsigned short STATUS_DISTANCE_DECIMALS = 51;
constexpr unsigned short STATUS_V_DISPLAY = 206;
constexpr short EXPORT_DECIMALS = 6;

constexpr short ANGLE_GON = 0;
constexpr short ANGLE_DECIMAL_DEGREES = 1;
constexpr short ANGLE_DMS = 2;
constexpr short ANGLE_MIL = 3;
constexpr short DISTANCE_METRE = 0;
constexpr short DISTANCE_US_FOOT = 1;
constexpr short DISTANCE_FOOT = 2;
constexpr short DISTANCE_FEET_INCH = 7;
constexpr short TEMPERATURE_CELSIUS = 0;
constexpr short TEMPERATURE_FAHRENHEIT = 1;
constexpr short PRESSURE_HPA = 0;
constexpr short PRESSURE_MMHG = 1;
constexpr short PRESSURE_MBAR = 2;
constexpr short PRESSURE_INHG = 4;

// The value ids whose conversion follows the Hz direction and the
// vertical-angle display.
constexpr unsigned short VALUE_ID_HZ = 21;
constexpr unsigned short VALUE_ID_V = 22;
constexpr unsigned short VALUE_SERIAL_NUMBER = 12;
constexpr unsigned short VALUE_REFERENCE_RADIUS = 537;
constexpr unsigned short VALUE_HZ_COLLIMATION = 934;
constexpr unsigned short VALUE_V_COLLIMATION = 944;
constexpr unsigned short TEXT_MODEL = 13;

constexpr std::uint8_t APP_TRAVERSE = 89;
constexpr std::uint8_t APP_HEIGHT_TRANSFER_ONLY = 100;
// The sub id stored with a record decides its use: setup records are left out of the points and
// observations, and orientation records form the first observation pass of their setup.
constexpr std::uint8_t SUB_ID_SETUP = 5;
constexpr std::uint8_t SUB_ID_ORIENTATION = 6;

constexpr const char* NAMESPACE = "http://www.landxml.org/schema/LandXML-1.1";
constexpr const char* SCHEMA_INSTANCE = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* MAKER = "Varda AG";
constexpr const char* DEFAULT_MODEL = "TPS";
constexpr const char* SETUP_PREFIX = "TPSSetupID_";

constexpr double PI = 3.14159265358979323846;

bool isSet(double value)
{
    return isValidDouble(value);
}

// Northing and easting both set: the point has a position.
bool hasPosition(double northing, double easting)
{
    return isSet(northing) && isSet(easting);
}

// Date and time in the form 2024-03-05T07:08:09, with no time zone. Callers test the stamp's
// validity first.
std::string formatStamp(const TimeStampT& stamp)
{
    const TimeStampFieldsT& f = stamp.getFields();
    char text[64];
    std::snprintf(text, sizeof text, "%.4d-%.2d-%.2dT%.2d:%.2d:%.2d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return text;
}

// A traverse setup counts as a known azimuth unless the job's first traverse measurement was a
// backsight; only then does its stored method decide. The flag is found once in prepareTraverse()
// and holds for all setups of the job.
const char* setupType(const FSOrientationResultC& orientation, bool traverseBacksight)
{
    if (orientation.getAppId() == APP_TRAVERSE && !traverseBacksight)
        return "knownAzimuth";
    switch (orientation.getSetupMethod())
    {
    case 1:
        return "knownAzimuth";
    case 2:
        // Method 2 is split by the number of targets: one is a known backsight, two or more an
        // orientation with height transfer, and none gives "unknown".
        if (orientation.getTargetCount() == 1)
            return "knownBacksight";
        return orientation.getTargetCount() >= 2 ? "orientationAndHeightTransfer" : "unknown";
    case 3:
        return "resection";
    case 4:
        return "heightTransfer";
    case 5:
        return "localResection";
    case 6:
        return "resectionHelmert";
    default:
        return "unknown";
    }
}

// Traverse measurements carry their own purpose number. For the others the sub id tells whether
// the measurement oriented the setup, and the setup's method then names the purpose.
const char* observationPurpose(const FSMeasurementC& measurement, int setupMethod)
{
    if (measurement.getAppId() == APP_TRAVERSE)
    {
        switch (measurement.getPurpose())
        {
        case 1:
            return "backsight";
        case 4:
            return "sideshot";
        case 8:
            return "check";
        default:
            return "normal";
        }
    }
    if (measurement.getAppSubId() != SUB_ID_ORIENTATION)
        return "normal";
    switch (setupMethod)
    {
    case 1:
    case 2:
    case 4:
        return "backsight";
    case 3:
    case 5:
    case 6:
        return "resection";
    default:
        return "unknown";
    }
}

const char* edmTypeName(int type)
{
    switch (type)
    {
    case 0:
    case 1:
    case 5:
    case 10:
        return "reflector";
    case 6:
    case 7:
    case 9:
        return "reflectorLess";
    default:
        return "unknown";
    }
}

// The maker's product names are not ours to give: the prism types' texts
// of the loaded language stand for them.
std::string reflectorName(int type)
{
    FixStringT text;
    switch (type)
    {
    case 5:
        return "Reflectorless";
    case 0:
        text.loadText(10);
        break;
    case 6:
        text.loadText(6);
        break;
    case 8:
        text.loadText(11);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 9:
    case 10:
        getPrismTypeText(text, type);
        break;
    default:
        return "unknown";
    }
    // Sized to the cut that escapeXmlValue() makes anyway, with one place for the zero.
    char narrow[LANDXML_VALUE_CHARS + 1] = {};
    text.toNarrow(narrow, sizeof narrow);
    return narrow;
}

const char* controlPointRole(int role)
{
    switch (role)
    {
    case FSTraTargetPointC::ROLE_START_STATION:
        return "start station";
    case FSTraTargetPointC::ROLE_START_BACKSIGHT:
        return "start backsight";
    case FSTraTargetPointC::ROLE_END_STATION:
        return "end station";
    case FSTraTargetPointC::ROLE_CLOSING_POINT:
        return "closing point";
    case FSTraTargetPointC::ROLE_CHECK_POINT:
        return "check";
    default:
        return "invalid";
    }
}

// System value 12 truncated to an integer; 0 when it is no number of that range.
int serialNumber()
{
    const double serial = devGetSysValueOr(VALUE_SERIAL_NUMBER, 0.0);
    // The range is tested before the cast because converting a double outside the range of int is
    // undefined; not-a-number fails both comparisons and gives 0 as well.
    return serial > -2e9 && serial < 2e9 ? static_cast<int>(serial) : 0;
}

std::string keyText(std::int32_t key)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", key);
    return text;
}
} // namespace

// ---- construction ----------------------------------------------------------------

XMLExportC::XMLExportC(const char16_t* jobName, bool coordinateExport) : m_coordinateExport(coordinateExport)
{
    // Job names have at most 16 characters: a longer text names no job (and
    // must not run past the buffer).
    std::size_t length = 0;
    // Counting stops at the buffer size. A name that reaches it has no room for its zero and is
    // not converted at all, rather than cut to the name of some other job.
    while (jobName != nullptr && jobName[length] != u'\0' && length < sizeof m_jobName)
        ++length;
    if (jobName != nullptr && length < sizeof m_jobName && !devWCharToAscii(jobName, m_jobName, sizeof m_jobName - 1))
        m_jobName[0] = '\0';
    // These are read before they are changed, as the destructor has only the saved values to put
    // back. The six decimals set below match the six that the numbers are written with.
    devGetStatus(STATUS_DISTANCE_DECIMALS, m_savedDistanceDecimals);
    devGetStatus(STATUS_ANGLE_DECIMALS, m_savedAngleDecimals);
    devGetStatus(STATUS_V_DISPLAY, m_savedVDisplay);
    devSetStatus(STATUS_DISTANCE_DECIMALS, EXPORT_DECIMALS);
    devSetStatus(STATUS_ANGLE_DECIMALS, EXPORT_DECIMALS);
    devSetStatus(STATUS_V_DISPLAY, 0);
    openIterators();
}

XMLExportC::~XMLExportC()
{
    devSetStatus(STATUS_DISTANCE_DECIMALS, m_savedDistanceDecimals);
    devSetStatus(STATUS_ANGLE_DECIMALS, m_savedAngleDecimals);
    devSetStatus(STATUS_V_DISPLAY, m_savedVDisplay);
    // The units are saved only in writeUnits(). An export dropped before that state has no saved
    // units, and writing them back would change the device's settings.
    if (m_unitsSaved)
    {
        devSetStatus(STATUS_ANGLE_UNIT, m_savedUnits[0]);
        devSetStatus(STATUS_DISTANCE_UNIT, m_savedUnits[1]);
        devSetStatus(STATUS_TEMPERATURE_UNIT, m_savedUnits[2]);
        devSetStatus(STATUS_PRESSURE_UNIT, m_savedUnits[3]);
    }
}

void XMLExportC::openIterators()
{
    if (m_coordinateExport)
    {
        m_fixedPoints.setWrapAround(false);
        if (!m_fixedPoints.open(m_jobName) || m_fixedPoints.getCount() <= 0)
            m_fixedPointsDone = true;
        else
            m_recordsTotal = m_fixedPoints.getCount();
        // Marking the other walks as done keeps the shared state code away from iterators that
        // were never opened.
        m_measurementsDone = m_stationsDone = m_targetsDone = m_traversePointsDone = true;
        m_correctionsDone = m_freeCodesDone = true;
        return;
    }
    m_fixedPointsDone = true;
    // Uses iterators of its own, so the member iterators opened below start untouched.
    prepareTraverse();

    m_measurements.setUnflaggedOnly(1);
    m_measurements.setWrapAround(false);
    if (!m_measurements.open(m_jobName) || m_measurements.getCount() <= 0)
        m_measurementsDone = true;
    else
        m_recordsTotal = m_measurements.getCount();

    // One row per user iterator: its item types, with 0 for no second type, and the flag that
    // tells the write functions it is used up. The orientations have no flag, since they are
    // walked by m_setupPosition against m_orientationCount.
    struct
    {
        FSUserIteratorC* it;
        std::uint8_t types[2];
        bool* done;
    } const users[] = {
        {&m_codes, {FS_ITEM_THEMATIC_CODING, 0}, &m_freeCodesDone},
        {&m_corrections, {FS_ITEM_CORRECTIONS, 0}, &m_correctionsDone},
        {&m_stations, {FS_ITEM_STATION, 0}, &m_stationsDone},
        {&m_orientations, {FS_ITEM_ORIENTATION_RESULT, 0}, nullptr},
        {&m_traversePoints, {FS_ITEM_TRAVERSE_TARGET_POINT, 0}, &m_traversePointsDone},
        {&m_targets, {FS_ITEM_ORIENTATION_TARGET, FS_ITEM_HIDDEN_POINT_TARGET}, &m_targetsDone},
    };
    for (const auto& user : users)
    {
        user.it->setJobName(m_jobName);
        for (std::uint8_t type : user.types)
            if (type != 0)
                user.it->addItemType(type);
        user.it->setWrapAround(false);
        // A walk that cannot start is treated like an empty one: its part of the document is left
        // out and the export goes on.
        const bool started = user.it->start(false) && user.it->getCount() > 0;
        if (!started && user.done != nullptr)
            *user.done = true;
    }
    m_orientationCount = m_orientations.getCount() > 0 ? m_orientations.getCount() : 0;
    if (m_targets.getCount() > 0)
        m_recordsTotal += m_targets.getCount();
}

// Counts with an iterator of its own, so no member iterator moves. A failed start and a negative
// count both give 0.
int XMLExportC::countOfType(std::uint8_t type)
{
    FSUserIteratorC it;
    it.setJobName(m_jobName);
    it.addItemType(type);
    if (!it.start(false))
        return 0;
    const int count = it.getCount();
    return count > 0 ? count : 0;
}

bool XMLExportC::refOfType(std::uint8_t type, bool last, FSRecordRefT& ref)
{
    // Emptied first, so the caller holds no old reference when the answer is false.
    ref = FSRecordRefT::empty();
    FSUserIteratorC it;
    it.setJobName(m_jobName);
    it.addItemType(type);
    // The flag passed to start() chooses the end of the list: false stands at the first record of
    // the type, true at the last.
    if (!it.start(last) || it.getCount() <= 0)
        return false;
    it.getCurrentRef(ref);
    return ref.isValid();
}

// The roles in stored order. Records that cannot be loaded are missing from the list, and a job
// without traverse points gives an empty one.
std::vector<std::int16_t> XMLExportC::storedTraverseRoles()
{
    std::vector<std::int16_t> roles;
    FSUserIteratorC points;
    points.setJobName(m_jobName);
    points.addItemType(FS_ITEM_TRAVERSE_TARGET_POINT);
    points.setWrapAround(false);
    if (!points.start(false) || points.getCount() <= 0)
        return roles;
    do
    {
        FSRecordRefT ref;
        points.getCurrentRef(ref);
        FSTraTargetPointC point;
        if (point.load(ref))
            roles.push_back(point.getRole());
    } while (!points.isLast() && points.next());
    return roles;
}

// Moves to the next record, or sets the flag when there is none. As most callers take the current
// reference first, the flag means that no record is left to fetch, while the one in hand still has
// to be written.
bool XMLExportC::advance(FSItemIteratorC& it, bool& done)
{
    if (it.getCount() <= 0 || it.isLast() || !it.next())
    {
        done = true;
        return false;
    }
    return true;
}

// The start backsight of a compass or transit traverse whose points have
// none is the orientation target before the first traverse station. It is
// written into the document only: an export never changes its job.
void XMLExportC::prepareTraverse()
{
    FSRecordRefT resultRef;
    FSTraCalcResultC result;
    // Without a traverse result there is nothing to prepare, and the document gets no added start
    // backsight.
    if (!refOfType(FS_ITEM_TRAVERSE_RESULT, false, resultRef) || !result.load(resultRef))
        return;
    FSRecordRefT parametersRef;
    FSTraAdjParametersC parameters;
    // The last stored parameters are taken. Methods 0 and 1 are the ones writeTraverseFeature()
    // names compass and transit.
    if (refOfType(FS_ITEM_TRAVERSE_ADJUSTMENT_PARAMETERS, true, parametersRef) && parameters.load(parametersRef) &&
        (parameters.getAdjustmentMethod() == 0 || parameters.getAdjustmentMethod() == 1))
    {
        bool hasStartBacksight = false;
        for (const std::int16_t role : storedTraverseRoles())
            hasStartBacksight = hasStartBacksight || role == FSTraTargetPointC::ROLE_START_BACKSIGHT;
        FSRecordRefT stationInfoRef;
        FSFieldbookItemC stationInfo(FS_ITEM_TRAVERSE_STATION);
        FSRecordRefT targetRef;
        FSOrientationTargetPointC target;
        if (!hasStartBacksight && refOfType(FS_ITEM_TRAVERSE_STATION, false, stationInfoRef))
        {
            stationInfo.setRecordRef(stationInfoRef.key, stationInfoRef.type);
            // The search goes backwards from the first traverse station to the nearest orientation
            // target.
            if (stationInfo.findPrecedingRecord(FS_ITEM_ORIENTATION_TARGET, targetRef, true) &&
                target.load(targetRef))
            {
                // Kept in memory beside the iterator. writeTraversePoint() and
                // writeTraverseControlPoints() give it out after the stored points, with
                // m_startBacksightDone marking it as written.
                m_startBacksight = std::make_unique<FSTraTargetPointC>(
                    target.getPointId(), target.getEasting(), target.getNorthing(), target.getHeight(), 0,
                    static_cast<std::int16_t>(FSTraTargetPointC::ROLE_START_BACKSIGHT));
                m_startBacksight->setText(target.getCode());
                m_startBacksight->setTimeStamp(target.getTimeStamp());
            }
        }
    }
    // Done for any job with a traverse result, whatever its adjustment method.
    m_firstTraverseBacksight = findFirstTraverseMeasurementIsBacksight();
}

// Looks for the first measurement whose preceding orientation belongs to a traverse and tells
// whether its purpose is 1, a backsight. If none does, the last measurement decides. A record that
// cannot be loaded, or has no orientation before it, ends the search with false.
bool XMLExportC::findFirstTraverseMeasurementIsBacksight()
{
    FSMeasurementIteratorC all;
    all.setWrapAround(false);
    if (!all.open(m_jobName) || all.getCount() <= 0)
        return false;
    while (true)
    {
        FSRecordRefT ref;
        all.getCurrentRef(ref);
        FSMeasurementC measurement;
        FSRecordRefT orientationRef;
        FSOrientationResultC orientation;
        if (!measurement.load(ref) ||
            !measurement.findPrecedingRecord(FS_ITEM_ORIENTATION_RESULT, orientationRef, true) ||
            !orientation.load(orientationRef))
            return false;
        if (orientation.getAppId() == APP_TRAVERSE || all.isLast())
            return measurement.getPurpose() == 1;
        if (!all.next())
            return false;
    }
}

// ---- steps -----------------------------------------------------------------------

short XMLExportC::buildStep(char* text, std::size_t size, std::int32_t& state)
{
    // The buffer must already hold zero-ended text, even if empty: emit() adds behind what is
    // there.
    if (text == nullptr || size == 0)
        return STEP_MORE;
    // New text is made only when the old is used up. A small buffer may therefore need several
    // calls for the text of one state, although the state has already moved on.
    if (m_pendingAt >= m_pending.size())
    {
        m_pending.clear();
        m_pendingAt = 0;
        m_out.clear();
        if (state != STATE_END)
            produce(state);
        // A separate test and not an else, because produce() may just have reached the end; the
        // open elements are then closed in the same call.
        if (state == STATE_END)
            closeAll();
        // The swap hands over the text without copying and leaves m_out empty for the next state.
        m_pending.swap(m_out);
    }
    emit(text, size);
    m_state = state;
    // The end state alone is not enough, as closing lines may still wait for room. A call after
    // the end finds no open element, adds no text and answers STEP_DONE again.
    return state == STATE_END && m_pendingAt >= m_pending.size() ? STEP_DONE : STEP_MORE;
}

short XMLExportC::buildOutputStep(char* buffer, std::size_t size)
{
    // The buffer needs room for the mark and at least a closing zero.
    if (buffer == nullptr || size <= LANDXML_MARK_LENGTH)
        return STEP_LOAD_FAILED;
    buffer[0] = '\0';
    std::size_t mark = 0;
    if (m_state == 0)
    {
        // The copy includes the array's zero, so the text behind the mark starts out empty as
        // emit() expects. State 0 is left in the first call that gets here, so the mark is written
        // once.
        std::memcpy(buffer, LANDXML_BYTE_ORDER_MARK, LANDXML_MARK_LENGTH + 1);
        mark = LANDXML_MARK_LENGTH;
    }
    const short result = buildStep(buffer + mark, size - mark, m_state);
    // The answer can be ignored: emit() measured the text by its UTF-8 length, so the converted
    // text and its zero fit.
    latin1ToUtf8(buffer + mark, size - mark);
    return result;
}

// Hands out whole lines of the built text as long as they fit the buffer
// once in UTF-8; a line longer than the whole buffer is cut.
void XMLExportC::emit(char* text, std::size_t size)
{
    std::size_t used = std::strlen(text);
    if (used + 1 >= size)
        return;
    // Room is counted in UTF-8 bytes although Latin-1 is copied. With room for 9, a line of 8
    // characters of which 2 lie from 0x80 on needs 10 and does not fit.
    std::size_t room = size - 1 - used;
    std::size_t end = m_pendingAt;
    bool any = false;
    while (end < m_pending.size())
    {
        std::size_t lineEnd = m_pending.find('\n', end);
        lineEnd = lineEnd == std::string::npos ? m_pending.size() : lineEnd + 1;
        const std::size_t need = utf8Length(m_pending.data() + end, lineEnd - end);
        if (need > room)
        {
            // If whole lines were already taken, the one that does not fit waits for the next
            // call; only a line that comes first is cut.
            if (!any)
            {
                // Not even one line fits: as much of it as does.
                std::size_t cut = end;
                std::size_t grown = 0;
                while (cut < lineEnd)
                {
                    // A character that becomes two bytes is counted as a whole, so a cut cannot
                    // leave half of it in this buffer.
                    const std::size_t one = static_cast<unsigned char>(m_pending[cut]) >= 0x80 ? 2 : 1;
                    if (grown + one > room)
                        break;
                    grown += one;
                    ++cut;
                }
                end = cut;
            }
            break;
        }
        room -= need;
        end = lineEnd;
        any = true;
    }
    std::memcpy(text + used, m_pending.data() + m_pendingAt, end - m_pendingAt);
    text[used + end - m_pendingAt] = '\0';
    // Only the position moves; the text itself is dropped by buildStep() once all of it is handed
    // out.
    m_pendingAt = end;
}

// Runs one state and sets the following one; the numbers are not in running order.
// STEP_LOAD_FAILED is treated like STEP_DONE throughout, so a record that stops a section does not
// stop the document.
void XMLExportC::produce(std::int32_t& state)
{
    short result = STEP_MORE;
    switch (state)
    {
    case 0:
        writeLandXmlStart();
        state = 1;
        break;
    case 1:
        writeUnits();
        state = 2;
        break;
    case 2:
        writeApplication();
        writeElement("CgPoints", ELEMENT_OPEN);
        // Both maps are filled while the points are written and read again when setups and
        // observations refer to those points.
        m_pointIds.clear();
        m_pointNames.clear();
        // One entry per point: no rehashing on the way through a large job.
        m_pointIds.reserve(static_cast<std::size_t>(m_recordsTotal) + 16);
        state = 3;
        break;
    case 3:
        result = writeCgPoint();
        // Cleared after the first call even if it wrote nothing; writeMeasuredPoint() uses it to
        // avoid leaving an empty first group.
        m_firstPoint = false;
        if (result == STEP_DONE || result == STEP_LOAD_FAILED)
        {
            if (!m_coordinateExport)
            {
                // The traverse points were used up as points just now. They are walked again as
                // control points in state 17, so the iterator restarts and the added backsight
                // counts as unwritten.
                m_traversePointsDone = !m_traversePoints.start(false) || m_traversePoints.getCount() <= 0;
                m_startBacksightDone = false;
            }
            closeElement("CgPoints");
            // A coordinate export is complete here; buildStep() then closes the LandXML element in
            // the same call.
            state = m_coordinateExport ? STATE_END : 7;
        }
        break;
    case 7:
        result = writeFreeCodes();
        if (result == STEP_DONE || result == STEP_LOAD_FAILED)
            state = 4;
        break;
    case 4:
        writeSurveyHeader();
        writeElement("Corrections", ELEMENT_OPEN);
        state = 8;
        break;
    case 8:
        result = writeCorrections();
        if (result == STEP_DONE || result == STEP_LOAD_FAILED)
        {
            closeElement("Corrections");
            closeElement("InstrumentDetails");
            closeElement("Equipment");
            state = 9;
        }
        break;
    case 9:
        // Without orientations there are no setups, and the traverse part is passed over as well.
        // The Survey element still open is closed by closeAll().
        if (m_orientationCount <= 0)
        {
            state = STATE_END;
            break;
        }
        // The measurements are walked from the start for each setup, once for the orientation pass
        // and once more for the rest, as each walk picks only those that belong to the current
        // setup.
        m_measurementsDone = !m_measurements.open(m_jobName) || m_measurements.getCount() <= 0;
        m_setupOpen = false;
        // An answer of STEP_SETUP_PASSED fits neither branch below and leaves the state at 9, so
        // the next call tries the setup that writeInstrumentSetup() has moved to.
        result = writeInstrumentSetup();
        if (result == STEP_MORE)
        {
            state = 13;
        }
        else if (result == STEP_DONE || result == STEP_LOAD_FAILED)
        {
            if (m_setupOpen)
                closeElement("InstrumentSetup");
            m_setupOpen = false;
            state = 15;
        }
        break;
    case 13:
        result = writeObservations(true);
        if (result == STEP_DONE || result == STEP_LOAD_FAILED)
        {
            // Reopened because the orientation pass has used up the iterator and set the flag.
            m_measurementsDone = !m_measurements.open(m_jobName) || m_measurements.getCount() <= 0;
            state = 14;
        }
        break;
    case 14:
        result = writeObservations(false);
        if (result == STEP_DONE || result == STEP_LOAD_FAILED)
        {
            if (m_setupOpen)
                closeElement("InstrumentSetup");
            m_setupOpen = false;
            // The position is compared with the count taken at the start. Position and iterator
            // move together, here and where a setup is passed over.
            if (m_setupPosition < m_orientationCount - 1)
            {
                ++m_setupPosition;
                m_orientations.next();
                state = 9;
            }
            else
            {
                state = 15;
            }
        }
        break;
    case 15:
        writeTraverseFeature();
        state = 16;
        break;
    case 16:
        writeTraverseStations();
        state = 17;
        break;
    case 17:
        result = writeTraverseControlPoints();
        // After a failed load the list of control points may still be open; closeAll() closes it
        // with the rest.
        if (result == STEP_DONE || result == STEP_LOAD_FAILED)
            state = STATE_END;
        break;
    default:
        state = STATE_END;
        break;
    }
}

// ---- element building ------------------------------------------------------------

void XMLExportC::attr(const char* name, const char* value)
{
    // Attributes gather here until the next writeElement() takes them. m_attrCount tells how many
    // are in use, not the vector's size, so the entries and their strings serve again without new
    // allocations.
    if (m_attrCount == m_attrs.size())
        m_attrs.emplace_back();
    AttrT& a = m_attrs[m_attrCount++];
    a.name = name;
    a.value.clear();
    escapeXmlValue(value, a.value);
}

void XMLExportC::attrIfSet(const char* name, const char* value)
{
    if (value != nullptr && value[0] != '\0')
        attr(name, value);
}

void XMLExportC::attrStamp(const TimeStampT& stamp)
{
    if (stamp.isValid())
        attr("timeStamp", formatStamp(stamp));
}

// Writes the gathered attributes and clears them, so they must be set directly before their
// element. The content goes in unescaped, which suits the coordinate texts passed to it here.
void XMLExportC::writeElement(const char* name, ElementKindT kind, const char* content)
{
    m_out += '<';
    m_out += name;
    for (std::size_t i = 0; i < m_attrCount; ++i)
    {
        m_out += ' ';
        m_out += m_attrs[i].name;
        m_out += "=\"";
        m_out += m_attrs[i].value;
        m_out += '"';
    }
    m_attrCount = 0;
    switch (kind)
    {
    case ELEMENT_OPEN:
        m_out += ">\n";
        // Remembered so that closeAll() can end the document from whatever state it is in.
        m_tags.emplace_back(name);
        break;
    case ELEMENT_EMPTY:
        m_out += "/>\n";
        break;
    case ELEMENT_CONTENT:
        m_out += '>';
        m_out += content != nullptr ? content : "";
        m_out += "</";
        m_out += name;
        m_out += ">\n";
        break;
    }
}

// Takes the last tag off the list without comparing it to the name; elements must be closed in the
// reverse order of their opening.
void XMLExportC::closeElement(const char* name)
{
    m_out += "</";
    m_out += name;
    m_out += ">\n";
    if (!m_tags.empty())
        m_tags.pop_back();
}

void XMLExportC::closeAll()
{
    while (!m_tags.empty())
    {
        // A copy, because closeElement() removes the entry while it still needs the name.
        const std::string name = m_tags.back();
        closeElement(name.c_str());
    }
}

// Writes an element at once and with it any gathered attributes. It must not be called between the
// attributes of another element and that element.
void XMLExportC::property(const char* label, const char* value)
{
    attr("label", label);
    attr("value", value);
    writeElement("Property", ELEMENT_EMPTY);
}

// The code, its description (also when empty) and the attribute values
// that are set, "Attribute 1" to "Attribute 8".
void XMLExportC::codeProperties(const FSCodingValueC& coding)
{
    property("code", coding.getCode());
    property("codeDesc", coding.getDescription());
    for (int i = 0; i < FSCodingValueC::ATTRIBUTES; ++i)
    {
        const char* value = coding.getAttributeValue(i);
        if (value == nullptr || value[0] == '\0')
            continue;
        char label[24];
        std::snprintf(label, sizeof label, "%s%d", "Attribute ", i + 1);
        property(label, value);
    }
}

// The Feature stays open for its properties, and the caller closes it.
void XMLExportC::openFeature(const char* code)
{
    attr("code", code);
    writeElement("Feature", ELEMENT_OPEN);
}

// ---- numbers ---------------------------------------------------------------------

std::string XMLExportC::number(double value, const char* format)
{
    std::string out;
    // These two formats give the same characters and take the quick way. Others, such as "%0.6f",
    // go through snprintf, and each must take exactly one double.
    if (std::strcmp(format, "%.6f") == 0 || std::strcmp(format, "%.06f") == 0)
    {
        appendFixed6(out, value);
        return out;
    }
    char text[400];
    std::snprintf(text, sizeof text, format, value);
    out = text;
    return out;
}

double XMLExportC::toDisplay(double value, int kind, unsigned short id)
{
    double out = value;
    // A failed conversion gives the value back as it was stored; it is set again because the call
    // may have changed the output. The kind names only the sort of unit, so which unit results
    // depends on the device settings made by writeUnits().
    if (devConvertSystemToMmi(id, value, static_cast<SPL_UNIT>(kind), out, false) != 0)
        out = value;
    return out;
}

std::string XMLExportC::converted(double value, int kind, unsigned short id, const char* format) const
{
    return number(toDisplay(value, kind, id), format);
}

std::string XMLExportC::length(double value, const char* format) const
{
    return converted(value, SPL_UNIT_DISTANCE, 0, format);
}

std::string XMLExportC::angle(double value, bool vertical, const char* format) const
{
    // The id matters here: it makes the conversion follow the Hz direction or the vertical-angle
    // display.
    return converted(value, SPL_UNIT_ANGLE, vertical ? VALUE_ID_V : VALUE_ID_HZ, format);
}

// Northing, easting and, only if set, the height, parted by blanks. Converted values of 100 and
// 200 without a height give "100.000000 200.000000". The caller must have checked that northing
// and easting are set.
std::string XMLExportC::position(double northing, double easting, double height) const
{
    std::string text;
    appendFixed6(text, toDisplay(northing, SPL_UNIT_DISTANCE, 0));
    text += ' ';
    appendFixed6(text, toDisplay(easting, SPL_UNIT_DISTANCE, 0));
    if (isSet(height))
    {
        text += ' ';
        appendFixed6(text, toDisplay(height, SPL_UNIT_DISTANCE, 0));
    }
    return text;
}

// ---- header ----------------------------------------------------------------------

void XMLExportC::writeLandXmlStart()
{
    // The text is declared as UTF-8 although it is built in Latin-1; buildOutputStep() converts it
    // as it leaves.
    m_out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    TimeStampT now;
    makeCurrentTimeStamp(now);
    char date[40] = {};
    char time[40] = {};
    // Without a valid clock the date and time attributes are still written, as empty texts.
    if (now.isValid())
    {
        const TimeStampFieldsT f = now.getFields();
        std::snprintf(date, sizeof date, "%.4d-%.2d-%.2d", f.year, f.month, f.day);
        std::snprintf(time, sizeof time, "%.2d:%.2d:%.2d", f.hour, f.minute, f.second);
    }
    attr("xmlns", NAMESPACE);
    attr("xmlns:xsi", SCHEMA_INSTANCE);
    // The attribute pairs the namespace with the place of its schema, parted by a blank.
    attr("xsi:schemaLocation", std::string(NAMESPACE) + " " + NAMESPACE + "/LandXML-1.1.xsd");
    attr("version", "1.1");
    attr("date", date);
    attr("time", time);
    attr("readOnly", "false");
    attr("language", "English");
    writeElement("LandXML", ELEMENT_OPEN);
}

// Saves the device's units, replaces those the document does not offer, and sets the result on the
// device. It has to come before the first converted number, so that the numbers agree with the
// units stated here.
void XMLExportC::writeUnits()
{
    const unsigned short ids[4] = {STATUS_ANGLE_UNIT, STATUS_DISTANCE_UNIT, STATUS_TEMPERATURE_UNIT,
                                   STATUS_PRESSURE_UNIT};
    for (int i = 0; i < 4; ++i)
        devGetStatus(ids[i], m_savedUnits[i]);
    // From here on the destructor puts the four units back.
    m_unitsSaved = true;
    short angleUnit = m_savedUnits[0];
    short distance = m_savedUnits[1];
    short temperature = m_savedUnits[2];
    short pressure = m_savedUnits[3];
    const bool imperial = distance != DISTANCE_METRE;
    // With distance unit 7, feet and inches, the distance becomes 2, the temperature 1 and the
    // pressure 4: the Imperial element then states foot, fahrenheit and inchHG, whatever
    // temperature and pressure units were set.
    if (imperial)
    {
        if (distance == DISTANCE_FEET_INCH)
            distance = DISTANCE_FOOT;
        temperature = TEMPERATURE_FAHRENHEIT;
        pressure = PRESSURE_INHG;
    }
    else
    {
        temperature = TEMPERATURE_CELSIUS;
        // Of the pressure units only inches of mercury are replaced in a metric file; the others
        // stay as set.
        if (pressure == PRESSURE_INHG)
            pressure = PRESSURE_HPA;
    }
    // Mil is given out as decimal degrees. Since the device is set to the same unit below, the
    // angles follow.
    if (angleUnit == ANGLE_MIL)
        angleUnit = ANGLE_DECIMAL_DEGREES;
    devSetStatus(STATUS_ANGLE_UNIT, angleUnit);
    devSetStatus(STATUS_DISTANCE_UNIT, distance);
    devSetStatus(STATUS_TEMPERATURE_UNIT, temperature);
    devSetStatus(STATUS_PRESSURE_UNIT, pressure);

    writeElement("Units", ELEMENT_OPEN);
    switch (distance)
    {
    case DISTANCE_METRE:
        attr("linearUnit", "meter");
        attr("areaUnit", "squareMeter");
        attr("volumeUnit", "cubicMeter");
        break;
    case DISTANCE_US_FOOT:
        attr("linearUnit", "USSurveyFoot");
        attr("areaUnit", "squareFoot");
        attr("volumeUnit", "cubicFeet");
        break;
    case DISTANCE_FOOT:
        attr("linearUnit", "foot");
        attr("areaUnit", "squareFoot");
        attr("volumeUnit", "cubicFeet");
        break;
    default:
        break;
    }
    attr("angularUnit", angleUnit == ANGLE_GON ? "grads" : angleUnit == ANGLE_DMS ? "decimal dd.mm.ss"
                                                                                  : "decimal degrees");
    attr("temperatureUnit", temperature == TEMPERATURE_FAHRENHEIT ? "fahrenheit" : "celsius");
    attr("pressureUnit", pressure == PRESSURE_MMHG   ? "mmHG"
                         : pressure == PRESSURE_MBAR ? "milliBars"
                         : pressure == PRESSURE_INHG ? "inchHG"
                                                     : "HPA");
    writeElement(imperial ? "Imperial" : "Metric", ELEMENT_EMPTY);
    closeElement("Units");
}

void XMLExportC::writeApplication()
{
    FwVersionT version;
    char versionText[32] = {};
    // Main 3 and sub 5 give "3.05". If the version cannot be read, the attribute stays empty.
    if (devGetFwVersion(version) == 0)
        std::snprintf(versionText, sizeof versionText, "%d.%.2d", version.main, version.sub);
    attr("name", "LandXML Export");
    attr("manufacturer", MAKER);
    attr("version", versionText);
    attr("manufacturerURL", "");
    writeElement("Application", ELEMENT_OPEN);
    TimeStampT now;
    makeCurrentTimeStamp(now);
    attr("createdBy", "Varda-Tessmark");
    attr("company", MAKER);
    attr("companyURL", "");
    attrStamp(now);
    writeElement("Author", ELEMENT_EMPTY);
    closeElement("Application");
}

// ---- points ----------------------------------------------------------------------

std::string XMLExportC::registerPointName(const char* id, std::int32_t key, bool& repeated)
{
    // The first record with an id keeps the plain name, and later ones get their key added. If
    // "P1" comes with key 12 and again with key 40, the names are "P1" and "P1@40". The entry of
    // the first is not replaced.
    const auto [entry, added] = m_pointIds.try_emplace(id, PointNameT{key});
    repeated = !added;
    if (!repeated)
        return id;
    return std::string(id) + "@" + keyText(key);
}

// Only names that are not the plain id are noted by key: every other
// reference is the id.
void XMLExportC::notePointName(std::int32_t key, const char* id, const std::string& name)
{
    if (name != id)
        m_pointNames.emplace(key, name);
}

std::string XMLExportC::pointReference(std::int32_t key, const char* id) const
{
    // A key that was never noted, because its point kept the plain id or was not written, gives
    // the id itself.
    const auto name = m_pointNames.find(key);
    return name != m_pointNames.end() ? name->second : std::string(id);
}

bool XMLExportC::isExportedStation(const FSStationC& station)
{
    // Used for the points and again for the setups, so both leave out the same stations. Stations
    // of the height transfer program count only if observations belong to them.
    if (station.getAppSubId() == SUB_ID_SETUP)
        return false;
    if (station.getAppId() != APP_HEIGHT_TRANSFER_ONLY)
        return true;
    return stationHasObservations(m_jobName, station.getRecordRef()) != 0;
}

short XMLExportC::writeCgPoint()
{
    // The order matters for names: traverse points, stations, targets, then measurements. An id
    // found in several of them stays plain for the first.
    if (m_coordinateExport)
        return writeFixedPoint();
    if (!m_traversePointsDone || (m_startBacksight && !m_startBacksightDone))
        return writeTraversePoint();
    if (!m_stationsDone)
        return writeStation();
    if (!m_targetsDone)
        return writeTarget();
    if (!m_measurementsDone)
        return writeMeasuredPoint();
    return STEP_DONE;
}

short XMLExportC::writeFixedPoint()
{
    if (m_fixedPointsDone)
        return STEP_DONE;
    FSRecordRefT ref;
    m_fixedPoints.getCurrentRef(ref);
    // Both record types are read through the common base class, each into its own member object.
    FSFixedPointC* point = nullptr;
    if (ref.type == FS_ITEM_FIXED_POINT)
        point = &m_fixedPoint;
    else if (ref.type == FS_ITEM_UGT_FIXED_POINT)
        point = &m_ugtFixedPoint;
    // A record of another type, or one that cannot be loaded, ends the point section.
    if (point == nullptr || !point->load(ref))
        return STEP_LOAD_FAILED;
    ++m_recordsDone;
    const double northing = point->getNorthing();
    const double easting = point->getEasting();
    const double height = point->getHeight();
    // A point with a height alone is written at 0 and 0. A converted height of 512.3 gives
    // "0.000000 0.000000 512.300000". With only one of northing and easting set the point is left
    // out.
    const bool heightOnly = !isSet(northing) && !isSet(easting) && isSet(height);
    if (hasPosition(northing, easting) || heightOnly)
    {
        bool repeated = false;
        const std::string name = registerPointName(point->getPointId(), ref.key, repeated);
        notePointName(ref.key, point->getPointId(), name);
        attr("name", name);
        // The name may carry the key, while oID keeps the id as stored in the job.
        attr("oID", point->getPointId());
        attrIfSet("desc", point->getCode());
        attr("role", "control point");
        const std::string content =
            heightOnly ? number(0.0, "%.6f") + " " + number(0.0, "%.6f") + " " + length(height)
                       : position(northing, easting, height);
        writeElement("CgPoint", ELEMENT_CONTENT, content.c_str());
    }
    advance(m_fixedPoints, m_fixedPointsDone);
    return STEP_MORE;
}

short XMLExportC::writeTraversePoint()
{
    FSTraTargetPointC stored;
    const FSTraTargetPointC* point = &stored;
    FSRecordRefT ref;
    // The stored points come first. The added start backsight follows and has no record, so its
    // reference stays as constructed.
    if (!m_traversePointsDone)
    {
        m_traversePoints.getCurrentRef(ref);
        if (!stored.load(ref))
            return STEP_LOAD_FAILED;
        advance(m_traversePoints, m_traversePointsDone);
    }
    else
    {
        point = m_startBacksight.get();
        m_startBacksightDone = true;
    }
    ++m_recordsDone;
    bool repeated = false;
    const std::string name = registerPointName(point->getPointId(), ref.key, repeated);
    // A repeated traverse point is left out and not renamed, unlike stations, targets and
    // measurements. The same point often takes more than one role.
    if (repeated || !hasPosition(point->getNorthing(), point->getEasting()))
        return STEP_MORE;
    notePointName(ref.key, point->getPointId(), name);
    attr("name", name);
    attr("oID", point->getPointId());
    attrIfSet("desc", point->getText());
    attr("role", "control point");
    attrStamp(point->getTimeStamp());
    writeElement("CgPoint", ELEMENT_CONTENT,
                 position(point->getNorthing(), point->getEasting(), point->getHeight()).c_str());
    return STEP_MORE;
}

short XMLExportC::writeStation()
{
    FSRecordRefT ref;
    m_stations.getCurrentRef(ref);
    FSStationC station;
    if (!station.load(ref))
        return STEP_LOAD_FAILED;
    // Moved on before the tests, so a station that is left out does not come up again in the next
    // call.
    advance(m_stations, m_stationsDone);
    if (!isExportedStation(station) || !hasPosition(station.getNorthing(), station.getEasting()))
        return STEP_MORE;
    bool repeated = false;
    const std::string name = registerPointName(station.getPointId(), ref.key, repeated);
    notePointName(ref.key, station.getPointId(), name);
    attr("name", name);
    attr("oID", station.getPointId());
    attrStamp(station.getTimeStamp());
    writeElement("CgPoint", ELEMENT_CONTENT,
                 position(station.getNorthing(), station.getEasting(), station.getHeight()).c_str());
    return STEP_MORE;
}

short XMLExportC::writeTarget()
{
    FSRecordRefT ref;
    m_targets.getCurrentRef(ref);
    // The reference in hand is a copy and stays good after the iterator moves. Unlike a station, a
    // target that cannot be loaded is passed over and the section goes on.
    advance(m_targets, m_targetsDone);
    ++m_recordsDone;
    std::string id;
    std::string code;
    double northing = INVALID_DOUBLE;
    double easting = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    TimeStampT stamp;
    if (ref.type == FS_ITEM_ORIENTATION_TARGET)
    {
        FSOrientationTargetPointC target;
        // Only targets of an orientation are points of their own; those of the height transfer
        // program are left out.
        if (!target.load(ref) || target.getAppSubId() != SUB_ID_ORIENTATION ||
            target.getAppId() == APP_HEIGHT_TRANSFER_ONLY)
            return STEP_MORE;
        id = target.getPointId();
        code = target.getCode();
        northing = target.getNorthing();
        easting = target.getEasting();
        height = target.getHeight();
        stamp = target.getTimeStamp();
    }
    else if (ref.type == FS_ITEM_HIDDEN_POINT_TARGET)
    {
        FSHipTargetC target;
        if (!target.load(ref))
            return STEP_MORE;
        id = target.getPointId();
        code = target.getCode();
        northing = target.getNorthing();
        easting = target.getEasting();
        height = target.getHeight();
        stamp = target.getTimeStamp();
    }
    else
    {
        return STEP_MORE;
    }
    if (!hasPosition(northing, easting))
        return STEP_MORE;
    bool repeated = false;
    const std::string name = registerPointName(id.c_str(), ref.key, repeated);
    notePointName(ref.key, id.c_str(), name);
    attr("name", name);
    attr("oID", id);
    attrIfSet("desc", code.c_str());
    attr("role", "control point");
    attrStamp(stamp);
    writeElement("CgPoint", ELEMENT_CONTENT, position(northing, easting, height).c_str());
    return STEP_MORE;
}

short XMLExportC::writeMeasuredPoint()
{
    FSRecordRefT ref;
    m_measurements.getCurrentRef(ref);
    advance(m_measurements, m_measurementsDone);
    ++m_recordsDone;
    FSMeasurementC measurement;
    // Nothing is remembered for a measurement left out here: m_previousCoded still speaks of the
    // last point written.
    if (!measurement.load(ref) || measurement.getAppId() == APP_HEIGHT_TRANSFER_ONLY ||
        measurement.getAppSubId() == SUB_ID_SETUP)
        return STEP_MORE;

    FSRecordRefT codingRef;
    measurement.getLinkedRef(codingRef);
    FSThematicCodingValueC coding;
    const bool coded = codingRef.isValid() && coding.load(codingRef) && coding.getCode()[0] != '\0';
    // A coded point stands in a CgPoints group of its own, together with its Feature. With A
    // plain, B coded and C plain, B closes the group of A and opens another, and C does the same
    // because m_previousCoded is set.
    if (m_previousCoded || (coded && !m_firstPoint))
    {
        closeElement("CgPoints");
        writeElement("CgPoints", ELEMENT_OPEN);
    }
    m_previousCoded = coded;

    bool repeated = false;
    const std::string name = registerPointName(measurement.getPointId(), ref.key, repeated);
    notePointName(ref.key, measurement.getPointId(), name);
    attr("name", name);
    attr("oID", measurement.getPointId());
    if (coded)
    {
        attr("code", coding.getCode());
        attrIfSet("desc", coding.getDescription());
    }
    attr("role", "measured");
    attrStamp(measurement.getTimeStamp());
    const double northing = measurement.getNorthing();
    const double easting = measurement.getEasting();
    // A measured point without coordinates is still written, as an empty element, so that its
    // observation has a point to refer to.
    if (hasPosition(northing, easting))
        writeElement("CgPoint", ELEMENT_CONTENT, position(northing, easting, measurement.getHeight()).c_str());
    else
        writeElement("CgPoint", ELEMENT_EMPTY);

    // The Feature follows the CgPoint as its neighbour, not inside it; the group of its own is
    // what ties the two together.
    if (coded)
    {
        openFeature("pointCode");
        codeProperties(coding);
        closeElement("Feature");
    }
    return STEP_MORE;
}

// ---- survey ----------------------------------------------------------------------

short XMLExportC::writeFreeCodes()
{
    if (m_freeCodesDone)
        return STEP_DONE;
    FSRecordRefT ref;
    m_codes.getCurrentRef(ref);
    FSThematicCodingValueC code;
    if (!code.load(ref))
        return STEP_LOAD_FAILED;
    // Only codes without a point id are free codes. The others are passed over here, as this walk
    // covers all thematic codes.
    if (code.getPointId()[0] == '\0')
    {
        // The Survey is opened with the first free code, so a job without any gets no empty
        // Survey.
        if (!m_freeCodeSurveyOpen)
        {
            writeElement("Survey", ELEMENT_OPEN);
            attr("name", "free codes");
            writeElement("SurveyHeader", ELEMENT_EMPTY);
            m_freeCodeSurveyOpen = true;
        }
        openFeature("freeCode");
        if (code.getTimeStamp().isValid())
            property("timeStamp", formatStamp(code.getTimeStamp()));
        codeProperties(code);
        closeElement("Feature");
    }
    // If more records follow, the Survey stays open for the next call.
    if (advance(m_codes, m_freeCodesDone))
        return STEP_MORE;
    if (m_freeCodeSurveyOpen)
        closeElement("Survey");
    return STEP_DONE;
}

void XMLExportC::writeSurveyHeader()
{
    writeElement("Survey", ELEMENT_OPEN);
    attr("name", "");
    writeElement("SurveyHeader", ELEMENT_EMPTY);
    // Equipment and InstrumentDetails stay open for the corrections and are closed in state 8. The
    // Survey stays open to the end of the document.
    writeElement("Equipment", ELEMENT_OPEN);

    const int serial = serialNumber();
    char model[DEV_SYS_TEXT_SIZE] = {};
    devGetSysAscii(TEXT_MODEL, model);
    for (char& c : model)
        if (c == '"')
            c = '\'';
    // writeInstrumentSetup() forms instrumentDetailsID in the same way; both must change together
    // or the setups lose their instrument.
    attr("id", "TPS_" + keyText(serial));
    attr("manufacturer", MAKER);
    attr("model", model[0] != '\0' ? model : DEFAULT_MODEL);
    attr("serialNumber", keyText(serial));
    attr("horizCollimation", angle(devGetSysValueOr(VALUE_HZ_COLLIMATION, 0.0), false));
    attr("vertCollimation", angle(devGetSysValueOr(VALUE_V_COLLIMATION, 0.0), true));
    writeElement("InstrumentDetails", ELEMENT_OPEN);
}

short XMLExportC::writeCorrections()
{
    if (m_correctionsDone)
        return STEP_DONE;
    FSRecordRefT ref;
    m_corrections.getCurrentRef(ref);
    FSCorrectionsC corrections;
    if (!corrections.load(ref))
        return STEP_LOAD_FAILED;
    openFeature("TPSCorrection");
    // The record key is the id that the TPSCorrectionRef of an observation names.
    property("oID", keyText(ref.key));
    property("referenceRadius", length(devGetSysValueOr(VALUE_REFERENCE_RADIUS, INVALID_DOUBLE), "%.06f"));
    property("offsetCentralMeridian", length(corrections.getOffsetCentralMeridian(), "%.06f"));
    property("scaleFactorCentralMeridian", number(corrections.getScaleFactorCentralMeridian()));
    property("dryTemperature", converted(corrections.getDryTemperature(), SPL_UNIT_TEMPERATURE, 0, "%.06f"));
    // The humidity conversion answers no value rather than a number that
    // is not one; the property is then left out.
    double wet = INVALID_DOUBLE;
    // Works on the stored values, and the result is converted to the file's unit only afterwards.
    devConvertDryRel2Wet(corrections.getDryTemperature(), corrections.getRelativeHumidity(), wet);
    if (isSet(wet))
        property("wetTemperature", converted(wet, SPL_UNIT_TEMPERATURE, 0, "%.06f"));
    property("pressure", converted(corrections.getPressure(), SPL_UNIT_PRESSURE, 0, "%.06f"));
    property("refractionCoefficient", number(corrections.getRefractionCoefficient()));
    property("atmosphericPPM", number(corrections.getAtmosphericPpm()));
    property("projectionPPM", number(corrections.getProjectionPpm()));
    property("heightReductionPPM", number(corrections.getHeightReductionPpm()));
    property("individualPPM", number(corrections.getIndividualPpm()));
    closeElement("Feature");
    return advance(m_corrections, m_correctionsDone) ? STEP_MORE : STEP_DONE;
}

// Gives a setup its id. The first setup at station "S 1", say with key 30, is "TPSSetupID_S1"; a
// later one with key 55 becomes "TPSSetupID_S155". Asking again with the same key gives the same
// id, which lets the traverse stations refer to setups written before.
std::string XMLExportC::setupId(const char* stationId, std::int32_t orientationKey, bool traverse, bool enter)
{
    std::string plain = std::string(SETUP_PREFIX) + stationId + (traverse ? "T" : "");
    std::string id;
    const auto found = m_setupIds.find(plain);
    if (found == m_setupIds.end())
    {
        // A caller that only refers to a setup passes false, so that it does not claim the plain
        // id.
        if (enter)
            m_setupIds.emplace(plain, orientationKey);
        id = plain;
    }
    else if (found->second == orientationKey)
    {
        id = plain;
    }
    else
    {
        id = plain + keyText(orientationKey);
    }
    std::string out;
    // Blanks go only after the lookup, so the map holds the station id as stored; makeXmlName()
    // then replaces what a name may not hold.
    for (char c : id)
        if (c != ' ')
            out += c;
    makeXmlName(out);
    return out;
}

short XMLExportC::writeInstrumentSetup()
{
    FSRecordRefT ref;
    m_orientations.getCurrentRef(ref);
    if (!m_orientation.load(ref))
        return STEP_LOAD_FAILED;
    // The station link is not stored: the one found for the previous setup
    // must not stand for this one's.
    m_orientation.setStationRef(FSRecordRefT::empty());
    FSRecordRefT stationRef;
    m_orientation.getStationRef(stationRef);
    FSStationC station;
    // A setup without a readable station ends the setups; the export goes on with the traverse.
    if (!stationRef.isValid() || !station.load(stationRef))
        return STEP_LOAD_FAILED;
    if (!isExportedStation(station))
    {
        // If the setup passed over is the last, STEP_DONE leads on to the traverse; otherwise the
        // next call stays in state 9 with the next orientation.
        if (m_setupPosition >= m_orientationCount - 1)
            return STEP_DONE;
        ++m_setupPosition;
        m_orientations.next();
        return STEP_SETUP_PASSED;
    }
    const bool traverse = m_orientation.getAppId() == APP_TRAVERSE;
    // Kept in a member because the observations of the following states name it as their setupID.
    m_setupId = setupId(station.getPointId(), ref.key, traverse, true);
    const std::string detailsId = "TPS_" + keyText(serialNumber());

    attr("id", m_setupId);
    attr("instrumentDetailsID", detailsId);
    attr("stationName", station.getPointId());
    attr("instrumentHeight", length(station.getInstrumentHeight(), "%0.6f"));
    attr("orientationAzimuth", number(0.0, "%.06f"));
    writeElement("InstrumentSetup", ELEMENT_OPEN);
    // Tells produce() to close the element once the observations are written.
    m_setupOpen = true;
    openFeature("TPSSetup");
    property("type", setupType(m_orientation, m_firstTraverseBacksight));
    closeElement("Feature");

    attr("pntRef", pointReference(stationRef.key, station.getPointId()));
    attr("name", station.getPointId());
    attrStamp(station.getTimeStamp());
    if (hasPosition(station.getNorthing(), station.getEasting()))
        writeElement("InstrumentPoint", ELEMENT_CONTENT,
                     position(station.getNorthing(), station.getEasting(), station.getHeight()).c_str());
    else
        writeElement("InstrumentPoint", ELEMENT_EMPTY);

    const int method = m_orientation.getSetupMethod();
    // Only these two methods orient by a single direction and get a Backsight element.
    if (method == 1 || method == 2)
    {
        FSRecordRefT targetRef;
        FSOrientationTargetPointC target;
        // The nearest orientation target stored before the orientation. If there is none, the
        // Backsight is still written, with an empty name and an empty point.
        const bool loaded = m_orientation.findPrecedingRecord(FS_ITEM_ORIENTATION_TARGET, targetRef, true) &&
                            target.load(targetRef);
        const std::string azimuth = angle(m_orientation.getAzimuth(), false, "%.06f");
        attr("azimuth", azimuth);
        // Only a reflector height the job holds (the attribute is optional).
        const double targetHeight = loaded ? backsightTargetHeight(target) : INVALID_DOUBLE;
        if (isSet(targetHeight))
            attr("targetHeight", length(targetHeight, "%0.6f"));
        // The circle reading stated is the azimuth itself, which fits the orientationAzimuth of 0
        // given above.
        attr("circle", angle(m_orientation.getAzimuth(), false, "%0.6f"));
        attr("setupID", m_setupId);
        writeElement("Backsight", ELEMENT_OPEN);
        const std::string name = loaded ? pointReference(targetRef.key, target.getPointId()) : std::string();
        attr("name", name);
        if (traverse)
            attr("pntRef", name);
        if (loaded && hasPosition(target.getNorthing(), target.getEasting()))
            writeElement("BacksightPoint", ELEMENT_CONTENT,
                         position(target.getNorthing(), target.getEasting(), target.getHeight()).c_str());
        else
            writeElement("BacksightPoint", ELEMENT_EMPTY);
        closeElement("Backsight");
    }
    return STEP_MORE;
}

double XMLExportC::backsightTargetHeight(FSOrientationTargetPointC& target)
{
    // The target record keeps 0 where its program wrote no reflector height
    // (its stored default): a file stating 0 for a backsight taken with a
    // reflector would be wrong.
    if (isSet(target.getSecondHeight()) && target.getSecondHeight() != 0.0)
        return target.getSecondHeight();
    // Else the height the backsight was measured with: the first measurement
    // after the target record, of the same point and of this setup. The
    // programs store it before the orientation record (set orientation) or
    // as the first observation under it (traverse).
    FSRecordRefT ref;
    FSMeasurementC measurement;
    // The false turns the search forwards. A measurement of another point means that the
    // backsight's own height is not known.
    if (!target.findPrecedingRecord(FS_ITEM_MEASUREMENT, ref, false) || !measurement.load(ref) ||
        std::strcmp(measurement.getPointId(), target.getPointId()) != 0)
        return INVALID_DOUBLE;
    const std::int32_t orientationKey = m_orientation.getRecordRef().key;
    FSRecordRefT inForce;
    // With the orientation at key 50, a measurement at 47 counts as taken before it. One at 52
    // counts if 50 is the orientation in force there, and one at 70 under an orientation at 65
    // does not.
    const bool ofSetup =
        ref.key < orientationKey ||
        (measurement.findPrecedingRecord(FS_ITEM_ORIENTATION_RESULT, inForce, true) && inForce.key == orientationKey);
    return ofSetup ? measurement.getTargetHeight() : INVALID_DOUBLE;
}

// Looks at one measurement per call and writes it only if it belongs to the current setup and to
// this pass; the others just move the walk on.
short XMLExportC::writeObservations(bool orientationPass)
{
    const int method = m_orientation.getSetupMethod();
    // A setup method outside 1 to 6 has no orientation pass.
    if (m_measurementsDone || (orientationPass && (method < 1 || method > 6)))
        return STEP_DONE;
    FSRecordRefT ref;
    m_measurements.getCurrentRef(ref);
    FSMeasurementC measurement;
    if (!measurement.load(ref))
        return STEP_LOAD_FAILED;
    FSRecordRefT orientationRef;
    // A measurement belongs to the setup whose orientation is the nearest one stored before it.
    const bool ofSetup = measurement.findPrecedingRecord(FS_ITEM_ORIENTATION_RESULT, orientationRef, true) &&
                         orientationRef.key == m_orientation.getRecordRef().key;
    const std::uint8_t subId = measurement.getAppSubId();
    // The sub id divides the measurements between the two passes, so none is written twice. Setup
    // measurements belong to neither.
    const bool taken = orientationPass ? subId == SUB_ID_ORIENTATION
                                       : subId != SUB_ID_ORIENTATION && subId != SUB_ID_SETUP;
    if (ofSetup && taken)
    {
        writeRawObservation(measurement);
        ++m_recordsDone;
    }
    return advance(m_measurements, m_measurementsDone) ? STEP_MORE : STEP_DONE;
}

void XMLExportC::writeRawObservation(FSMeasurementC& measurement)
{
    // The corrections in force looked up afresh, not the stored link.
    measurement.setCorrectionsRef(FSRecordRefT::empty());
    FSRecordRefT correctionsRef;
    measurement.getCorrectionsRef(correctionsRef);

    attr("setupID", m_setupId);
    attr("purpose", observationPurpose(measurement, m_orientation.getSetupMethod()));
    attr("targetHeight", length(measurement.getTargetHeight(), "%.06f"));
    attr("horizAngle", angle(measurement.getHz(), false));
    attr("zenithAngle", angle(measurement.getV(), true));
    // An observation of angles alone gets no distance attributes.
    const bool distance = measurement.hasDistance() && isSet(measurement.getSlopeDistance());
    const double horizontal = distance ? measurement.getHorizontalDistance() : INVALID_DOUBLE;
    if (isSet(horizontal))
        attr("horizDistance", length(horizontal, "%.06f"));
    if (distance)
    {
        double slope = measurement.getSlopeDistance();
        // The distance is given without the individual ppm, which the correction record states
        // separately as individualPPM.
        measurement.removeIndividualPpm(measurement.getSlopeDistance(), slope);
        attr("slopeDistance", length(slope, "%.06f"));
    }
    // A vertical angle above half a circle was read in the second face: 5.0 rad gives "false", 1.5
    // rad gives "true".
    attr("directFace", measurement.getV() > PI ? "false" : "true");
    attrStamp(measurement.getTimeStamp());
    writeElement("RawObservation", ELEMENT_OPEN);

    const FSRecordRefT& ref = measurement.getRecordRef();
    // The name under which the point was written, including an added key such as "P1@40".
    const std::string name = pointReference(ref.key, measurement.getPointId());
    attr("name", name);
    attr("pntRef", name);
    const double northing = measurement.getNorthing();
    const double easting = measurement.getEasting();
    if (hasPosition(northing, easting))
        writeElement("TargetPoint", ELEMENT_CONTENT, position(northing, easting, measurement.getHeight()).c_str());
    else
        writeElement("TargetPoint", ELEMENT_EMPTY);

    openFeature("observationInfo");
    // Without a correction in force the reference is -1.
    property("TPSCorrectionRef", keyText(correctionsRef.isValid() ? correctionsRef.key : -1));
    property("EDMType", edmTypeName(measurement.getEdmType()));
    property("reflectorName", reflectorName(measurement.getReflectorKind()));
    property("reflectorConstant", number(measurement.getReflectorConstant()));
    closeElement("Feature");
    closeElement("RawObservation");
}

// ---- traverse --------------------------------------------------------------------

void XMLExportC::writeTraverseFeature()
{
    FSRecordRefT configRef;
    FSRecordRefT resultRef;
    FSTraConfigC config;
    FSTraCalcResultC result;
    // Written only for a job with exactly one traverse configuration and one result, both
    // readable; with several it would not be clear which belong together.
    if (countOfType(FS_ITEM_TRAVERSE_CONFIG) != 1 || countOfType(FS_ITEM_TRAVERSE_RESULT) != 1 ||
        !refOfType(FS_ITEM_TRAVERSE_CONFIG, false, configRef) || !config.load(configRef) ||
        !refOfType(FS_ITEM_TRAVERSE_RESULT, false, resultRef) || !result.load(resultRef))
        return;

    // The roles of the traverse points, the start backsight written with
    // them included.
    int startRoles = 0;
    bool endStation = false;
    bool closingPoint = false;
    auto note = [&](int role) {
        // Adds 1 for a start station and 1 for a start backsight. A total of 2 means that the
        // start direction follows from known points.
        startRoles += role == FSTraTargetPointC::ROLE_START_STATION || role == FSTraTargetPointC::ROLE_START_BACKSIGHT;
        endStation = endStation || role == FSTraTargetPointC::ROLE_END_STATION;
        closingPoint = closingPoint || role == FSTraTargetPointC::ROLE_CLOSING_POINT;
    };
    for (const std::int16_t role : storedTraverseRoles())
        note(role);
    if (m_startBacksight)
        note(m_startBacksight->getRole());
    // A traverse with neither an end station nor a closing point is open.
    const bool open = !endStation && !closingPoint;

    FSRecordRefT parametersRef;
    FSTraAdjParametersC parameters;
    const bool adjusted =
        refOfType(FS_ITEM_TRAVERSE_ADJUSTMENT_PARAMETERS, true, parametersRef) && parameters.load(parametersRef);

    // This Feature is left open: the stations and control points of states 16 and 17 are nested in
    // it, and closeAll() ends it.
    openFeature("traverse");
    property("oID", config.getTraverseId());
    if (config.getTimeStamp().isValid())
        property("timeStamp", formatStamp(config.getTimeStamp()));
    else
        property("timeStamp", "");
    openFeature("traverseConfig");
    if (config.getDescription()[0] != '\0')
        property("description", config.getDescription());
    if (config.getObserver()[0] != '\0')
        property("observer", config.getObserver());
    property("noOfSets", keyText(config.getNumberOfSets()));
    // The default holds unless the parameters name method 0 or 1. An open traverse without them
    // thus gives "none", a closed one "helmert2D".
    const char* method = open ? "none" : "helmert2D";
    if (adjusted && parameters.getAdjustmentMethod() == 0)
        method = "compass";
    else if (adjusted && parameters.getAdjustmentMethod() == 1)
        method = "transit";
    property("method", method);
    // Angles count as distributed only if there are parameters, their method is not 2 and a
    // closing point exists.
    property("angleDistr", adjusted && parameters.getAdjustmentMethod() != 2 && closingPoint ? "equally" : "none");
    const char* heightDistr = "noDistribution";
    if (adjusted)
    {
        switch (parameters.getHeightDistribution())
        {
        // 0 keeps the "noDistribution" set above; a number outside 0 to 2 gives "none".
        case 0:
            break;
        case 1:
            heightDistr = "equally";
            break;
        case 2:
            heightDistr = "byDistance";
            break;
        default:
            heightDistr = "none";
            break;
        }
    }
    property("heightDistr", heightDistr);
    property("applyScale", adjusted && parameters.getApplyScale() != 0 ? "yes" : "no");
    if (adjusted)
        property("useStartAzimuth", parameters.getUseStartAzimuth() != 0 ? "yes" : "no");
    else
        property("useStartAzimuth", startRoles == 2 ? "no" : "yes");
    property("useEndAzimuth", "no");
    closeElement("Feature");
}

void XMLExportC::writeTraverseStations()
{
    FSUserIteratorC infos;
    infos.setJobName(m_jobName);
    infos.addItemType(FS_ITEM_TRAVERSE_STATION);
    infos.setWrapAround(false);
    if (!infos.start(false) || infos.getCount() <= 0)
        return;
    openFeature("traverseStations");
    do
    {
        FSRecordRefT ref;
        infos.getCurrentRef(ref);
        FSFieldbookItemC info(FS_ITEM_TRAVERSE_STATION);
        // Only the place of the record is needed to search backwards from it, so its contents are
        // not loaded.
        info.setRecordRef(ref.key, ref.type);
        FSRecordRefT stationRef;
        FSRecordRefT orientationRef;
        FSStationC station;
        FSOrientationResultC orientation;
        if (!info.findPrecedingRecord(FS_ITEM_STATION, stationRef, true) || !station.load(stationRef) ||
            !info.findPrecedingRecord(FS_ITEM_ORIENTATION_RESULT, orientationRef, true) ||
            !orientation.load(orientationRef))
            continue;
        // The false leaves the id map unchanged: this refers to a setup and does not make one.
        property("setupID",
                 setupId(station.getPointId(), orientationRef.key, orientation.getAppId() == APP_TRAVERSE, false));
    } while (!infos.isLast() && infos.next());
    closeElement("Feature");
}

// Refers to the point by its plain id, as writeTraversePoint() gives traverse points no other
// name. Y carries the northing and X the easting, and a coordinate that is not set is left out.
void XMLExportC::writeControlPoint(const FSTraTargetPointC& point)
{
    openFeature("traverseControlPoint");
    property("pntRef", point.getPointId());
    property("role", controlPointRole(point.getRole()));
    if (isSet(point.getNorthing()))
        property("Y", length(point.getNorthing(), "%0.6f"));
    if (isSet(point.getEasting()))
        property("X", length(point.getEasting(), "%0.6f"));
    if (isSet(point.getHeight()))
        property("Z", length(point.getHeight(), "%0.6f"));
    closeElement("Feature");
}

short XMLExportC::writeTraverseControlPoints()
{
    // The same two sources as in writeTraversePoint(), the stored points and then the added
    // backsight; both were reset at the end of state 3.
    const bool more = !m_traversePointsDone || (m_startBacksight && !m_startBacksightDone);
    if (!more)
    {
        if (m_controlPointsOpen)
            closeElement("Feature");
        m_controlPointsOpen = false;
        return STEP_DONE;
    }
    // The surrounding Feature is opened with the first point, so a job without traverse points
    // gets none.
    if (!m_controlPointsOpen)
    {
        openFeature("traverseControlPoints");
        m_controlPointsOpen = true;
    }
    if (!m_traversePointsDone)
    {
        FSRecordRefT ref;
        m_traversePoints.getCurrentRef(ref);
        FSTraTargetPointC point;
        if (!point.load(ref))
            return STEP_LOAD_FAILED;
        writeControlPoint(point);
        advance(m_traversePoints, m_traversePointsDone);
    }
    else
    {
        writeControlPoint(*m_startBacksight);
        m_startBacksightDone = true;
    }
    // Tested after the point is written, so the call that writes the last one also closes the
    // Feature and answers STEP_DONE.
    if (!m_traversePointsDone || (m_startBacksight && !m_startBacksightDone))
        return STEP_MORE;
    closeElement("Feature");
    m_controlPointsOpen = false;
    return STEP_DONE;
}
