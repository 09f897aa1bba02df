/*
 * Stores a fixed point again with a new height. The constructor resets the caller's variables,
 * takes the caller's id and lets loadValues fill the members before the two fields are built on
 * them. Easting, northing and code have no field here; save writes them back as loadValues read
 * them. Save looks the id up again, asks before overwriting, and touches the caller's variables
 * only once the store has succeeded.
 */
#include "app/data/search/PtSrchHeightEntryDlgC.h"

#include <string>

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/data/search/DamOverwriteDataDlgC.h"
#include "app/data/PseIteratorC.h"
#include "app/data/search/PseMsgBoxes.h"
#include "app/data/search/PseStoreFixedPoint.h"
#include "app/data/search/PtSrchC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/services/ErrPtDataInvDlgC.h"
#include "app/services/PointIds.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "platform/CoreTypes.h"

namespace
{

} // namespace

PtSrchHeightEntryDlgC::PtSrchHeightEntryDlgC(PtSrchC& search)
    : UserDialogAdgC(DIALOG_ID), m_search(search), m_jobName(), m_pointId(), m_code(), m_easting(INVALID_DOUBLE),
      m_northing(INVALID_DOUBLE), m_height(INVALID_DOUBLE), m_softkeyCommand(CMD_KIND_USER, 0),
      m_pointField(nullptr), m_heightField(nullptr), m_softkeys(new SoftkeysAdgC(SOFTKEYS))
{
    m_jobName.assign(search.getEntryJobName());
    // If the operator ends without storing, these reset values are what the caller finds.
    if (std::int32_t* result = search.getResult())
        *result = PtSrchC::RESULT_NONE;
    if (FSRecordRefT* ref = search.getRecordRef())
        *ref = FSRecordRefT::empty();
    if (std::uint8_t* entered = search.getEntered())
        *entered = 1;
    // Must come before loadValues, which searches with this id. An unusable id stays empty and so
    // opens the job's first fixed point.
    if (search.getPointId() != nullptr && checkPointIdUsable(*search.getPointId(), false))
        m_pointId.assign(*search.getPointId());
    loadValues();
    m_pointField = new PointNoAdgC(POINT_FIELD, &m_pointId, nullptr);
    m_pointField->addOptions(1);
    m_heightField = new DistanceAdgC(HEIGHT_FIELD, &m_height, nullptr, 0, INVALID_DOUBLE);
    m_softkeys->addSoftkey(SOFTKEY_STORE, &m_softkeyCommand);
    m_softkeys->addSoftkey(SOFTKEY_END, &m_softkeyCommand);
}

PtSrchHeightEntryDlgC::~PtSrchHeightEntryDlgC()
{
    // Off the screen first, then the fields go, while the members they point to still exist.
    hide();
    delete m_softkeys;
    delete m_heightField;
    delete m_pointField;
}

void PtSrchHeightEntryDlgC::loadValues()
{
    // These defaults remain when no point is found or it does not load: the dialog then opens with
    // the caller's id and no height, and a store writes INVALID_DOUBLE for easting and northing.
    m_easting = INVALID_DOUBLE;
    m_northing = INVALID_DOUBLE;
    m_height = INVALID_DOUBLE;
    m_code.assignNarrow("");
    // An empty id is an empty pattern: the job's first fixed point.
    const FSRecordRefT found =
        pseFindFixedPoint(PtSrchC::narrow(m_jobName).c_str(), PtSrchC::narrow(m_pointId).c_str());
    // Both objects live to the end of the method because point refers to one of them. The record's
    // type picks which one loads; a failed load leaves point null.
    FSUgtFixedPointC mining;
    FSFixedPointC plain;
    FSFixedPointC* point = nullptr;
    if (found.type == FS_ITEM_UGT_FIXED_POINT && mining.load(found))
        point = &mining;
    else if (found.type == FS_ITEM_FIXED_POINT && plain.load(found))
        point = &plain;
    if (point == nullptr)
        return;
    // The id comes from the record because the search may have run with an empty one: if the job's
    // first fixed point is 101, the field opens with 101.
    m_pointId.assignNarrow(point->getPointId());
    m_jobName.assignNarrow(point->getJobName());
    m_easting = point->getEasting();
    m_northing = point->getNorthing();
    m_height = point->getHeight();
    m_code.assignNarrow(point->getCode());
}

void PtSrchHeightEntryDlgC::save(CommandC*& command)
{
    delete command;
    command = nullptr;
    const std::string id = PtSrchC::narrow(m_pointId);
    const std::string job = PtSrchC::narrow(m_jobName);
    // Written as a negated comparison so that NaN is refused too, along with INVALID_DOUBLE and
    // anything above it.
    if (id.empty() || !(m_height < INVALID_DOUBLE))
    {
        ErrPtDataInvDlgC box;
        box.run();
        command = new NopCmdC();
        return;
    }
    // A point of the id that could not be read may be there: no second one.
    const FSReadWatchC watch;
    // Looked up afresh, since the id may have been edited after loadValues ran. The watch must be
    // created before this call to cover its reads.
    const FSRecordRefT existing = pseFindFixedPoint(job.c_str(), id.c_str());
    if (watch.failed())
    {
        IntMemoryFullDlgC box;
        box.run();
        command = new NopCmdC();
        return;
    }
    // A point loaded at opening is found again here, so the box also appears for a plain change of
    // height.
    if (existing.isValid())
    {
        DamOverwriteDataDlgC box;
        if (box.run() != 1)
        {
            command = new NopCmdC();
            return;
        }
    }
    // A mining fixed point becomes a plain one: remark and second height go.
    const FSRecordRefT stored =
        pseStoreFixedPoint(FS_ITEM_FIXED_POINT, id.c_str(), job.c_str(), m_easting, m_northing, m_height,
                           PtSrchC::narrow(m_code).c_str(), "", INVALID_DOUBLE, existing);
    // The caller's variables have not been touched yet, and the typed values stay in the dialog.
    if (!stored.isValid())
    {
        command = new NopCmdC();
        return;
    }
    if (FSRecordRefT* ref = m_search.getRecordRef())
        *ref = stored;
    // The iterator is only invalidated and set to unflagged points; no new search runs here. The
    // stored point reaches the caller through the record reference.
    if (PseIteratorC* iterator = m_search.getIterator())
    {
        iterator->invalidate();
        iterator->setUnflaggedOnly(1);
    }
    {
        PseDataSavedDlgC box;
        box.run();
    }
    if (FixStringT* callerId = m_search.getPointId())
        callerId->assign(m_pointId);
    // Always 6, because the store above always writes the plain type.
    if (std::int32_t* result = m_search.getResult())
        *result = PtSrchC::RESULT_FIXED_POINT;
    command = PtSrchC::endCommand();
}

void PtSrchHeightEntryDlgC::filterCommand(CommandC*& command)
{
    // User commands from other targets go on to the base class.
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
    {
        if (m_softkeys->getPressedSoftkey() == SOFTKEY_STORE)
        {
            save(command);
            return;
        }
        if (m_softkeys->getPressedSoftkey() == SOFTKEY_END)
        {
            delete command;
            command = PtSrchC::endCommand();
            return;
        }
    }
    UserDialogAdgC::filterCommand(command);
}

bool PtSrchHeightEntryDlgC::isUsable() const
{
    // The constructor creates both fields and the softkeys, so none is null here.
    return UserDialogAdgC::isUsable() && m_pointField->isUsable() && m_heightField->isUsable() &&
           m_softkeys->isUsable();
}
