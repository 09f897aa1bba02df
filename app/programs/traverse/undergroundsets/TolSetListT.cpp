/*
 * Holds the tolerance sets in one shared list and moves them between that list, the job
 * "Tolerance", the system values and the current job. The list is made first and given its program
 * code, because default sets made while loading carry that code; loadAll then fills the places and
 * settles which set is current. Changes go through applySet, which touches the list and the system
 * values but no job. Writing records into a job is a separate step, done by storeAllSets or
 * storeSetInJob.
 */
#include "app/programs/traverse/undergroundsets/TolSetListT.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/programs/traverse/traverse/TraRecordText.h"
#include "app/programs/traverse/undergroundsets/TolSetValues.h"
#include "app/services/CurrentJob.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSWriteTransactionC.h"

namespace
{
// The system text that names the current job; any answer but 0 from its read counts as no job
// named.
constexpr unsigned short TOLSET_JOB_TEXT = 913;
constexpr std::uint8_t TOLSET_CODE_MINING = 87;
constexpr std::uint8_t TOLSET_CODE_T = 116;
constexpr std::uint8_t TOLSET_CODE_U = 117;
constexpr std::uint8_t TOLSET_NO_CODE = 255;
const char* const TOLSET_NAMES[TolSetListT::SET_COUNT] = {"Primary", "Secondary", "Tertiary", "Uploaded"};

// A set record named as the set, fresh otherwise.
FSTolTraverseC tolNamedRecord(int index)
{
    FSTolTraverseC record;
    record.setName(TOLSET_NAMES[index]);
    return record;
}
} // namespace

TolSetListT* TolSetListT::s_instance = nullptr;
unsigned TolSetListT::s_generation = 0;

// Until loadAll runs, the places hold records with nothing but a name, and the program code 255
// matches none of the codes setProgramCode accepts.
TolSetListT::TolSetListT()
    : m_storedRef(FSRecordRefT::empty()), m_activeSet(PRIMARY), m_uploadedPresent(true),
      m_programCode(TOLSET_NO_CODE)
{
    for (int i = 0; i < SET_COUNT; ++i)
        m_sets[i] = tolNamedRecord(i);
}

TolSetListT* TolSetListT::instance()
{
    if (s_instance == nullptr)
    {
        s_instance = new (std::nothrow) TolSetListT();
        // Goes up even when the allocation failed, so a generation remembered from an earlier list
        // never matches after this call.
        ++s_generation;
    }
    return s_instance;
}

void TolSetListT::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
    // Counted here as well as in instance(), so a holder sees that its list is gone even before a
    // new one is made. One delete and one new list move the count by two.
    ++s_generation;
}

void TolSetListT::setProgramCode(std::uint8_t code)
{
    // For example, 117 stays 117, while 90 or 255 becomes 116.
    m_programCode = code == TOLSET_CODE_MINING || code == TOLSET_CODE_T || code == TOLSET_CODE_U ? code
                                                                                                 : TOLSET_CODE_T;
}

const char* TolSetListT::setName(int index)
{
    return isValidIndex(index) ? TOLSET_NAMES[index] : nullptr;
}

int TolSetListT::indexOfName(const char* name)
{
    if (name == nullptr)
        return -1;
    // The comparison is exact, case included: "Tertiary" gives 2, "tertiary" gives -1.
    for (int i = 0; i < SET_COUNT; ++i)
        if (std::strcmp(name, TOLSET_NAMES[i]) == 0)
            return i;
    return -1;
}

void TolSetListT::showMemoryFull() const
{
    IntMemoryFullDlgC box;
    box.run();
}

// The places are filled before the current set is chosen. The newest set record of the job gives
// only its name here: a record named "Secondary" makes index 1 current, but its values do not
// replace those loaded for that place. Without a readable record, or with an unknown name, the
// current index stays as it was.
void TolSetListT::loadAll()
{
    for (int i = PRIMARY; i <= TERTIARY; ++i)
        loadSet(i);
    m_uploadedPresent = false;
    loadSet(UPLOADED);
    m_storedRef = traFindRecord(FS_ITEM_TOLERANCE_SET, true);
    FSTolTraverseC newest;
    if (m_storedRef.isValid() && newest.load(m_storedRef))
    {
        const int index = indexOfName(newest.getName());
        if (index >= 0)
            m_activeSet = index;
    }
}

void TolSetListT::loadSet(int index)
{
    if (!isValidIndex(index))
        return;
    // The instrument's sets live in the job "Tolerance", the uploaded one in
    // the current job (the job "Tolerance" when no job is named).
    std::string job(FS_TOLERANCE_JOB);
    int content = FS_CONTENT_TOLERANCE;
    char current[DEV_SYS_TEXT_SIZE] = {};
    if (index == UPLOADED && devGetSysAscii(TOLSET_JOB_TEXT, current) == 0)
    {
        job = current;
        content = FS_CONTENT_MEASUREMENT;
    }
    std::vector<FSRecordRefT> refs;
    FSRecordRefT ref = FSRecordRefT::empty();
    if (FSStorageC::getInstance()->findRowsByTextId(&job, content, FS_ITEM_TOLERANCE_SET, TOLSET_NAMES[index], refs) &&
        !refs.empty())
    {
        // Sets are stored as new records, so one name can match several rows; the last one found
        // is used.
        ref = refs.back();
        if (index == UPLOADED)
            m_uploadedPresent = true;
    }
    else if (index != UPLOADED)
    {
        // Missing from the job "Tolerance": made again from the system values
        // (the set keeps them even when they could not be stored).
        createDefaultSet(index, ref);
        return;
    }
    else
    {
        m_uploadedPresent = false;
        // The place is reset to a bare named record, so values uploaded with a former job do not
        // linger under this one.
        m_sets[UPLOADED] = tolNamedRecord(UPLOADED);
        return;
    }
    // Loaded into a local record first, so a failed load cannot leave a half-filled set in the
    // list.
    FSTolTraverseC record;
    if (record.load(ref))
    {
        m_sets[index] = record;
        return;
    }
    // A record that cannot be read is left as it is in the job: an
    // instrument set takes its system values, an uploaded one counts as
    // missing.
    if (index == UPLOADED)
    {
        m_uploadedPresent = false;
        m_sets[UPLOADED] = tolNamedRecord(UPLOADED);
        return;
    }
    // Unlike the case of a missing record, nothing is stored here; the values live in the list
    // alone.
    m_sets[index] = makeDefaultSet(index);
}

FSTolTraverseC TolSetListT::makeDefaultSet(int index) const
{
    FSTolTraverseC record;
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setAppId(m_programCode);
    record.setName(TOLSET_NAMES[index]);
    // There are system values for set types 0 to 2 only, so an uploaded set ends here with its
    // stamp, code and name.
    if (index == UPLOADED)
        return record;
    double value = 0.0;
    std::int16_t setting = 0;
    tolGetAngleTolerance(index, value);
    record.setFirstTolerance(value);
    tolGetDistanceTolerance1(index, value);
    record.setSecondTolerance(value);
    tolGetDistanceTolerance2(index, value);
    record.setThirdTolerance(value);
    tolGetCountSetting(index, setting);
    record.setCountSetting(setting);
    tolGetOptionSetting(index, setting);
    record.setOptionSetting(setting);
    return record;
}

// The list takes the default set whether or not the store worked, so the programs can go on with
// usable values. The return value and ref tell the two cases apart: ref stays empty unless a
// record was written.
bool TolSetListT::createDefaultSet(int index, FSRecordRefT& ref)
{
    ref = FSRecordRefT::empty();
    if (!isValidIndex(index))
        return false;
    FSTolTraverseC record = makeDefaultSet(index);
    const bool stored = record.storeInToleranceJob();
    if (stored)
        ref = record.getRecordRef();
    else
        showMemoryFull();
    m_sets[index] = record;
    return stored;
}

// The stored reference moves only when the record was really loaded, so it does not come to name
// an unreadable one. The current index is left alone, even if the job's record bears another set's
// name.
FSTolTraverseC TolSetListT::getJobOrCurrentSet(bool fromJob)
{
    if (fromJob)
    {
        const FSRecordRefT ref = traFindRecord(FS_ITEM_TOLERANCE_SET, true);
        FSTolTraverseC record;
        if (ref.isValid() && record.load(ref))
        {
            m_storedRef = ref;
            return record;
        }
    }
    return getSet(m_activeSet);
}

FSTolTraverseC TolSetListT::getSet(int index) const
{
    // An index outside the list gives a default-constructed record, not an error.
    return isValidIndex(index) ? m_sets[index] : FSTolTraverseC();
}

void TolSetListT::setCurrentSet(int index)
{
    if (isValidIndex(index))
        m_activeSet = index;
}

void TolSetListT::applySet(const FSTolTraverseC& record)
{
    const int index = indexOfName(record.getName());
    if (index < 0)
        return;
    m_sets[index] = record;
    // An uploaded set has no system values; its place in the list is all there is to update.
    if (index == UPLOADED)
        return;
    tolSetAngleTolerance(index, record.getFirstTolerance());
    tolSetDistanceTolerance1(index, record.getSecondTolerance());
    tolSetDistanceTolerance2(index, record.getThirdTolerance());
    tolSetCountSetting(index, record.getCountSetting());
    tolSetOptionSetting(index, record.getOptionSetting());
}

bool TolSetListT::storeAllSets()
{
    // UPLOADED serves as the count here: being 3, it covers places 0 to 2 and leaves the uploaded
    // set out. Moving the constants would change what is stored.
    if (storeToleranceSets(m_sets, UPLOADED))
        return true;
    showMemoryFull();
    return false;
}

bool TolSetListT::storeSetInJob(int index)
{
    if (!isValidIndex(index))
        return false;
    bool stored = false;
    FSStorageC* storage = FSStorageC::getInstance();
    // A default job made here and the set reach the memory together or not
    // at all; nothing is written before the job is made, so its file is
    // attached inside the transaction. The set becomes current with them.
    FSWriteTransactionC whole(nullptr, {});
    // The default job's writers show their own box when they fail.
    if (!storage->hasJobs(true) && !openOrCreateDefaultJob(m_programCode, false))
        return false;
    char job[DEV_SYS_TEXT_SIZE] = {};
    // A reference, not a copy: the job name, time stamp and application id set below go into the
    // list's own record.
    FSTolTraverseC& set = m_sets[index];
    // Read after the default job has been opened or made, since the set must carry the name of the
    // job it goes into.
    if (devGetSysAscii(TOLSET_JOB_TEXT, job) == 0 && set.setJobName(job))
    {
        TimeStampT now;
        makeCurrentTimeStamp(now);
        set.setTimeStamp(now);
        set.setAppId(JOB_SET_APP_ID);
        // The commit is tried only after the set was stored. If either fails, the function returns
        // without a committed transaction and the current index keeps its old value.
        stored = set.store() && whole.commit();
    }
    if (!stored)
    {
        showMemoryFull();
        return false;
    }
    m_activeSet = index;
    return true;
}
