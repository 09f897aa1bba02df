/*
 * Lets the user measure one point and closes itself as soon as the program data reports it
 * measured. The editable fields and the softkeys share one user command, which filterCommand()
 * sorts by sender and then by pressed softkey; onKey() reaches the same measuring methods from the
 * trigger keys. The measuring and recording run in CommonBaseDlg, and closeWhenMeasured() checks
 * the result afterwards. The fields are bound to members by address, so values written there are
 * what the fields work on.
 */
#include "app/programs/roads/road3d/Road3DMeaDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/FncDlgC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/PointIds.h"

namespace
{
constexpr unsigned short R3DMEA_REFLECTOR_HEIGHT = 87;
constexpr std::uint8_t R3DMEA_FNC_SUB_ID = 48;

// Puts a close command in place of the current one. Deleting first avoids a leak, and a null
// command is fine here, which is the case when onKey() calls it.
void r3dMeaClose(CommandC*& command)
{
    delete command;
    auto* close = new DlgCmdC();
    close->setOperation(nullptr, DLG_OP_CLOSE);
    command = close;
}
} // namespace

// The point id and reflector height get m_command and so report their entries to filterCommand();
// the other value fields get no command and only display.
Road3DMeaDlgC::Road3DMeaDlgC()
    : CommonBaseDlg(DIALOG_ID), m_reflectorHeight(INVALID_DOUBLE), m_command(CMD_KIND_USER, 0)
{
    m_pointField = new PointNoAdgC(POINT_FIELD, &m_pointId, &m_command);
    m_reflectorField = new DistanceAdgC(REFLECTOR_FIELD, &m_reflectorHeight, &m_command, 0, 0.0);
    m_hzField = new AngleAdgC(12633, &m_horizontalAngle, nullptr, 21);
    m_vField = new AngleAdgC(12634, &m_verticalAngle, nullptr, 22);
    m_distanceField = new DistanceAdgC(12635, &m_horizontalDistance, nullptr, 0, INVALID_DOUBLE);
    // Both distance fields are bound to the same member, so one measured value serves both. The
    // second easting and northing fields work the same way.
    m_distanceField2 = new DistanceAdgC(12636, &m_horizontalDistance, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(12644, &m_targetHeight, nullptr, 0, INVALID_DOUBLE);
    m_eastingField = new CoordinateAdgC(12637, &m_targetEasting, nullptr, 0, INVALID_DOUBLE);
    m_northingField = new CoordinateAdgC(12638, &m_targetNorthing, nullptr, 0, INVALID_DOUBLE);
    m_eastingField2 = new CoordinateAdgC(12639, &m_targetEasting, nullptr, 0, INVALID_DOUBLE);
    m_northingField2 = new CoordinateAdgC(12640, &m_targetNorthing, nullptr, 0, INVALID_DOUBLE);
    m_textField1 = new StringAdgC(12641, &m_text1, nullptr);
    m_textField2 = new StringAdgC(12642, &m_text2, nullptr);
    m_textField3 = new StringAdgC(12643, &m_text3, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    // All four keys send the same command, so filterCommand() has to ask the softkey bar which one
    // was pressed.
    for (std::int16_t key : {KEY_ALL, KEY_EDM, KEY_DISTANCE, KEY_RECORD})
        m_softkeys->addSoftkey(key, &m_command);
}

Road3DMeaDlgC::~Road3DMeaDlgC()
{
    // Hiding comes first because the widgets on screen still point at the fields deleted below.
    hide();
    delete m_softkeys;
    delete m_textField3;
    delete m_textField2;
    delete m_textField1;
    delete m_northingField2;
    delete m_eastingField2;
    delete m_northingField;
    delete m_eastingField;
    delete m_heightField;
    delete m_distanceField2;
    delete m_distanceField;
    delete m_vField;
    delete m_hzField;
    delete m_reflectorField;
    delete m_pointField;
}

// The height, the text lines and the second set of distance and coordinate fields are not tested
// here.
bool Road3DMeaDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_pointField->isUsable() && m_reflectorField->isUsable() &&
           m_hzField->isUsable() && m_vField->isUsable() && m_distanceField->isUsable() &&
           m_eastingField->isUsable() && m_northingField->isUsable() && m_softkeys->isUsable();
}

// Each activation takes a new free point id and reads the reflector height again, so an id typed
// before is not kept.
void Road3DMeaDlgC::activate()
{
    CommonBaseDlg::activate();
    takeNextFreePointId();
    double display = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    // A failed read resets the height, whatever the call left in it.
    if (!getSysValueOrInvalid(R3DMEA_REFLECTOR_HEIGHT, VALUE_CURRENT, display, height))
        height = INVALID_DOUBLE;
    m_reflectorHeight = height;
}

void Road3DMeaDlgC::filterCommand(CommandC*& command)
{
    // Only user commands come from this dialog's own fields and keys; the rest go to the general
    // dialog handling.
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const auto* from = command->getTarget();
    if (from == m_pointField)
    {
        checkDoublePointId(m_pointId, 0, true, true);
        replaceWithNop(command);
        return;
    }
    if (from == m_reflectorField)
    {
        // An empty entry holds INVALID_DOUBLE and is not passed on, so clearing the field leaves
        // the system's reflector height as it was.
        if (m_reflectorHeight < INVALID_DOUBLE)
            devSetSysValue(R3DMEA_REFLECTOR_HEIGHT, m_reflectorHeight, false);
        replaceWithNop(command);
        return;
    }
    if (from != m_softkeys)
    {
        replaceWithNop(command);
        return;
    }
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_ALL:
        measureAndRecord(command);
        break;
    case KEY_DISTANCE:
        measureDistance(command);
        break;
    case KEY_RECORD:
        recordPoint(command);
        break;
    case KEY_EDM:
        openEdmSettings(command);
        break;
    default:
        replaceWithNop(command);
        break;
    }
}

// Relies on the caller having reset the flag before opening the dialog, as SegmentDlgC does; an
// old 1 would close it at once. With any other value the command left by the base call stands and
// the dialog stays open.
void Road3DMeaDlgC::closeWhenMeasured(CommandC*& command)
{
    Road3DDataC* data = getData();
    if (data != nullptr && data->getPointMeasured() == 1)
        r3dMeaClose(command);
}

void Road3DMeaDlgC::recordPoint(CommandC*& command)
{
    // The base call must run first, because the flag is tested on its outcome.
    CommonBaseDlg::recordPoint(command);
    closeWhenMeasured(command);
}

void Road3DMeaDlgC::measureAndRecord(CommandC*& command)
{
    CommonBaseDlg::measureAndRecord(command);
    closeWhenMeasured(command);
}

void Road3DMeaDlgC::openEdmSettings(CommandC*& command)
{
    CommonBaseDlg::openEdmSettings(command);
}

void Road3DMeaDlgC::onMeasurementEvent(EventC* event, CommandC*& command)
{
    CommonBaseDlg::onMeasurementEvent(event, command);
}

void Road3DMeaDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // A command already set by an earlier handler wins over the key.
    if (key == nullptr || command != nullptr)
        return;
    switch (key->getKeyCode())
    {
    case KEY_ESC:
        r3dMeaClose(command);
        break;
    case KEY_USER1:
    case KEY_USER2:
        onUserKey(key->getKeyCode(), command);
        break;
    // This trigger takes a distance without recording, so it does not go through
    // closeWhenMeasured(); the other trigger does.
    case KEY_TRIGGER_2:
        measureDistance(command);
        break;
    case KEY_TRIGGER_1:
        measureAndRecord(command);
        break;
    case KEY_SYSTEM:
    {
        auto* open = new DlgCmdC();
        open->setOperation(new FncDlgC(Road3DDataC::PROGRAM_CODE, Road3DDataC::PROGRAM_CODE, R3DMEA_FNC_SUB_ID),
                           DLG_OP_OPEN);
        command = open;
        break;
    }
    default:
        break;
    }
}
