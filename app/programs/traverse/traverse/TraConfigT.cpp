/*
 * Moves the traverse configuration between memory, the system values and one record in the job.
 * Construction fills it from the system values or the defaults, and loadFromJob then prefers the
 * job's own record and remembers its reference in m_stored. The store method uses that reference
 * to replace the old record instead of adding a second one, and afterwards mirrors the values to
 * the system values. These serve in turn as the fallback when a job has no configuration record.
 */
#include "app/programs/traverse/traverse/TraConfigT.h"

#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSWriteTransactionC.h"
#include "app/storage/FSTraConfigC.h"
#include "app/storage/FSTypes.h"
#include "app/programs/traverse/traverse/TraRecordText.h"

namespace
{
constexpr std::uint8_t TRACONFIG_PROGRAM_CODE = 89;
constexpr unsigned short TRACONFIG_JOB = 913;
constexpr unsigned short TRACONFIG_ORDER = 319;
constexpr unsigned short TRACONFIG_SETS = 320;
constexpr unsigned short TRACONFIG_CHECK = 321;
constexpr unsigned short TRACONFIG_TOLERANCE = 1243;
constexpr unsigned short TRACONFIG_ID = 1007;
constexpr unsigned short TRACONFIG_DESCRIPTION = 1008;
constexpr unsigned short TRACONFIG_OBSERVER = 1009;
constexpr std::size_t TRACONFIG_SYSTEM_TEXT = 17;
constexpr std::size_t TRACONFIG_NARROW = 64;
const char* const TRACONFIG_DEFAULT_ID = "TRAV_";

FixStringT traConfigReadText(unsigned short id)
{
    char text[DEV_SYS_TEXT_SIZE] = {};
    FixStringT result;
    // A text that cannot be read comes back empty.
    if (devGetSysAscii(id, text) == 0)
        result.assignNarrow(text);
    return result;
}

// A system text takes 17 characters: a longer text goes there cut.
void traConfigWriteText(unsigned short id, const FixStringT& text)
{
    char narrow[TRACONFIG_NARROW] = {};
    // A text that does not convert is written as empty, not in part.
    if (!text.toNarrow(narrow, sizeof narrow))
        narrow[0] = '\0';
    // Ends the text after index 16, so a text of 20 characters keeps its first 17. The buffer must
    // stay larger than this index.
    narrow[TRACONFIG_SYSTEM_TEXT] = '\0';
    devSetSysAscii(id, narrow);
}

// The record takes 16 characters: a longer text, or one that has no 8-bit
// form, is stored empty.
void traConfigRecordText(const FixStringT& text, char (&out)[FS_TEXT_CAPACITY])
{
    std::memset(out, 0, sizeof out);
    // The second clearing removes whatever a failed conversion may have left in the buffer.
    if (text.length() > static_cast<std::uint32_t>(FS_TEXT_MAX) || !text.toNarrow(out, sizeof out))
        std::memset(out, 0, sizeof out);
}

double traConfigReadTolerance(bool& readable)
{
    double display = 0.0;
    double value = 0.0;
    // The flag lets the caller tell a failed read from a tolerance that is really zero.
    readable = devGetSysValue(TRACONFIG_TOLERANCE, static_cast<VALUE_RELATION>(1), display, value) == 0;
    return value;
}
} // namespace

TraConfigT::TraConfigT()
{
    reload();
}

void TraConfigT::reload()
{
    bool readable = false;
    const double tolerance = traConfigReadTolerance(readable);
    // A zero tolerance counts as no configuration at all: the other system values are then ignored
    // too, and everything comes from the defaults.
    if (readable && tolerance != 0.0)
        loadFromSystemValues();
    else
        setDefaults();
    m_changed = 0;
}

void TraConfigT::loadFromSystemValues()
{
    // Only status 1 switches the check on; any other value means off.
    m_checkSets = devGetStatusOr(TRACONFIG_CHECK, 0) == 1;
    bool readable = false;
    m_setTolerance = traConfigReadTolerance(readable);
    m_order = devGetStatusOr(TRACONFIG_ORDER, 0);
    m_numberOfSets = static_cast<std::uint16_t>(devGetStatusOr(TRACONFIG_SETS, 1));
    m_traverseId = traConfigReadText(TRACONFIG_ID);
    m_description = traConfigReadText(TRACONFIG_DESCRIPTION);
    m_observer = traConfigReadText(TRACONFIG_OBSERVER);
}

void TraConfigT::saveToSystemValues() const
{
    devSetStatus(TRACONFIG_CHECK, m_checkSets ? 1 : 0);
    devSetSysValue(TRACONFIG_TOLERANCE, m_setTolerance, false);
    devSetStatus(TRACONFIG_ORDER, static_cast<short>(m_order));
    devSetStatus(TRACONFIG_SETS, static_cast<short>(m_numberOfSets));
    traConfigWriteText(TRACONFIG_ID, m_traverseId);
    traConfigWriteText(TRACONFIG_DESCRIPTION, m_description);
    traConfigWriteText(TRACONFIG_OBSERVER, m_observer);
}

void TraConfigT::setDefaults()
{
    m_checkSets = true;
    m_setTolerance = DEFAULT_SET_TOLERANCE;
    m_order = 0;
    m_numberOfSets = 1;
    // The default id is not empty, which suits the dialog's rule that a traverse id must be given.
    m_traverseId.assignNarrow(TRACONFIG_DEFAULT_ID);
    m_description.clear();
    m_observer.clear();
}

void TraConfigT::loadFromJob()
{
    const FSRecordRefT ref = traFindRecord(FS_ITEM_TRAVERSE_CONFIG, true);
    FSTraConfigC record;
    // A missing record and one that does not load are treated alike: the system values or defaults
    // step in.
    if (!ref.isValid() || !record.load(ref))
    {
        reload();
        return;
    }
    // Set only once the record has loaded. On a new object without a record it stays empty, and
    // the next store inserts without deleting.
    m_stored = ref;
    m_checkSets = record.getSwitch() != 0;
    m_setTolerance = record.getAngle();
    m_order = record.getMeasurementOrder();
    m_numberOfSets = static_cast<std::uint16_t>(record.getNumberOfSets());
    m_traverseId.assignNarrow(record.getTraverseId());
    m_description.assignNarrow(record.getDescription());
    m_observer.assignNarrow(record.getObserver());
}

void TraConfigT::store()
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    // Without a job name no record is written and no box is shown, but the system values are still
    // saved below.
    if (devGetSysAscii(TRACONFIG_JOB, job) == 0)
    {
        FSTraConfigC record;
        char text[FS_TEXT_CAPACITY];
        traConfigRecordText(m_traverseId, text);
        record.setTraverseId(text);
        traConfigRecordText(m_description, text);
        record.setDescription(text);
        traConfigRecordText(m_observer, text);
        record.setObserver(text);
        record.setAngle(m_setTolerance);
        record.setNumberOfSets(static_cast<std::int16_t>(m_numberOfSets));
        record.setSwitch(m_checkSets ? 1 : 0);
        record.setMeasurementOrder(static_cast<std::int16_t>(m_order));
        TimeStampT now;
        makeCurrentTimeStamp(now);
        record.setTimeStamp(now);
        record.setAppId(TRACONFIG_PROGRAM_CODE);
        record.setJobName(job);

        // The old record goes only together with the new one in place: a
        // failed insert must not leave the traverse without configuration.
        // The record in force changes, and the box follows, only once the
        // commit holds: a refused delete or commit keeps the old record.
        bool stored = false;
        {
            // The inner block closes the transaction and the read watch before the box can run.
            FSWriteTransactionC whole(nullptr, {});
            FSTraConfigC old;
            // An old record that could not be read may be there: no second one.
            const FSReadWatchC watch;
            // With no remembered record there is nothing to delete and this holds. If the old
            // record loads, its delete must succeed; if it does not load, the watch decides
            // whether that was a failed read, which stops the store.
            stored = (!(m_stored.isValid() && old.load(m_stored)) || old.deleteStored()) && !watch.failed();
            // The order matters: the insert is tried only after the delete held, and the commit
            // only after the insert held.
            stored = stored && record.store() && whole.commit();
        }
        if (stored)
        {
            // The next store must delete the record just written, not the one that is already
            // gone.
            m_stored = record.getRecordRef();
        }
        else
        {
            IntMemoryFullDlgC box;
            box.run();
        }
    }
    // Runs even when the record could not be stored, so the system values carry the new
    // configuration either way.
    saveToSystemValues();
}

// Like the other setters, takes the value unchecked and marks a change even if it equals the old
// one; the dialog checks length and characters beforehand.
void TraConfigT::setTraverseId(const FixStringT& text)
{
    m_traverseId.assign(text);
    m_changed = 1;
}

void TraConfigT::setDescription(const FixStringT& text)
{
    m_description.assign(text);
    m_changed = 1;
}

void TraConfigT::setObserver(const FixStringT& text)
{
    m_observer.assign(text);
    m_changed = 1;
}

void TraConfigT::setCheckSets(bool on)
{
    m_checkSets = on;
    m_changed = 1;
}

// Zero is taken as well, but once it is saved as the system value, reload answers it with the
// defaults.
void TraConfigT::setSetTolerance(double tolerance)
{
    m_setTolerance = tolerance;
    m_changed = 1;
}

void TraConfigT::setOrder(std::int32_t order)
{
    m_order = order;
    m_changed = 1;
}

// No range is enforced here; the dialog's list supplies 1 to 10, and the record and the status
// hold the count as a signed 16-bit number.
void TraConfigT::setNumberOfSets(std::uint16_t count)
{
    m_numberOfSets = count;
    m_changed = 1;
}
