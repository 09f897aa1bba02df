/*
 * Takes fixed points by hand and writes them to the current job. A press of the save softkey
 * arrives in onUserCommand and runs saveFixedPoint, which checks the entry, looks for a stored
 * point of the same id, asks before replacing it and writes through rodReplaceAndStore. The fields
 * are bound to the members by address, so resetInput works on the members alone. The job name is
 * read once in the constructor and serves the searches and writes that follow.
 */
#include "app/programs/iproad/RodECPDlgC.h"

#include <string>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "app/programs/iproad/RodOverWriteMsgBoxC.h"
#include "app/programs/iproad/RodSaveSuccessMsgBoxC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"
#include "app/services/JobRecording.h"
#include "app/services/PointIds.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short RODECP_RECORDS_TO_SERIAL = 76;
constexpr std::uint32_t RODECP_ID_OPTIONS = 1;
} // namespace

RodECPDlgC::RodECPDlgC()
    : RodDataDlgC(DIALOG_ID), m_northing(INVALID_DOUBLE), m_easting(INVALID_DOUBLE), m_height(INVALID_DOUBLE),
      m_command(static_cast<std::uint16_t>(DIALOG_ID), -1), m_userCommand(CMD_KIND_USER, 0)
{
    m_numberText.clear();
    m_pointId.clear();
    m_code.clear();
    m_numberField = new StringAdgC(NUMBER, &m_numberText, nullptr);
    m_pointIdField = new PointNoAdgC(POINT_ID, &m_pointId, nullptr);
    m_pointIdField->addOptions(RODECP_ID_OPTIONS);
    m_northingField = new CoordinateAdgC(NORTHING, &m_northing, nullptr, 0, INVALID_DOUBLE);
    m_eastingField = new CoordinateAdgC(EASTING, &m_easting, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(HEIGHT, &m_height, nullptr, 0, INVALID_DOUBLE);
    m_codeField = new StringAdgC(CODE, &m_code, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // The two softkeys carry different kinds of command, which is how a save reaches onUserCommand
    // and the menu reaches onCommand.
    m_softkeys->addSoftkey(SAVE_SOFTKEY, &m_userCommand);
    m_softkeys->addSoftkey(MENU_SOFTKEY, &m_command);
    // The job name must be read before resetInput, which opens the points of that job.
    rodCurrentJobName(m_jobName);
    m_points.setWrapAround(false);
    resetInput();
}

RodECPDlgC::~RodECPDlgC()
{
    // Hidden first, while the fields it shows still exist.
    hide();
    delete m_softkeys;
    delete m_codeField;
    delete m_heightField;
    delete m_eastingField;
    delete m_northingField;
    delete m_pointIdField;
    delete m_numberField;
}

bool RodECPDlgC::areAdgetsUsable() const
{
    return m_numberField->isUsable() && m_pointIdField->isUsable() && m_northingField->isUsable() &&
           m_eastingField->isUsable() && m_heightField->isUsable() && m_codeField->isUsable() &&
           m_softkeys->isUsable();
}

void RodECPDlgC::onCommand(CommandC*& command)
{
    if (command->getTarget() == m_softkeys && m_softkeys->getPressedSoftkey() == MENU_SOFTKEY)
        answer(command, VALUE_EDIT_MENU);
}

void RodECPDlgC::onUserCommand(CommandC*& command)
{
    if (command->getTarget() == m_softkeys && m_softkeys->getPressedSoftkey() == SAVE_SOFTKEY)
    {
        // Only a refused write keeps the whole entry. A declined one clears the coordinates,
        // height and code too, but leaves the id.
        if (saveFixedPoint() != SAVE_REFUSED)
            resetInput();
        // The save is finished here; the inert command keeps the press from leaving the dialog.
        rodReplaceWithNop(command);
    }
}

void RodECPDlgC::resetInput()
{
    m_northing = INVALID_DOUBLE;
    m_easting = INVALID_DOUBLE;
    m_height = INVALID_DOUBLE;
    m_code.clear();
    const std::string job = rodNarrow(m_jobName);
    // A job that cannot be opened leaves the count at 0, and the field then shows 1.
    int count = 0;
    {
        BusyStateGuardC busy;
        FSReadTransactionC reading;
        if (m_points.open(job.c_str()))
            count = m_points.getCount();
    }
    m_numberText.format("%d", count + 1);
    focusById(POINT_ID);
}

bool RodECPDlgC::isInputValid() const
{
    if (m_pointId.isEmpty())
        return false;
    // Northing and easting count only as a pair: both, with or without a height, or a height
    // alone. A northing with a height but no easting is refused.
    const bool north = isValidDouble(m_northing);
    const bool east = isValidDouble(m_easting);
    if (north && east)
        return true;
    return !north && !east && isValidDouble(m_height);
}

bool RodECPDlgC::findSamePoint(FSFixedPointC& out)
{
    BusyStateGuardC busy;
    const std::string job = rodNarrow(m_jobName);
    const std::string id = rodNarrow(m_pointId);
    // Exactly this id: "*" in it is a plain character.
    for (bool on = m_points.openExact(job.c_str(), id.c_str()); on; on = m_points.next())
    {
        FSRecordRefT ref;
        m_points.getCurrentRef(ref);
        // The loaded id is compared again, and a record of another type or one that does not load
        // is passed over.
        if (ref.type == FS_ITEM_FIXED_POINT && out.load(ref) && id == out.getPointId())
            return true;
    }
    return false;
}

RodECPDlgC::SaveT RodECPDlgC::saveFixedPoint()
{
    const bool toSerial = devGetStatusOr(RODECP_RECORDS_TO_SERIAL, 0) != 0;
    if (!isInputValid())
    {
        RodInvalidMsgBoxC box;
        box.run();
        return SAVE_DECLINED;
    }
    FSFixedPointC same;
    bool replace = false;
    // A point of the id that could not be read may be there: no second one.
    const FSReadWatchC watch;
    // With this status set the job is not searched, so nothing is found to replace and no question
    // is asked.
    const bool found = !toSerial && findSamePoint(same);
    if (watch.failed())
    {
        rodTellRefused();
        return SAVE_REFUSED;
    }
    if (found)
    {
        RodOverWriteMsgBoxC question;
        if (question.run() != 1)
            return SAVE_DECLINED;
        replace = true;
    }
    const std::string id = rodNarrow(m_pointId);
    const std::string job = rodNarrow(m_jobName);
    const std::string code = rodNarrow(m_code);
    // The old point goes only with the new one written; the box, the next
    // id and the cleared entry only once the job holds it.
    const bool stored = rodReplaceAndStore(replace ? &same : nullptr, [&] {
        // Easting goes before northing here, the reverse of the order in the dialog.
        return recordFixedPoint(id.c_str(), job.c_str(), m_easting, m_northing, m_height, code.c_str()).isValid();
    });
    if (!stored)
        return SAVE_REFUSED;
    RodSaveSuccessMsgBoxC box;
    box.run();
    // Runs only after the commit; resetInput keeps this id, so the next point starts with it.
    incrementPointIdString(m_pointId, true);
    return SAVE_DONE;
}
