/*
 * Shows the station's id, instrument height and coordinates and lets the height be changed.
 * activate loads the members from the device, and the fields work on those members through
 * pointers. Softkeys and a committed height come back to filterCommand as the dialog's own user
 * command, whose target tells the sender. Set, close and escape end in close(), which hands the
 * application a close command instead of closing the dialog on the spot.
 */
#include "app/programs/height/HgtStationDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/height/HgtApplC.h"
#include "app/services/MeasuredValues.h"

namespace
{
constexpr unsigned short HGTSTATION_INSTRUMENT_HEIGHT = 88;

// Gives INVALID_DOUBLE unless the read returns 1; the display variant is dropped.
double hgtStationValue(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    return getSysValueOrInvalid(id, VALUE_CURRENT, display, value) == 1 ? value : INVALID_DOUBLE;
}
} // namespace

HgtStationDlgC::HgtStationDlgC(HgtApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_instrumentHeight(INVALID_DOUBLE),
      m_coordinates{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE},
      m_command(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID))
{
    m_stationField = new PointNoAdgC(STATION_FIELD, &m_stationId, nullptr);
    m_instrumentField = new DistanceAdgC(INSTRUMENT_FIELD, &m_instrumentHeight, &m_command, 0, INVALID_DOUBLE);
    m_coordinateFields[0] = new CoordinateAdgC(5003, &m_coordinates[0], nullptr, 0, INVALID_DOUBLE);
    m_coordinateFields[1] = new CoordinateAdgC(5004, &m_coordinates[1], nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(5005, &m_coordinates[2], nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_SET, &m_command);
    m_softkeys->addSoftkey(KEY_CLOSE, &m_command);
}

HgtStationDlgC::~HgtStationDlgC()
{
    // Hidden first, while the fields it shows still exist.
    hide();
    delete m_softkeys;
    delete m_heightField;
    delete m_coordinateFields[1];
    delete m_coordinateFields[0];
    delete m_instrumentField;
    delete m_stationField;
}

bool HgtStationDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_stationField->isUsable() &&
           m_instrumentField->isUsable();
}

void HgtStationDlgC::activate()
{
    char id[DEV_SYS_TEXT_SIZE] = {};
    // A failed read shows an empty id, whatever the call left in the buffer.
    if (devGetSysAscii(912, id) != 0)
        id[0] = '\0';
    m_stationId.assignNarrow(id);
    m_instrumentHeight = hgtStationValue(HGTSTATION_INSTRUMENT_HEIGHT);
    // Values 84, 85 and 86 land in indexes 0 to 2, shown by fields 5003, 5004 and 5005.
    for (int i = 0; i < 3; ++i)
        m_coordinates[i] = hgtStationValue(static_cast<unsigned short>(84 + i));
    // Comes last, as the fields display the members filled above.
    UserDialogAdgC::activate();
}

void HgtStationDlgC::close(CommandC*& command)
{
    // The incoming command is destroyed here, so callers must not keep a pointer to it.
    delete command;
    auto* close = new DlgCmdC();
    close->setOperation(this, DLG_OP_CLOSE);
    close->setTarget(this);
    close->setExecutor(&m_app);
    command = close;
}

void HgtStationDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // Escape is taken before the base class sees it, and an edited height stays unwritten.
    if (key != nullptr && key->getKeyCode() == KEY_ESC)
    {
        close(command);
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
}

void HgtStationDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    if (command->getTarget() == m_softkeys)
    {
        if (m_softkeys->getPressedSoftkey() == KEY_SET)
        {
            // The model takes the height only once the device has accepted it (0), so a refused
            // value does not reach the result.
            if (devSetSysValue(HGTSTATION_INSTRUMENT_HEIGHT, m_instrumentHeight, false) == 0)
                m_app.getModel().m_result.instrumentHeight = m_instrumentHeight;
        }
        close(command);
        return;
    }
    // Committing the height alone writes nothing.
    delete command;
    command = new NopCmdC();
}
