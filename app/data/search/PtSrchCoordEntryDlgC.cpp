/*
 * Takes the typed values of a fixed point, stores them and reports the outcome through the
 * variables the search borrowed from its caller. The constructor resets those variables and builds
 * the fields on pointers to the dialog's members; filterCommand hands the store softkey's command
 * to save, which reads the same members. Save keeps a strict order: check the values, look for a
 * stored point of the id, ask before overwriting, store, and only then write to the caller. Each
 * early return leaves a NopCmdC, so the caller's variables still hold the reset values.
 */
#include "app/data/search/PtSrchCoordEntryDlgC.h"

#include <string>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/search/DamOverwriteDataDlgC.h"
#include "app/data/search/FixedPointValidity.h"
#include "app/data/PseIteratorC.h"
#include "app/data/search/PseMsgBoxes.h"
#include "app/data/search/PseStoreFixedPoint.h"
#include "app/data/search/PtSrchC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/services/ErrPtDataInvDlgC.h"
#include "app/services/PointIds.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
const TEXT_ID PTSRCHCOORD_REMARK_LABEL = 7977;
const TEXT_ID PTSRCHCOORD_SECOND_HEIGHT_LABEL = 7978;
const std::int32_t PTSRCHCOORD_EDIT_HIDDEN = 2;
const std::int32_t PTSRCHCOORD_EDIT_IDLE = 3;

} // namespace

PtSrchCoordEntryDlgC::PtSrchCoordEntryDlgC(PtSrchC& search)
    : UserDialogAdgC(DIALOG_ID), m_search(search), m_jobName(), m_pointId(), m_code(), m_remark(),
      m_remarkLabel(), m_secondHeightLabel(), m_easting(INVALID_DOUBLE), m_northing(INVALID_DOUBLE),
      m_height(INVALID_DOUBLE), m_secondHeight(INVALID_DOUBLE), m_softkeyCommand(CMD_KIND_USER, 0), m_fields{},
      m_softkeys(new SoftkeysAdgC(SOFTKEYS))
{
    m_jobName.assign(search.getEntryJobName());
    // A null id or one that fails the check leaves the id field empty instead of offering it to
    // the operator.
    if (search.getPointId() != nullptr && checkPointIdUsable(*search.getPointId(), false))
        m_pointId.assign(*search.getPointId());
    // Reset at opening, so that leaving by the end softkey reports RESULT_NONE and an empty
    // reference. The entered byte says that this dialog was opened, not that a point was stored.
    // Each of these pointers may be null.
    if (std::int32_t* result = search.getResult())
        *result = PtSrchC::RESULT_NONE;
    if (FSRecordRefT* ref = search.getRecordRef())
        *ref = FSRecordRefT::empty();
    if (std::uint8_t* entered = search.getEntered())
        *entered = 1;

    auto* jobField = new StringAdgC(JOB_FIELD, &m_jobName, nullptr);
    jobField->setEditState(nullptr, PTSRCHCOORD_EDIT_IDLE);
    auto* idField = new PointNoAdgC(8317, &m_pointId, nullptr);
    idField->addOptions(1);
    // The order counts: slots 6 to 9 are remark, second height and their two labels, which the
    // branch below hides as one range.
    m_fields[0] = jobField;
    m_fields[1] = idField;
    m_fields[2] = new CoordinateAdgC(8318, &m_easting, nullptr, 0, INVALID_DOUBLE);
    m_fields[3] = new CoordinateAdgC(8319, &m_northing, nullptr, 0, INVALID_DOUBLE);
    m_fields[4] = new DistanceAdgC(8320, &m_height, nullptr, 0, INVALID_DOUBLE);
    m_fields[5] = new StringAdgC(8321, &m_code, nullptr);
    m_fields[6] = new PointNoAdgC(8322, &m_remark, nullptr);
    m_fields[7] = new DistanceAdgC(8323, &m_secondHeight, nullptr, 0, INVALID_DOUBLE);
    m_fields[8] = new StringAdgC(8324, &m_remarkLabel, nullptr);
    m_fields[9] = new StringAdgC(8325, &m_secondHeightLabel, nullptr);
    if (fixedPointProperties().mining)
    {
        m_remarkLabel.loadText(PTSRCHCOORD_REMARK_LABEL);
        m_secondHeightLabel.loadText(PTSRCHCOORD_SECOND_HEIGHT_LABEL);
        static_cast<LeafAdgC*>(m_fields[8])->setEditState(nullptr, PTSRCHCOORD_EDIT_IDLE);
        static_cast<LeafAdgC*>(m_fields[9])->setEditState(nullptr, PTSRCHCOORD_EDIT_IDLE);
    }
    else
    {
        // Covers slots 6 to 9. The hidden remark stays empty and the second height stays
        // INVALID_DOUBLE, and save passes them on like that.
        for (int i = 6; i < FIELD_COUNT; ++i)
            static_cast<LeafAdgC*>(m_fields[i])->setEditState(nullptr, PTSRCHCOORD_EDIT_HIDDEN);
    }
    // Both softkeys share one command object, so filterCommand tells them apart by
    // getPressedSoftkey, not by the command.
    m_softkeys->addSoftkey(SOFTKEY_STORE, &m_softkeyCommand);
    m_softkeys->addSoftkey(SOFTKEY_END, &m_softkeyCommand);
}

PtSrchCoordEntryDlgC::~PtSrchCoordEntryDlgC()
{
    // Hidden while its fields still exist. The strings, numbers and softkey command they point to
    // are members, which are destroyed only after this body has run.
    hide();
    delete m_softkeys;
    for (AdgetC* field : m_fields)
        delete field;
}

void PtSrchCoordEntryDlgC::save(CommandC*& command)
{
    // The incoming command is used up here; every path below must put a new one in its place.
    delete command;
    command = nullptr;
    // Named locals, because the c_str() pointers taken from them are used down to the iterator's
    // search.
    const std::string id = PtSrchC::narrow(m_pointId);
    const std::string job = PtSrchC::narrow(m_jobName);
    const std::string code = PtSrchC::narrow(m_code);
    const std::string remark = PtSrchC::narrow(m_remark);
    const EnteredFixedPointT point{id.c_str(), m_easting, m_northing, m_height, remark.c_str(), m_secondHeight};
    const std::uint8_t type =
        enteredFixedPointType(point, FIXED_POINT_FORM_SEARCH, m_search.getProgramCode(), fixedPointProperties());
    // 0 means that the values make no valid point; any other value is the item type to store.
    if (type == 0)
    {
        ErrPtDataInvDlgC box;
        box.run();
        command = new NopCmdC();
        return;
    }
    // A point of the id that could not be read may be there: no second one.
    const FSReadWatchC watch;
    // The watch has to exist before this lookup so that failed() covers its reads. An invalid
    // reference alone does not tell a missing point from an unreadable one.
    const FSRecordRefT existing = pseFindFixedPoint(job.c_str(), id.c_str());
    if (watch.failed())
    {
        IntMemoryFullDlgC box;
        box.run();
        command = new NopCmdC();
        return;
    }
    // Only the answer 1 goes on to the store; any other keeps the old point and the dialog. With
    // no point found, the invalid reference is passed on and nothing is replaced.
    if (existing.isValid())
    {
        DamOverwriteDataDlgC box;
        if (box.run() != 1)
        {
            command = new NopCmdC();
            return;
        }
    }
    const FSRecordRefT stored = pseStoreFixedPoint(type, id.c_str(), job.c_str(), m_easting, m_northing, m_height,
                                                   code.c_str(), remark.c_str(), m_secondHeight, existing);
    if (!stored.isValid())
    {
        // The old point stays (the store rolled back); so do the values.
        command = new NopCmdC();
        return;
    }
    // The stored type decides the result word: 7 for a mining fixed point, otherwise 6.
    if (std::int32_t* result = m_search.getResult())
        *result = type == FS_ITEM_UGT_FIXED_POINT ? PtSrchC::RESULT_MINING_FIXED_POINT : PtSrchC::RESULT_FIXED_POINT;
    if (FSRecordRefT* ref = m_search.getRecordRef())
        *ref = stored;
    // Any result the iterator held predates the store, so it searches again with the stored job
    // and id.
    if (PseIteratorC* iterator = m_search.getIterator())
    {
        iterator->invalidate();
        iterator->setUnflaggedOnly(1);
        iterator->searchInJob(job.c_str(), id.c_str());
    }
    {
        PseDataSavedDlgC box;
        box.run();
    }
    // The operator may have changed the id, so the caller gets the one that was stored.
    if (FixStringT* callerId = m_search.getPointId())
        callerId->assign(m_pointId);
    command = PtSrchC::endCommand();
}

void PtSrchCoordEntryDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
    {
        if (m_softkeys->getPressedSoftkey() == SOFTKEY_STORE)
        {
            save(command);
            return;
        }
        if (m_softkeys->getPressedSoftkey() == SOFTKEY_END)
        {
            // Nothing is written to the caller here: the values reset by the constructor stand.
            delete command;
            command = PtSrchC::endCommand();
            return;
        }
    }
    UserDialogAdgC::filterCommand(command);
}

bool PtSrchCoordEntryDlgC::isUsable() const
{
    if (!UserDialogAdgC::isUsable() || !m_softkeys->isUsable())
        return false;
    // The constructor fills all ten slots, so no null test is needed.
    for (const AdgetC* field : m_fields)
        if (!field->isUsable())
            return false;
    return true;
}
