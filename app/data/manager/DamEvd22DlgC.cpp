/*
 * Enters fixed points into a chosen job one after another and writes them to storage. A command
 * from the id line, or a step to another job, looks the id up and fills the fields from a point
 * that exists; saving derives the item type from the entered values, asks before replacing a
 * point, stores, and moves the id on. The m_copy members hold the values last reset, loaded or
 * stored, and comparing the fields with them decides whether leaving needs a question. The first
 * activation puts the job iterator on the current job, and the job stepping in onKey starts from
 * there.
 */
#include "app/data/manager/DamEvd22DlgC.h"

#include <string>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamEvd21DlgC.h"
#include "app/data/search/DamOverwriteDataDlgC.h"
#include "app/data/search/DamDataSavedDlgC.h"
#include "app/data/search/FixedPointValidity.h"
#include "app/data/search/PseStoreFixedPoint.h"
#include "app/data/search/PtSrchC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/services/ErrPtDataInvDlgC.h"
#include "app/services/PointIds.h"
#include "app/services/SureToTermIgnoreChangesDlgC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "platform/CoreTypes.h"

namespace
{
const TEXT_ID DAMEVD22_REMARK_TEXT = 7977;
const TEXT_ID DAMEVD22_SECOND_HEIGHT_TEXT = 7978;
const std::int32_t DAMEVD22_HIDDEN = 2;
const std::uint32_t DAMEVD22_POINT_OPTION = 1;
const unsigned short DAMEVD22_SERIAL_RECORDING = 76;

// The first record of the query whose id is the id itself (the query takes
// the id as a pattern), loaded into the point.
template <class PointT>
bool damEvd22FindExact(const std::string& job, const std::string& id, std::uint8_t itemType, PointT& point)
{
    // An empty id is no pattern to search with, so it counts as not found before a query is
    // opened.
    if (id.empty())
        return false;
    BusyStateGuardC busy;
    FSFixedPointIteratorC query;
    if (!query.openWithPatternAndType(job.c_str(), id.c_str(), itemType))
        return false;
    const int count = query.getCount();
    for (int i = 0; i < count; ++i)
    {
        FSRecordRefT ref;
        query.getCurrentRef(ref);
        // The exact compare is needed because a pattern may let other ids through: if 12 also
        // brought up 120, that record would be passed over. When the function returns false, the
        // point may still hold such a record, so callers use it only after true.
        if (point.load(ref) && id == point.getPointId())
            return true;
        query.next();
    }
    return false;
}
} // namespace

// Only the id line and the softkeys are given m_command. The other fields send none, because
// changes to them are found later by comparing with the copies. The fields get pointers to the
// members they show, so those members must live as long as the fields do.
DamEvd22DlgC::DamEvd22DlgC(DamApplC& application, const FixStringT& jobName)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_jobName(), m_pointId(), m_code(), m_remark(),
      m_remarkLabel(), m_secondHeightLabel(), m_easting(INVALID_DOUBLE), m_northing(INVALID_DOUBLE),
      m_height(INVALID_DOUBLE), m_secondHeight(INVALID_DOUBLE), m_copyPointId(), m_copyCode(), m_copyRemark(),
      m_copyEasting(INVALID_DOUBLE), m_copyNorthing(INVALID_DOUBLE), m_copyHeight(INVALID_DOUBLE),
      m_copySecondHeight(INVALID_DOUBLE), m_command(CMD_KIND_USER, 0), m_jobField(new SelectionListAdgC(JOB_FIELD)),
      m_pointField(new PointNoAdgC(POINT_FIELD, &m_pointId, &m_command)),
      m_eastingField(new CoordinateAdgC(EASTING_FIELD, &m_easting, nullptr, 0, INVALID_DOUBLE)),
      m_northingField(new CoordinateAdgC(NORTHING_FIELD, &m_northing, nullptr, 0, INVALID_DOUBLE)),
      m_heightField(new DistanceAdgC(HEIGHT_FIELD, &m_height, nullptr, 0, INVALID_DOUBLE)),
      m_codeField(new StringAdgC(CODE_FIELD, &m_code, nullptr)),
      m_remarkField(new PointNoAdgC(REMARK_FIELD, &m_remark, nullptr)),
      m_secondHeightField(new DistanceAdgC(SECOND_HEIGHT_FIELD, &m_secondHeight, nullptr, 0, INVALID_DOUBLE)),
      m_remarkLabelField(new StringAdgC(REMARK_LABEL, &m_remarkLabel, nullptr)),
      m_secondHeightLabelField(new StringAdgC(SECOND_HEIGHT_LABEL, &m_secondHeightLabel, nullptr)),
      m_softkeys(new SoftkeysAdgC(SOFTKEYS)), m_jobs(), m_activated(false), m_mining(fixedPointProperties().mining)
{
    m_jobName.assign(jobName);
    m_jobField->addItemText(&m_jobName, nullptr);
    m_pointField->addOptions(DAMEVD22_POINT_OPTION);
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_SAVE, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_MAIN, &m_command);
    if (m_mining)
    {
        m_remarkLabel.loadText(DAMEVD22_REMARK_TEXT);
        m_secondHeightLabel.loadText(DAMEVD22_SECOND_HEIGHT_TEXT);
    }
    else
    {
        // Without the mining property the remark, the second height and their labels are hidden
        // but still exist, so the other methods can use the fields without testing for null.
        m_remarkField->setEditState(nullptr, DAMEVD22_HIDDEN);
        m_secondHeightField->setEditState(nullptr, DAMEVD22_HIDDEN);
        m_remarkLabelField->setEditState(nullptr, DAMEVD22_HIDDEN);
        m_secondHeightLabelField->setEditState(nullptr, DAMEVD22_HIDDEN);
    }
    // With wrap-around, stepping right from the last job leads to the first one and stepping left
    // from the first leads to the last.
    m_jobs.setWrapAround(true);
}

// The dialog is hidden before its fields go. They are deleted here in the body, while the texts
// and numbers they point to still exist, as members are destroyed only afterwards.
DamEvd22DlgC::~DamEvd22DlgC()
{
    hide();
    delete m_softkeys;
    delete m_secondHeightLabelField;
    delete m_remarkLabelField;
    delete m_secondHeightField;
    delete m_remarkField;
    delete m_codeField;
    delete m_heightField;
    delete m_northingField;
    delete m_eastingField;
    delete m_pointField;
    delete m_jobField;
}

// Called after a reset, a lookup that found a point and a successful store. Any new input value
// has to be added here and in isChanged, or edits to it would be dropped without a question.
void DamEvd22DlgC::keepCopy()
{
    m_copyPointId.assign(m_pointId);
    m_copyCode.assign(m_code);
    m_copyRemark.assign(m_remark);
    m_copyEasting = m_easting;
    m_copyNorthing = m_northing;
    m_copyHeight = m_height;
    m_copySecondHeight = m_secondHeight;
}

// The numbers are compared exactly, which is enough here: the copies are plain assignments, so an
// untouched value has not been recalculated. Typing a value and then restoring the old one counts
// as unchanged.
bool DamEvd22DlgC::isChanged() const
{
    return m_pointId.differs(m_copyPointId) || m_code.differs(m_copyCode) || m_remark.differs(m_copyRemark) ||
           m_easting != m_copyEasting || m_northing != m_copyNorthing || m_height != m_copyHeight ||
           m_secondHeight != m_copySecondHeight;
}

void DamEvd22DlgC::activate()
{
    UserDialogAdgC::activate();
    focusById(POINT_FIELD);
    if (m_activated)
        return;
    // The first activation, and the one after a refused save: every value
    // starts afresh and the job is looked for again.
    m_activated = true;
    // The wanted name is taken before the job name is cleared, as it is the only note of which job
    // to look for. If no job bears that name, the job name stays empty.
    const std::string wanted = PtSrchC::narrow(m_jobName);
    m_jobName.clear();
    m_pointId.clear();
    m_easting = INVALID_DOUBLE;
    m_northing = INVALID_DOUBLE;
    m_height = INVALID_DOUBLE;
    m_code.clear();
    m_remark.clear();
    m_secondHeight = INVALID_DOUBLE;
    keepCopy();
    m_jobs.start(false);
    const int count = m_jobs.getCount();
    for (int i = 0; i < count; ++i)
    {
        const char* name = m_jobs.getJobName();
        if (name != nullptr && wanted == name)
        {
            // Returning at the match leaves the iterator on this job, so the next left or right
            // step goes to its neighbour.
            m_jobName.assignNarrow(name);
            return;
        }
        m_jobs.next();
    }
}

bool DamEvd22DlgC::findFixedPoint(FSFixedPointC& point)
{
    return damEvd22FindExact(PtSrchC::narrow(m_jobName), PtSrchC::narrow(m_pointId), FS_ITEM_FIXED_POINT, point);
}

bool DamEvd22DlgC::findMiningPoint(FSUgtFixedPointC& point)
{
    return damEvd22FindExact(PtSrchC::narrow(m_jobName), PtSrchC::narrow(m_pointId), FS_ITEM_UGT_FIXED_POINT,
                             point);
}

// An ordinary point has no remark or second height, so both are emptied here; otherwise the values
// of a mining point shown before would stay and could be stored with this one.
void DamEvd22DlgC::loadFixedPoint(const FSFixedPointC& point)
{
    m_pointId.assignNarrow(point.getPointId());
    m_code.assignNarrow(point.getCode());
    m_easting = point.getEasting();
    m_northing = point.getNorthing();
    m_height = point.getHeight();
    m_remark.clear();
    m_secondHeight = INVALID_DOUBLE;
}

void DamEvd22DlgC::loadMiningPoint(const FSUgtFixedPointC& point)
{
    // The common part has to come first: it empties the remark and the second height, and would
    // wipe them if it ran after the two lines below.
    loadFixedPoint(point);
    m_remark.assignNarrow(point.getRemark());
    m_secondHeight = point.getSecondHeight();
}

// An ordinary point is preferred, and a mining point is looked for only when there is none. A hit
// overwrites everything typed so far and counts as unchanged. A miss leaves fields and copies
// alone, so the values can be typed in for a new point.
void DamEvd22DlgC::lookUpPointId()
{
    FSFixedPointC fixed;
    if (findFixedPoint(fixed))
    {
        loadFixedPoint(fixed);
        keepCopy();
        return;
    }
    FSUgtFixedPointC mining;
    if (findMiningPoint(mining))
    {
        loadMiningPoint(mining);
        keepCopy();
    }
}

bool DamEvd22DlgC::store(std::uint8_t itemType)
{
    const std::string job = PtSrchC::narrow(m_jobName);
    const std::string id = PtSrchC::narrow(m_pointId);
    FSRecordRefT replaced = FSRecordRefT::empty();
    short serial = 0;
    // A status that can't be read counts as 0, which leads into the search below, so in doubt the
    // operator is asked before a point is replaced. With any other value there is no search, and
    // the reference to the replaced record stays empty.
    if (devGetStatus(DAMEVD22_SERIAL_RECORDING, serial) != 0)
        serial = 0;
    if (serial == 0)
    {
        bool found = false;
        if (itemType == FS_ITEM_UGT_FIXED_POINT)
        {
            FSUgtFixedPointC old;
            found = findMiningPoint(old);
            replaced = found ? old.getRecordRef() : replaced;
        }
        else
        {
            FSFixedPointC old;
            found = findFixedPoint(old);
            replaced = found ? old.getRecordRef() : replaced;
        }
        if (found)
        {
            DamOverwriteDataDlgC question;
            // Any answer but 1 ends here, before anything is written, and the entry stays as
            // typed.
            if (question.run() != 1)
                return false;
        }
    }
    // The old point goes only together with the new one's store: a store
    // that fails (after its memory box) rolls the deletion back.
    const FSRecordRefT stored =
        pseStoreFixedPoint(itemType, id.c_str(), job.c_str(), m_easting, m_northing, m_height,
                           PtSrchC::narrow(m_code).c_str(), PtSrchC::narrow(m_remark).c_str(), m_secondHeight, replaced);
    // Without a valid record neither the saved box appears nor the id moves on, so the same entry
    // can be saved again.
    if (!stored.isValid())
        return false;
    {
        DamDataSavedDlgC box;
        box.run();
    }
    // The id moves on before the copy is taken. If it goes from 7 to 8, the copy holds 8 as well,
    // and leaving straight after a store asks nothing.
    incrementPointIdString(m_pointId, false);
    keepCopy();
    return true;
}

bool DamEvd22DlgC::storeFixedPoint()
{
    return store(FS_ITEM_FIXED_POINT);
}

bool DamEvd22DlgC::storeMiningPoint()
{
    return store(FS_ITEM_UGT_FIXED_POINT);
}

void DamEvd22DlgC::save()
{
    const std::string id = PtSrchC::narrow(m_pointId);
    const std::string remark = PtSrchC::narrow(m_remark);
    // The entry only points into the two local strings, so they have to outlive the type check.
    // The type it returns picks the store method: values that make a mining point go one way,
    // ordinary ones the other, and anything else is refused.
    const EnteredFixedPointT point{id.c_str(), m_easting, m_northing, m_height, remark.c_str(), m_secondHeight};
    const std::uint8_t type = enteredFixedPointType(point, FIXED_POINT_FORM_NEW, 0, fixedPointProperties());
    if (type == FS_ITEM_UGT_FIXED_POINT)
    {
        storeMiningPoint();
        return;
    }
    if (type == FS_ITEM_FIXED_POINT)
    {
        storeFixedPoint();
        return;
    }
    // Refused: the activation after the box starts the entry afresh.
    m_activated = false;
    ErrPtDataInvDlgC box;
    box.run();
}

bool DamEvd22DlgC::mayLeave()
{
    if (!isChanged())
        return true;
    SureToTermIgnoreChangesDlgC question;
    return question.run() == 1;
}

// The list is given the job chosen here, which may differ from the one this dialog was opened with
// if the operator has stepped through the jobs.
CommandC* DamEvd22DlgC::backToList()
{
    auto* replace = new DlgCmdC();
    replace->setOperation(new DamEvd21DlgC(m_application, m_jobName), DLG_OP_REPLACE);
    replace->setExecutor(&m_application);
    return replace;
}

void DamEvd22DlgC::onKey(std::int32_t key, CommandC*& command)
{
    // The question comes only when the base class has left no command for the key. Answer 0 puts
    // in a command that does nothing, aimed at this dialog; any other answer leaves the command
    // null.
    if (key == KEY_ESC && command == nullptr && isChanged())
    {
        SureToTermIgnoreChangesDlgC question;
        if (question.run() == 0)
        {
            command = new NopCmdC();
            command->setTarget(this);
        }
        return;
    }
    // The arrows step the job only when the command came from the job line; on other lines they
    // keep the command the base class made.
    if ((key != KEY_LEFT && key != KEY_RIGHT) || command == nullptr || command->getTarget() != m_jobField)
        return;
    if (m_jobs.getCount() > 1)
    {
        key == KEY_LEFT ? m_jobs.previous() : m_jobs.next();
        const char* name = m_jobs.getJobName();
        FSRecordRefT ref;
        // The name is taken over only when the job's record can be found. The id is then looked up
        // again, because the same id may stand for another point, or for none, in the new job.
        if (name != nullptr && findJobRecord(name, ref))
        {
            m_jobName.assignNarrow(name);
            lookUpPointId();
        }
    }
    delete command;
    command = new NopCmdC();
}

void DamEvd22DlgC::handleEvent(EventC* event, CommandC*& command)
{
    // The key code is read before the base class handles the event, so onKey needs only the number
    // and not the event.
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
    UserDialogAdgC::handleEvent(event, command);
    if (key != nullptr)
        onKey(code, command);
}

void DamEvd22DlgC::onUserCommand(CommandC*& command)
{
    CommandC* next = nullptr;
    if (command->getTarget() == m_pointField)
    {
        lookUpPointId();
    }
    else if (command->getTarget() == m_softkeys)
    {
        switch (m_softkeys->getPressedSoftkey())
        {
        case SOFTKEY_SAVE:
            save();
            break;
        case SOFTKEY_BACK:
            if (mayLeave())
                next = backToList();
            break;
        case SOFTKEY_MAIN:
            if (mayLeave())
            {
                auto* main = new ApplCmdC();
                main->setOperation(nullptr, APPL_OP_RETURN_TO_MAIN);
                next = main;
            }
            break;
        default:
            break;
        }
    }
    // The command is deleted only after its target has been examined. The caller gets either the
    // command to leave or one that does nothing, but never null.
    delete command;
    command = next != nullptr ? next : new NopCmdC();
}

void DamEvd22DlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        onUserCommand(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

// One unusable field makes the whole dialog unusable. A new field belongs in this chain as well as
// in the destructor.
bool DamEvd22DlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_jobField->isUsable() && m_pointField->isUsable() &&
           m_eastingField->isUsable() && m_northingField->isUsable() && m_heightField->isUsable() &&
           m_codeField->isUsable() && m_remarkField->isUsable() && m_secondHeightField->isUsable() &&
           m_remarkLabelField->isUsable() && m_secondHeightLabelField->isUsable() && m_softkeys->isUsable();
}
