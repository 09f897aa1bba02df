/*
 * Keeps one program alive across the applications that run above it. stop() leaves the current
 * dialog in m_parkedDialog; start() lets resumeParked() change it, creates a panel only if nothing
 * is parked or shown, and then hands it to startWithParked(). A key passes through the next
 * handler, onKeyLeft() and filterCommand() in that order, each seeing what the one before left in
 * command. readFoundPoint() stands apart from this and only fills the caller's variables.
 */
#include "app/programs/SetupFirstApplC.h"

#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/menus/InitDlgC.h"
#include "app/services/PointIds.h"
#include "app/services/PointRecords.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSRecordRefT.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

#include <cstdio>

SetupFirstApplC::SetupFirstApplC(TEXT_ID titleText, std::uint8_t programCode)
    : m_parkedDialog(nullptr), m_setupCommand(CMD_KIND_USER, 0), m_programCode(programCode)
{
    m_title.loadText(titleText);
}

SetupFirstApplC::~SetupFirstApplC()
{
    deleteDialogs();
}

void SetupFirstApplC::deleteDialogs()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
    // Setting the pointer to null allows a second call: a derived destructor calls this first, and
    // the base destructor then finds an empty stack and deletes a null pointer.
    delete m_parkedDialog;
    m_parkedDialog = nullptr;
}

DialogAdgC* SetupFirstApplC::createSetupDialog()
{
    return new InitDlgC(SETUP_DIALOG, &m_title, InitDlgC::START_SOFTKEY, &m_setupCommand, m_programCode);
}

bool SetupFirstApplC::start()
{
    // May put the dialog of the next step in the parked one's place.
    if (m_parkedDialog != nullptr)
        resumeParked();
    if (m_parkedDialog == nullptr && getTopDialog() == nullptr)
    {
        // A panel that was not pushed still belongs to this method. After the delete there is no
        // top dialog, so start() returns false.
        DialogAdgC* setup = createSetupDialog();
        if (!pushDialog(setup))
            delete setup;
    }
    return startWithParked(m_parkedDialog) && hasTopDialog();
}

bool SetupFirstApplC::stop()
{
    return stopAndPark(m_parkedDialog, FNC_DIALOG);
}

bool SetupFirstApplC::hasTopDialog() const
{
    return getTopDialog() != nullptr;
}

void SetupFirstApplC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
        onKeyLeft(*key, command);
    // The target is set before the filter runs, so a command that came back without one is
    // filtered as this program's own.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void SetupFirstApplC::onKeyLeft(const KeyEvtC& key, CommandC*& command)
{
    if (key.getKeyCode() != KEY_ESC)
        return;
    auto* replace = new DlgCmdC();
    replace->setOperation(createSetupDialog(), DLG_OP_REPLACE);
    replace->setExecutor(this);
    command = replace;
}

void SetupFirstApplC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserApplicationC::filterCommand(command);
        return;
    }
    InitDlgC::confirmSetup(
        *this, SETUP_DIALOG, false,
        [](ApplicationC& program) -> DialogAdgC* {
            // The cast relies on getting back the program passed as *this.
            return static_cast<SetupFirstApplC&>(program).createFirstDialog();
        },
        command);
}

void SetupFirstApplC::readFoundPoint(const FSRecordRefT& ref, char* id, double& east, double& north, double& height,
                                     bool& relative, FSRecordRefT& station)
{
    // Set before the type is looked at, so an unsupported type or a measurement that does not load
    // returns missing coordinates and no id.
    east = north = height = INVALID_DOUBLE;
    relative = false;
    station = FSRecordRefT::empty();
    id[0] = '\0';
    switch (ref.type)
    {
    case FS_ITEM_STATION:
    case FS_ITEM_FIXED_POINT:
    case FS_ITEM_UGT_TARGET_POINT:
    case FS_ITEM_UGT_FIXED_POINT:
    case FS_ITEM_HIDDEN_POINT_TARGET:
        if (!readPointRecord(ref, id, &east, &north, &height, nullptr, nullptr, nullptr, false))
            east = north = height = INVALID_DOUBLE;
        break;
    case FS_ITEM_MEASUREMENT:
    {
        FSMeasurementC measurement;
        if (!measurement.load(ref))
            break;
        std::snprintf(id, POINT_ID_BUFFER_SIZE, "%s", measurement.getPointId());
        east = measurement.getEasting();
        north = measurement.getNorthing();
        height = measurement.getHeight();
        // Written as a negated comparison so that NaN, which compares false with everything, also
        // counts as a missing height.
        if (!(height < INVALID_DOUBLE))
        {
            // No absolute height: the height difference from its station.
            height = measurement.getHeightDifference();
            measurement.getStationRef(station);
            relative = true;
        }
        break;
    }
    default:
        break;
    }
}
