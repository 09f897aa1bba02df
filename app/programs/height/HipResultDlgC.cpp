/*
 * Shows the computed tip with an editable point id and code, and records it on request. The
 * coordinates are copied once in the constructor, while the point id is prepared at each
 * activation. A softkey press arrives in filterCommand, which checks the id, calls
 * storeHiddenPoint and only after its success replaces the idle command with VALUE_END or
 * VALUE_GO_ON. A failed check or store therefore leaves the dialog without an answer.
 */
#include "app/programs/height/HipResultDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/height/HiddenPointApplC.h"
#include "app/programs/height/HipRecResultC.h"
#include "app/programs/height/HipTargetStore.h"
#include "app/services/InfoRs232DlgC.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short HIPRESULT_SERIAL = 76;
} // namespace

HipResultDlgC::HipResultDlgC(HiddenPointApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_command(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID))
{
    // The values are copied, so a tip computed later does not reach a dialog that already exists.
    const HipCoordPointC& tip = m_app.getCalc().getTipPoint();
    m_easting = tip.easting;
    m_northing = tip.northing;
    m_height = tip.height;
    m_pointField = new PointNoAdgC(POINT_ID, &m_pointId, &m_command);
    m_pointField->addOptions(1);
    m_codeField = new StringAdgC(CODE, &m_code, &m_command);
    double* values[3] = {&m_easting, &m_northing, &m_height};
    // The ids 3233, 3234 and 3235 for easting, northing and height lie between CODE (3232) and
    // SOFTKEY_BAR (3236).
    for (int i = 0; i < 3; ++i)
        m_coordinateFields[i] =
            new CoordinateAdgC(static_cast<std::int16_t>(3233 + i), values[i], nullptr, 0, INVALID_DOUBLE);
    m_title.loadText(m_app.getStartFlag() == HiddenPointApplC::START_FUNCTION_MENU ? TITLE_FUNCTION_MENU
                                                                                     : TITLE_OFFSETS);
    m_titleField = new TitleStringAdgC(TITLE, &m_title);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (const std::int16_t key : {KEY_RECORD_END, KEY_RECORD_NEW, KEY_NONE})
        m_softkeys->addSoftkey(key, &m_command);
}

HipResultDlgC::~HipResultDlgC()
{
    // Hidden first, because the fields about to be deleted belong to the dialog on display.
    hide();
    delete m_softkeys;
    delete m_titleField;
    for (CoordinateAdgC* field : m_coordinateFields)
        delete field;
    delete m_codeField;
    delete m_pointField;
}

bool HipResultDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_pointField->isUsable() && m_codeField->isUsable() &&
           m_titleField->isUsable() && m_softkeys->isUsable();
}

void HipResultDlgC::activate()
{
    // The id has to be set before the base class activates the dialog, so that the field starts
    // with the new one.
    setNextFreePointId(m_pointId, 0, false);
    UserDialogAdgC::activate();
}

void HipResultDlgC::deactivate()
{
    UserDialogAdgC::deactivate();
}

// Returns false only when storeHipTarget fails; the id is then not moved on and no confirmation is
// shown, so the same point can be tried again.
bool HipResultDlgC::storeHiddenPoint()
{
    if (devGetStatusOr(HIPRESULT_SERIAL, 0) != 0)
    {
        // Records go to the serial interface: the tip is neither stored
        // nor sent, and the box says so.
        InfoRs232DlgC box;
        box.run();
        return true;
    }
    if (!storeHipTarget(m_pointId, &m_code, m_easting, m_northing, m_height, HiddenPointApplC::PROGRAM_CODE))
        return false;
    // Runs only after the point is stored, since the id just used is now taken.
    checkDoublePointId(m_pointId, 0, true, false);
    HipRecResultC box;
    box.run();
    return true;
}

void HipResultDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // KEY_SYSTEM is answered with a beep and an idle command, so it never reaches the base class
    // while the tip is shown.
    if (key != nullptr && key->getKeyCode() == KEY_SYSTEM)
    {
        devBeepAlarm();
        command = new NopCmdC();
        command->setTarget(this);
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
}

void HipResultDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    const std::int16_t pressed = from == m_softkeys ? m_softkeys->getPressedSoftkey() : 0;
    delete command;
    // The idle command is put in place before the checks, so each early way out still hands back a
    // valid command.
    command = new NopCmdC();
    // Every answer of the dialog asks for a usable point id first.
    if (!checkPointIdUsable(m_pointId, true))
        return;
    // KEY_NONE and edits of the id or code end with the idle command; only the two record keys go
    // on to store.
    if ((pressed == KEY_RECORD_END || pressed == KEY_RECORD_NEW) && storeHiddenPoint())
    {
        // The idle command set above is owned here and has to be freed before the answer takes its
        // place.
        delete command;
        command = new UserDlgCmdC(0, pressed == KEY_RECORD_END ? HiddenPointApplC::VALUE_END
                                                               : HiddenPointApplC::VALUE_GO_ON);
        command->setTarget(this);
    }
}
