/*
 * Edits one stored fixed point, the record selected in the application. The constructor loads it
 * into the members the fields show; commands from the input fields mark the dialog as changed, and
 * the save softkey checks the entry, reads the record again, writes the values into it and updates
 * it. An id is checked against the points of the record's own job both when it is entered and when
 * it is saved. A successful save hands the id to the application as the filter and returns to the
 * list, while Back returns without saving.
 */
#include "app/data/manager/DamEvd23DlgC.h"

#include <string>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamDataNotChangedDlgC.h"
#include "app/data/manager/DamEvd21DlgC.h"
#include "app/data/manager/DamPointIDExistDlgC.h"
#include "app/data/search/DamDataSavedDlgC.h"
#include "app/data/search/FixedPointValidity.h"
#include "app/data/search/PtSrchC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/ErrPtDataInvDlgC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "platform/CoreTypes.h"

namespace
{
const TEXT_ID DAMEVD23_REMARK_TEXT = 7977;
const TEXT_ID DAMEVD23_SECOND_HEIGHT_TEXT = 7978;
const std::int32_t DAMEVD23_IDLE = 1;
const std::int32_t DAMEVD23_HIDDEN = 2;
const std::uint32_t DAMEVD23_POINT_OPTION = 1;
} // namespace

// Unlike in the new-point dialog, each input field is given m_command, because changes are noted
// from the commands and not by comparing copies. The number fields start as INVALID_DOUBLE and
// stay so if the record can't be loaded.
DamEvd23DlgC::DamEvd23DlgC(DamApplC& application, const FixStringT& jobName)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_ref(application.getSelectedFixedPoint()),
      m_listJobName(), m_pointJob(), m_loadedPointId(), m_pointId(), m_code(), m_remark(), m_remarkLabel(),
      m_secondHeightLabel(), m_easting(INVALID_DOUBLE), m_northing(INVALID_DOUBLE), m_height(INVALID_DOUBLE),
      m_secondHeight(INVALID_DOUBLE), m_changed(false), m_command(CMD_KIND_USER, 0),
      m_pointField(new PointNoAdgC(POINT_FIELD, &m_pointId, &m_command)),
      m_eastingField(new CoordinateAdgC(EASTING_FIELD, &m_easting, &m_command, 0, INVALID_DOUBLE)),
      m_northingField(new CoordinateAdgC(NORTHING_FIELD, &m_northing, &m_command, 0, INVALID_DOUBLE)),
      m_heightField(new DistanceAdgC(HEIGHT_FIELD, &m_height, &m_command, 0, INVALID_DOUBLE)),
      m_codeField(new StringAdgC(CODE_FIELD, &m_code, &m_command)),
      m_remarkField(new PointNoAdgC(REMARK_FIELD, &m_remark, &m_command)),
      m_secondHeightField(new DistanceAdgC(SECOND_HEIGHT_FIELD, &m_secondHeight, &m_command, 0, INVALID_DOUBLE)),
      m_remarkLabelField(new StringAdgC(REMARK_LABEL, &m_remarkLabel, nullptr)),
      m_secondHeightLabelField(new StringAdgC(SECOND_HEIGHT_LABEL, &m_secondHeightLabel, nullptr)),
      m_softkeys(new SoftkeysAdgC(SOFTKEYS)), m_jobs()
{
    // The list's job is kept apart from the point's own job: a list of all jobs can open a point
    // of any of them, and must come back as it was.
    m_listJobName.assign(jobName);
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_SAVE, &m_command);
    m_pointField->addOptions(DAMEVD23_POINT_OPTION);
    // The record has to be loaded before the lines below, which keep its id for restoring and look
    // at its remark and second height to set the field states.
    loadRecord();
    m_loadedPointId.assign(m_pointId);
    LeafAdgC* extras[] = {m_remarkField, m_secondHeightField, m_remarkLabelField, m_secondHeightLabelField};
    if (fixedPointProperties().mining)
    {
        m_remarkLabel.loadText(DAMEVD23_REMARK_TEXT);
        m_secondHeightLabel.loadText(DAMEVD23_SECOND_HEIGHT_TEXT);
        // An ordinary point shows them but keeps none: it stays ordinary.
        if (m_remark.isEmpty() && !isValidDouble(m_secondHeight))
            for (LeafAdgC* field : extras)
                field->setEditState(nullptr, DAMEVD23_IDLE);
    }
    else
    {
        for (LeafAdgC* field : extras)
            field->setEditState(nullptr, DAMEVD23_HIDDEN);
    }
}

// The fields are deleted before the members whose values they show, which go only after this body.
DamEvd23DlgC::~DamEvd23DlgC()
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
}

std::int32_t DamEvd23DlgC::getRemarkState() const
{
    return m_remarkField->getEditState();
}

// This is the part both item types share. The job comes from the record itself and is the one
// searched for duplicate ids.
void DamEvd23DlgC::takePoint(const FSFixedPointC& point)
{
    m_pointJob.assignNarrow(point.getJobName());
    m_pointId.assignNarrow(point.getPointId());
    m_code.assignNarrow(point.getCode());
    m_easting = point.getEasting();
    m_northing = point.getNorthing();
    m_height = point.getHeight();
}

void DamEvd23DlgC::loadRecord()
{
    // An invalid reference gives type 0, which matches neither branch, so the item type is asked
    // only of a valid one and the fields stay empty.
    const std::uint8_t type = m_ref.isValid() ? getItemType(m_ref) : 0;
    if (type == FS_ITEM_FIXED_POINT)
    {
        FSFixedPointC point;
        if (point.load(m_ref))
            takePoint(point);
    }
    else if (type == FS_ITEM_UGT_FIXED_POINT)
    {
        FSUgtFixedPointC point;
        if (!point.load(m_ref))
            return;
        takePoint(point);
        m_remark.assignNarrow(point.getRemark());
        m_secondHeight = point.getSecondHeight();
    }
}

// The job is not written, so an edited point stays in the job it was loaded from.
void DamEvd23DlgC::putPoint(FSFixedPointC& point) const
{
    point.setPointId(PtSrchC::narrow(m_pointId).c_str());
    point.setCode(PtSrchC::narrow(m_code).c_str());
    point.setEasting(m_easting);
    point.setNorthing(m_northing);
    point.setHeight(m_height);
}

// An ordinary record takes neither remark nor second height, so the dialog's own values are
// emptied too and show what was really kept.
void DamEvd23DlgC::fillFixedPoint(FSFixedPointC& point)
{
    putPoint(point);
    m_remark.clear();
    m_secondHeight = INVALID_DOUBLE;
}

void DamEvd23DlgC::fillMiningPoint(FSUgtFixedPointC& point)
{
    putPoint(point);
    point.setRemark(PtSrchC::narrow(m_remark).c_str());
    point.setSecondHeight(m_secondHeight);
}

bool DamEvd23DlgC::findSameId(std::uint8_t itemType, FSRecordRefT& found)
{
    // The result is emptied first, so a search that finds nothing can't leave an older reference
    // behind.
    found = FSRecordRefT::empty();
    const std::string id = PtSrchC::narrow(m_pointId);
    if (id.empty())
        return false;
    FSFixedPointIteratorC query;
    query.setUnflaggedOnly(1);
    if (!query.openWithPatternAndType(PtSrchC::narrow(m_pointJob).c_str(), id.c_str(), itemType) ||
        query.getCount() <= 0)
        return false;
    query.getCurrentRef(found);
    return true;
}

// True means that another point bears the id and the operator has been told, so callers show no
// second box. Mining points are searched only when the property is on and no ordinary point was
// found.
bool DamEvd23DlgC::checkDuplicateId()
{
    FSRecordRefT found;
    bool any = findSameId(FS_ITEM_FIXED_POINT, found);
    if (!any && fixedPointProperties().mining)
        any = findSameId(FS_ITEM_UGT_FIXED_POINT, found);
    // A point whose id was not altered finds itself. If the edited record has key 12, a hit with
    // key 12 is no duplicate, while a hit with key 30 brings up the box.
    if (!any || found.key == m_ref.key)
        return false;
    DamPointIDExistDlgC box;
    box.run();
    return true;
}

int DamEvd23DlgC::saveRecord()
{
    if (checkDuplicateId())
        return 0;
    // The record is read again: one deleted meanwhile stores nothing.
    int result = 0;
    const std::uint8_t type = m_ref.isValid() ? getItemType(m_ref) : 0;
    if (type == FS_ITEM_FIXED_POINT)
    {
        FSFixedPointC point;
        if (point.load(m_ref))
        {
            // Only the values of this dialog are set in the freshly loaded point before it is
            // updated.
            fillFixedPoint(point);
            result = point.update() ? 1 : 0;
        }
    }
    else if (type == FS_ITEM_UGT_FIXED_POINT)
    {
        FSUgtFixedPointC point;
        if (point.load(m_ref))
        {
            fillMiningPoint(point);
            result = point.update() ? 1 : 0;
        }
    }
    // Zero covers an invalid reference, a record that no longer loads and an update that failed;
    // all of them end in the same error box.
    if (result != 0)
    {
        DamDataSavedDlgC box;
        box.run();
    }
    else
    {
        ErrPtDataInvDlgC box;
        box.run();
    }
    return result;
}

int DamEvd23DlgC::validateAndSave()
{
    BusyStateGuardC busy;
    const std::string id = PtSrchC::narrow(m_pointId);
    const std::string remark = PtSrchC::narrow(m_remark);
    const EnteredFixedPointT point{id.c_str(), m_easting, m_northing, m_height, remark.c_str(), m_secondHeight};
    // The type found here serves only as a yes or no. The record keeps its own type in saveRecord,
    // so entering other values never turns an ordinary point into a mining point.
    if (enteredFixedPointType(point, FIXED_POINT_FORM_EDIT, 0, fixedPointProperties()) != 0)
        return saveRecord();
    // Missing values: refused as the new-point dialog refuses them, and the
    // operator keeps what was typed.
    ErrPtDataInvDlgC box;
    box.run();
    return 0;
}

// The new list gets the job name this dialog was opened with, not the job of the edited point.
CommandC* DamEvd23DlgC::backToList()
{
    auto* replace = new DlgCmdC();
    replace->setOperation(new DamEvd21DlgC(m_application, m_listJobName), DLG_OP_REPLACE);
    replace->setExecutor(&m_application);
    return replace;
}

void DamEvd23DlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
    UserDialogAdgC::handleEvent(event, command);
    // The list opened afterwards is not to stand on the edited point.
    if (code == KEY_LEFT)
        m_application.clearSelectedFixedPoint();
}

void DamEvd23DlgC::onUserCommand(CommandC*& command)
{
    CommandC* next = nullptr;
    const EventHandlerC* target = command->getTarget();
    if (target == m_pointField)
    {
        // The mark is set before the check and remains even when the old id is put back, so a
        // later save still writes the record.
        m_changed = true;
        if (checkDuplicateId())
        {
            focusById(POINT_FIELD);
            // A refused id falls back to the one loaded at the start, not to an id typed in
            // between.
            m_pointId.assign(m_loadedPointId);
        }
    }
    else if (target == m_eastingField || target == m_northingField || target == m_heightField ||
             target == m_codeField || target == m_remarkField || target == m_secondHeightField)
    {
        m_changed = true;
    }
    else if (target == m_softkeys)
    {
        if (m_softkeys->getPressedSoftkey() == SOFTKEY_BACK)
        {
            next = backToList();
        }
        else if (m_softkeys->getPressedSoftkey() == SOFTKEY_SAVE)
        {
            // With nothing changed, the operator is told so and the dialog stays open; no record
            // is written.
            if (!m_changed)
            {
                DamDataNotChangedDlgC box;
                box.run();
            }
            else if (validateAndSave() != 0)
            {
                // The filter is set before the list is created, so the new list can already find
                // it in the application. When saving fails, neither happens and the typed values
                // stay.
                m_application.setFixedPointIdFilter(m_pointId);
                next = backToList();
            }
        }
    }
    // The target was read from this command above, so it is deleted only now. It is always
    // replaced, by the way back to the list or by a command that does nothing.
    delete command;
    command = next != nullptr ? next : new NopCmdC();
}

void DamEvd23DlgC::filterCommand(CommandC*& command)
{
    // Only user commands are handled here; the others go on to the base class unchanged.
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        onUserCommand(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

bool DamEvd23DlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_pointField->isUsable() && m_eastingField->isUsable() &&
           m_northingField->isUsable() && m_heightField->isUsable() && m_codeField->isUsable() &&
           m_remarkField->isUsable() && m_secondHeightField->isUsable() && m_remarkLabelField->isUsable() &&
           m_secondHeightLabelField->isUsable() && m_softkeys->isUsable();
}
