/*
 * Takes a target typed as coordinates, or as a height alone. The fields are bound to the dialog's
 * own members, so nothing reaches StakeoutCalcC before the accept softkey. filterCommand hands the
 * softkeys' command to onEntryCommand, which checks isComplete and then copies id and coordinates
 * into the calculation. Accepting gives result 2 and back gives result 1; clear and a refused
 * accept end in a NopCmdC.
 */
#include "app/programs/survey/StoManualCoordEntryDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/survey/StakeOutApplC.h"
#include "app/programs/survey/StoErrorManualEntryDlgC.h"
#include "platform/CoreTypes.h"

namespace
{
const char STOMANUALCOORD_TARGET_NAME[] = "DEFAULT";
}

StoManualCoordEntryDlgC::StoManualCoordEntryDlgC(StakeOutApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_easting(INVALID_DOUBLE), m_northing(INVALID_DOUBLE), m_height(INVALID_DOUBLE),
      m_appl(application), m_softkeyCommand(StoCmdC::KIND_MANUAL_COORDS, 0), m_result(0),
      m_calc(&application->getCalc())
{
    // The fields are given no command. Only the softkeys carry one, so committing a field does not
    // accept the entry.
    m_pointIdField = new PointNoAdgC(POINT_ID, &m_pointId, nullptr);
    m_eastingField = new CoordinateAdgC(EASTING, &m_easting, nullptr, 0, INVALID_DOUBLE);
    m_northingField = new CoordinateAdgC(NORTHING, &m_northing, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(HEIGHT, &m_height, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    for (std::int16_t key : {KEY_ACCEPT, KEY_BACK, KEY_CLEAR})
        m_softkeys->addSoftkey(key, &m_softkeyCommand);
    m_pointId.clear();
    // Accepting an entry clears this flag, so the next dialog starts from the current target.
    // Until then the numbers stay INVALID_DOUBLE and the id empty.
    if (!m_calc->m_noManualCoords)
    {
        m_pointId.assign(m_calc->m_targetId);
        m_easting = m_calc->m_target.e;
        m_northing = m_calc->m_target.n;
        m_height = m_calc->m_target.h;
    }
}

StoManualCoordEntryDlgC::~StoManualCoordEntryDlgC()
{
    hide();
    delete m_softkeys;
    delete m_heightField;
    delete m_northingField;
    delete m_eastingField;
    delete m_pointIdField;
}

bool StoManualCoordEntryDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_pointIdField->isUsable() &&
           m_eastingField->isUsable() && m_northingField->isUsable() && m_heightField->isUsable() &&
           m_softkeys->isUsable();
}

bool StoManualCoordEntryDlgC::isComplete() const
{
    const bool e = m_easting < INVALID_DOUBLE;
    const bool n = m_northing < INVALID_DOUBLE;
    // E 100 and N 200 are enough without a height, and so is a height of 5 alone. E 100 with a
    // height of 5 is refused: half a position does not pass as a height entry.
    return (e && n) || (m_height < INVALID_DOUBLE && !e && !n);
}

void StoManualCoordEntryDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
}

void StoManualCoordEntryDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == StoCmdC::KIND_MANUAL_COORDS)
        onEntryCommand(command);
    else
        UserDialogAdgC::filterCommand(command);
}

void StoManualCoordEntryDlgC::onEntryCommand(CommandC*& command)
{
    // 0 stands for a command from elsewhere. It matches none of the softkey ids, so such a command
    // falls through to the end and is swallowed.
    const std::int16_t pressed = command->getTarget() == m_softkeys ? m_softkeys->getPressedSoftkey() : 0;
    StoCmdC* sto = StoCmdC::fromCommand(command);
    if (pressed == KEY_ACCEPT && isComplete() && sto != nullptr)
    {
        m_result = 2;
        m_calc->m_noManualCoords = false;
        // The typed id names the design point in the records and in the next
        // automatic id; only an entry without one is named "DEFAULT".
        if (m_pointId.isEmpty())
            m_calc->m_targetId.assignNarrow(STOMANUALCOORD_TARGET_NAME);
        else
            m_calc->m_targetId.assign(m_pointId);
        m_calc->m_coordSourceText.clear();
        m_calc->m_azimuthGiven = false;
        // Values not typed are copied as INVALID_DOUBLE: a height-only entry gives a target
        // without e and n, and E with N alone gives one without h.
        m_calc->m_target = {m_easting, m_northing, m_height};
        sto->setResult(m_result);
        command->setTarget(this);
        return;
    }
    // An accept that failed the test above ends here; the typed values are kept for completion.
    if (pressed == KEY_ACCEPT)
    {
        devBeepAlarm();
        StoErrorManualEntryDlgC box;
        box.run();
    }
    else if (pressed == KEY_BACK && sto != nullptr)
    {
        // Back leaves the calculation untouched, as the typed values are only in this dialog.
        m_result = 1;
        sto->setResult(m_result);
        command->setTarget(this);
        return;
    }
    else if (pressed == KEY_CLEAR)
    {
        // Clear writes zeros, which count as values, so isComplete holds straight after it. The
        // point id is kept.
        m_easting = 0.0;
        m_northing = 0.0;
        m_height = 0.0;
    }
    delete command;
    command = new NopCmdC();
}
