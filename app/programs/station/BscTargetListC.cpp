/*
 * Collects the targets of the newest orientation from the job's records and steps through them in
 * a ring. The constructor fills the list before it prepares the calculation; afterwards next and
 * previous move one shared position, which getCurrentRef turns into a record reference.
 */
#include "app/programs/station/BscTargetListC.h"

#include "app/framework/DevFacade.h"
#include "app/services/StakeoutCalcC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"

BscTargetListC::BscTargetListC() : m_position(0), m_calc(std::make_unique<StakeoutCalcC>())
{
    loadFromJob();
    // No first point of the job is taken as the target.
    m_calc->m_selectOnInit = false;
    m_calc->init();
}

// Defined here, where StakeoutCalcC is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
BscTargetListC::~BscTargetListC() = default;

FSRecordRefT BscTargetListC::getCurrentRef() const
{
    if (m_targets.empty() || m_position >= m_targets.size())
        return FSRecordRefT::empty();
    return m_targets[m_position];
}

void BscTargetListC::next()
{
    // Wraps at the end: with three targets, position 2 goes to 0. previous() does the reverse,
    // from 0 to 2.
    if (m_targets.empty() || m_position + 1U >= m_targets.size())
        m_position = 0;
    else
        ++m_position;
}

void BscTargetListC::previous()
{
    if (m_targets.empty())
        m_position = 0;
    else if (m_position == 0)
        m_position = static_cast<std::uint16_t>(m_targets.size() - 1);
    else
        --m_position;
}

void BscTargetListC::addTarget(const FSRecordRefT& ref)
{
    // Since the position stays, the current target shifts: at position 0 the added one becomes
    // current, at position 1 the one that was at 0.
    if (ref.isValid())
        m_targets.insert(m_targets.begin(), ref);
}

void BscTargetListC::loadFromJob()
{
    m_targets.clear();
    m_position = 0;
    char job[DEV_SYS_TEXT_SIZE] = {};
    devGetSysAscii(913, job);

    FSUserIteratorC results;
    results.setJobName(job);
    results.addItemType(FS_ITEM_ORIENTATION_RESULT);
    results.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, false);
    results.setWrapAround(false);
    if (!results.start(false) || results.getCount() <= 0)
        return;
    FSRecordRefT newest;
    results.getCurrentRef(newest);
    FSOrientationResultC result;
    if (!result.load(newest))
        return;

    FSUserIteratorC targets;
    targets.setJobName(job);
    targets.addItemType(FS_ITEM_ORIENTATION_TARGET);
    targets.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, false);
    targets.setWrapAround(false);
    if (!targets.start(false) || targets.getCount() <= 0)
        return;
    // Every writer links its targets to its result; the sub-id tells only
    // which program wrote them, so it is not tested.
    do
    {
        FSRecordRefT ref;
        targets.getCurrentRef(ref);
        FSOrientationTargetPointC target;
        if (!target.load(ref))
            break;
        FSRecordRefT linked;
        target.getOrientationRef(linked, false);
        // The first target linked to another result ends the walk; older records are not looked
        // at.
        if (!(linked == newest))
            break;
        // Inserting at the front turns the order round: records read as 9, 8, 7 end up as 7, 8, 9.
        m_targets.insert(m_targets.begin(), ref);
    } while (targets.next());
}
