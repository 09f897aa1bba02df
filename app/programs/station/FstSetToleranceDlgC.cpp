/*
 * Edits the tolerance check and its four limits on member copies read from the instrument in the
 * constructor. Key events become commands in handleEvent, and filterCommand acts on those from the
 * softkey bar and the mode list. A mode change goes through setMode, which keeps flag, list and
 * limit fields in step. Only save writes back, and the dialog then ends through a close command
 * aimed at itself.
 */
#include "app/programs/station/FstSetToleranceDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/programs/station/FreeStationDataT.h"
#include "platform/CoreTypes.h"

// The fields are given the addresses of the m_limits elements, so the limits are read first. A
// status that cannot be read counts as 0, check off, and a limit that cannot be read stays
// INVALID_DOUBLE.
FstSetToleranceDlgC::FstSetToleranceDlgC(FreeStationDataT& data)
    : UserDialogAdgC(DIALOG_ID), m_data(data), m_modeOn(false),
      m_limits{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, m_prototype(DIALOG_ID, -1)
{
    m_modeOn = devGetStatusOr(CHECK_STATUS, 0) == 1;
    for (int i = 0; i < LIMITS; ++i)
        m_limits[i] = devGetSysValueOr(static_cast<unsigned short>(FIRST_LIMIT + i), INVALID_DOUBLE);
    m_modeList = new SelectionListAdgC(MODE_LIST);
    m_modeList->addItemTextId(TEXT_OFF, &m_prototype);
    m_modeList->addItemTextId(TEXT_ON, &m_prototype);
    // Index 0 is off and 1 is on, from the order in which the two items were added; setMode relies
    // on the same order.
    m_modeList->setSelectionAndInitial(m_modeOn ? 1 : 0);
    m_eastingField = new DistanceAdgC(EASTING_FIELD, &m_limits[0], &m_prototype, 0, 0.0);
    m_northingField = new DistanceAdgC(NORTHING_FIELD, &m_limits[1], &m_prototype, 0, 0.0);
    m_heightField = new DistanceAdgC(HEIGHT_FIELD, &m_limits[2], &m_prototype, 0, 0.0);
    m_orientationField = new AngleAdgC(ORIENTATION_FIELD, &m_limits[3], &m_prototype, 0);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_BACK, &m_prototype);
    m_softkeys->addSoftkey(KEY_SAVE, &m_prototype);
}

FstSetToleranceDlgC::~FstSetToleranceDlgC()
{
    hide();
    delete m_softkeys;
    delete m_orientationField;
    delete m_heightField;
    delete m_northingField;
    delete m_eastingField;
    delete m_modeList;
}

// The caller owns the new command and must have deleted the one it replaces.
CommandC* FstSetToleranceDlgC::makeClose()
{
    auto* close = new DlgCmdC(DIALOG_ID);
    close->setOperation(this, DLG_OP_CLOSE);
    close->setTarget(this);
    return close;
}

// Brings the four limit fields in line with m_modeOn; needed after each change of the mode and on
// activation.
void FstSetToleranceDlgC::showLimits()
{
    AdgetC* fields[] = {m_eastingField, m_northingField, m_heightField, m_orientationField};
    for (AdgetC* field : fields)
    {
        if (m_modeOn)
            onFocusLeave(*field, *this);
        else
            onFocusEnter(*field, *this);
    }
}

void FstSetToleranceDlgC::activate()
{
    DialogAdgC::activate();
    showLimits();
}

void FstSetToleranceDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // A key that the base class has already turned into a command is not handled a second time.
    if (key == nullptr || command != nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code == KEY_ESC)
    {
        command = makeClose();
    }
    else if (code >= KEY_USER1 && code <= KEY_SYSTEM)
    {
        // The alarm sounds for these keys, and the command sent has the dialog itself as target,
        // so neither the softkey nor the list branch of filterCommand takes it.
        devBeepAlarm();
        command = m_prototype.clone();
        command->setTarget(this);
    }
}

void FstSetToleranceDlgC::setMode(bool on)
{
    m_modeOn = on;
    m_modeList->select(on ? 1 : 0);
    showLimits();
}

void FstSetToleranceDlgC::save()
{
    // Limits edited before the check was switched off are dropped here; the instrument keeps its
    // old ones.
    if (!m_modeOn)
    {
        devSetStatus(CHECK_STATUS, 0);
        return;
    }
    devSetStatus(CHECK_STATUS, 1);
    // Same numbering as in the constructor: index 2, the height, goes to system value 432.
    for (int i = 0; i < LIMITS; ++i)
        devSetSysValue(static_cast<unsigned short>(FIRST_LIMIT + i), m_limits[i], false);
}

void FstSetToleranceDlgC::filterCommand(CommandC*& command)
{
    // Only this dialog's own user commands are looked at; the rest is left to the base class.
    if (command == nullptr || command->getKind() != CMD_KIND_USER_DLG || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    if (from == m_softkeys)
    {
        const std::int16_t pressed = m_softkeys->getPressedSoftkey();
        // Saving comes before the close command is made, and Back skips it, which leaves the
        // instrument's settings as they were.
        if (pressed == KEY_SAVE)
            save();
        if (pressed == KEY_SAVE || pressed == KEY_BACK)
        {
            delete command;
            command = makeClose();
        }
        return;
    }
    if (from == m_modeList)
    {
        // Chosen by text id, not by position; a selection that is neither text changes nothing.
        const TEXT_ID selected = m_modeList->getSelectedTextId();
        if (selected == TEXT_ON)
            setMode(true);
        else if (selected == TEXT_OFF)
            setMode(false);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

bool FstSetToleranceDlgC::isUsable() const
{
    // The data record is used for this check alone; the limits do not come from it.
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_eastingField->isUsable() &&
           m_northingField->isUsable() && m_heightField->isUsable() && m_orientationField->isUsable() &&
           isFreeStationDataValid(m_data);
}
