/*
 * Asks for the next target and hands it over through the entered values of the data record. The
 * point search uses the same values in the other direction: startSearch marks a search as pending,
 * and the next activation copies what the record holds into the fields. Softkeys come in two
 * kinds, user commands that start a search and dialog commands that leave with 1, 4 or 10. A
 * changed reflector height goes straight to the measuring model and its controller.
 */
#include "app/programs/station/FstTargetDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/station/FreeStationDataT.h"
#include "app/programs/station/MeasCtrlC.h"
#include "app/programs/station/MeasMdlC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/PointIds.h"

namespace
{
constexpr std::uint8_t FSTTARGET_CODE = 105;
constexpr unsigned short FSTTARGET_REFLECTOR_HEIGHT = 87;
constexpr std::int32_t FSTTARGET_FILTER = 1;
} // namespace

FstTargetDlgC::FstTargetDlgC(FreeStationDataT& data, MeasCtrlC& ctrl)
    : UserDialogAdgC(DIALOG_ID), m_reflectorHeight(INVALID_DOUBLE), m_easting(INVALID_DOUBLE),
      m_northing(INVALID_DOUBLE), m_height(INVALID_DOUBLE), m_data(data), m_ctrl(ctrl), m_guard(false),
      m_prototype(static_cast<std::uint16_t>(DIALOG_ID), -1), m_userCommand(CMD_KIND_USER, 0)
{
    // Activation copies these into the fields, so without the clearing the previous target would
    // show up again.
    m_data.enteredId.clear();
    m_data.enteredEasting = m_data.enteredNorthing = m_data.enteredHeight = INVALID_DOUBLE;
    double display = INVALID_DOUBLE;
    // The reflector height is the one value taken from the instrument; only the second output is
    // kept.
    getSysValueOrInvalid(FSTTARGET_REFLECTOR_HEIGHT, VALUE_CURRENT, display, m_reflectorHeight);
    m_point = new PointNoAdgC(POINT_FIELD, &m_pointId, &m_userCommand);
    m_point->addOptions(1);
    m_reflector = new DistanceAdgC(REFLECTOR_FIELD, &m_reflectorHeight, &m_userCommand, 0, INVALID_DOUBLE);
    m_coordinates[0] = new CoordinateAdgC(3603, &m_easting, nullptr, 0, INVALID_DOUBLE);
    m_coordinates[1] = new CoordinateAdgC(3604, &m_northing, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(3605, &m_height, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // The search softkeys send a user command, the next three a dialog command; filterCommand
    // picks its branch by that kind.
    m_softkeys->addSoftkey(SOFTKEY_LIST, &m_userCommand);
    m_softkeys->addSoftkey(SOFTKEY_SEARCH, &m_userCommand);
    m_softkeys->addSoftkey(SOFTKEY_FIND, &m_userCommand);
    m_softkeys->addSoftkey(SOFTKEY_MEASURE, &m_prototype);
    m_softkeys->addSoftkey(SOFTKEY_ACCEPT, &m_prototype);
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_prototype);
}

FstTargetDlgC::~FstTargetDlgC()
{
    // Hidden before the fields it shows are deleted.
    hide();
    delete m_softkeys;
    delete m_heightField;
    delete m_coordinates[1];
    delete m_coordinates[0];
    delete m_reflector;
    delete m_point;
}

void FstTargetDlgC::activate()
{
    if (!m_guard)
    {
        // A point taken from the point search shows here.
        m_pointId.assign(m_data.enteredId);
        m_easting = m_data.enteredEasting;
        m_northing = m_data.enteredNorthing;
        m_height = m_data.enteredHeight;
    }
    UserDialogAdgC::activate();
}

void FstTargetDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // Escape leaves as Back does, unless the base class already made a command of the key.
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
        leaveWith(4, command);
}

// Replaces the command, which may be null, by a copy of the prototype carrying the value. The
// target is the dialog, so filterCommand does not take the result for a softkey.
void FstTargetDlgC::leaveWith(std::int32_t value, CommandC*& command)
{
    delete command;
    auto* out = new UserDlgCmdC(m_prototype);
    out->setDialogValue(value);
    out->setTarget(this);
    command = out;
}

void FstTargetDlgC::startSearch(const FixStringT& pattern, std::int16_t option, CommandC*& command)
{
    delete command;
    // Cleared so that the search is not handed a pointer to the deleted command.
    command = nullptr;
    // Option 1 opens the search on its second dialog.
    m_data.pointLookup.startSearchFromDialog(command, pattern, FSTTARGET_CODE, true, FSTTARGET_FILTER, option,
                                             false);
    // Leaves word in the shared record that a search is under way.
    m_data.pointSearchPending = 1;
}

void FstTargetDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
        return;
    if (command->getKind() == CMD_KIND_USER)
    {
        if (command->getTarget() == m_point)
        {
            // The id already stands in m_pointId, and nothing is looked up until a softkey is
            // pressed.
            delete command;
            command = new NopCmdC();
            return;
        }
        if (command->getTarget() == m_reflector)
        {
            // Takes effect for the next measurement at once.
            m_ctrl.getModel()->m_reflectorHeight = m_reflectorHeight;
            m_ctrl.setReflectorHeight(nullptr);
            delete command;
            command = new NopCmdC();
            return;
        }
        if (command->getTarget() == m_softkeys)
        {
            const std::int16_t pressed = m_softkeys->getPressedSoftkey();
            if (pressed == SOFTKEY_LIST)
            {
                FixStringT all;
                // The pattern matches every id, so whatever is typed in the field plays no part in
                // the list.
                all.assignNarrow("*");
                startSearch(all, 0, command);
            }
            else if (pressed == SOFTKEY_SEARCH)
            {
                // Kept in the record because the next activation overwrites the field from there;
                // the typed id would be lost otherwise.
                m_data.enteredId.assign(m_pointId);
                startSearch(m_pointId, 0, command);
            }
            else if (pressed == SOFTKEY_FIND)
            {
                startSearch(m_pointId, 1, command);
            }
            return;
        }
    }
    if (command->getKind() == CMD_KIND_USER_DLG && command->getTarget() == m_softkeys)
    {
        const std::int16_t pressed = m_softkeys->getPressedSoftkey();
        // An id typed here goes to the measuring with "Meas." as with OK
        // (looked up and accepted); without one "Meas." returns to the
        // current target.
        if (pressed == SOFTKEY_ACCEPT || (pressed == SOFTKEY_MEASURE && checkPointIdUsable(m_pointId, false)))
        {
            // The coordinates go along with the id, INVALID_DOUBLE included when they are not
            // known.
            m_data.enteredId.assign(m_pointId);
            m_data.enteredEasting = m_easting;
            m_data.enteredNorthing = m_northing;
            m_data.enteredHeight = m_height;
            leaveWith(10, command);
        }
        else if (pressed == SOFTKEY_MEASURE)
        {
            // No usable id was typed, so the record's entered values stay as they are.
            leaveWith(1, command);
        }
        else
        {
            // Back, or a softkey not named above, gives 4.
            leaveWith(4, command);
        }
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

bool FstTargetDlgC::isUsable() const
{
    // Of the fields only the softkey bar is checked.
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && getKind() == KIND;
}
