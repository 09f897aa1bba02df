#include "app/programs/cogo/ProApplC.h"

#include <cstdio>

#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/QuillIC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/cogo/ProPointDlgC.h"
#include "app/programs/cogo/ProResCoordDlgC.h"
#include "app/programs/cogo/ProSelectDlgC.h"
#include "app/programs/survey/ArePointSelectedDlgC.h"
#include "app/services/ErrPtnCrdDlgC.h"
#include "app/services/NoComputationPossibleDlgC.h"
#include "app/services/PointIds.h"
#include "app/services/PointRecords.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

ProApplC::ProApplC() : m_programDialog(nullptr), m_setupCommand(CMD_KIND_USER, 0)
{
    m_title.loadText(TITLE_TEXT);
}

ProApplC::~ProApplC()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
    delete m_programDialog;
    m_programDialog = nullptr;
}

ProApplC* ProApplC::current()
{
    QuillIC* main = QuillIC::instance();
    return main != nullptr ? dynamic_cast<ProApplC*>(main->getTopApplication()) : nullptr;
}

DialogAdgC* ProApplC::createSetupDialog()
{
    return new InitDlgC(SETUP_DIALOG, &m_title, InitDlgC::START_SOFTKEY, &m_setupCommand, ProDataC::PROGRAM_CODE);
}

bool ProApplC::start()
{
    if (m_programDialog != nullptr && m_data.isPickPending())
    {
        // May put the dialog of the next step in the parked one's place.
        m_data.setPickPending(false);
        takePickedPoint();
    }
    if (m_programDialog == nullptr && getTopDialog() == nullptr)
    {
        DialogAdgC* setup = createSetupDialog();
        if (!pushDialog(setup))
            delete setup;
    }
    return startWithParked(m_programDialog) && hasDialog();
}

bool ProApplC::stop()
{
    return stopAndPark(m_programDialog, FNC_DIALOG);
}

bool ProApplC::hasDialog() const
{
    return getTopDialog() != nullptr;
}

void ProApplC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr && key->getKeyCode() == KEY_ESC)
    {
        auto* replace = new DlgCmdC();
        replace->setOperation(createSetupDialog(), DLG_OP_REPLACE);
        replace->setExecutor(this);
        command = replace;
    }
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void ProApplC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        onUserCommand(command);
    else
        UserApplicationC::filterCommand(command);
}

void ProApplC::onUserCommand(CommandC*& command)
{
    InitDlgC::confirmSetup(
        *this, SETUP_DIALOG, false,
        [](ApplicationC& program) -> DialogAdgC* { return new ProSelectDlgC(&static_cast<ProApplC&>(program)); },
        command);
}

bool ProApplC::takeInput(std::int32_t kind, const FixStringT& id, double east, double north, double height,
                         bool relative, const FSRecordRefT& station)
{
    switch (kind)
    {
    case PROJECTION_BASE_POINT_1:
        m_data.setBasePoint1Id(id);
        break;
    case PROJECTION_BASE_POINT_2:
        m_data.setBasePoint2Id(id);
        break;
    default:
        m_data.setProjectPointId(id);
        break;
    }
    if (!m_data.setProjectionInput(kind, east, north, height, relative, station.key, station.type))
    {
        // A base point 2 of another height kind than base point 1.
        ErrPtnCrdDlgC box;
        box.run();
        return false;
    }
    FixStringT next = id;
    incrementPointIdString(next, false);
    setPointIdText(next, 0);
    return true;
}

void ProApplC::takePickedPoint()
{
    FixStringT id;
    PointLookupC& lookup = m_data.getLookup();
    lookup.takeResult(&id);
    const FSRecordRefT ref = lookup.readFoundPoint();
    if (!ref.isValid() || m_programDialog == nullptr)
        return;
    double east = INVALID_DOUBLE;
    double north = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    bool relative = false;
    FSRecordRefT station = FSRecordRefT::empty();
    char narrowId[POINT_ID_BUFFER_SIZE] = {};
    switch (ref.type)
    {
    case FS_ITEM_STATION:
    case FS_ITEM_FIXED_POINT:
    case FS_ITEM_UGT_TARGET_POINT:
    case FS_ITEM_UGT_FIXED_POINT:
    case FS_ITEM_HIDDEN_POINT_TARGET:
        if (!readPointRecord(ref, narrowId, &east, &north, &height, nullptr, nullptr, nullptr, false))
            east = north = height = INVALID_DOUBLE;
        break;
    case FS_ITEM_MEASUREMENT:
    {
        FSMeasurementC measurement;
        if (!measurement.load(ref))
            break;
        std::snprintf(narrowId, sizeof narrowId, "%s", measurement.getPointId());
        east = measurement.getEasting();
        north = measurement.getNorthing();
        height = measurement.getHeight();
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
    // The id the record holds, never the one the search was started with.
    id.assignNarrow(narrowId);
    if (id.isEmpty() || !(east < INVALID_DOUBLE) || !(north < INVALID_DOUBLE) || !(height < INVALID_DOUBLE))
    {
        ErrPtnCrdDlgC box;
        box.run();
        return;
    }
    DialogAdgC* replacement = nullptr;
    switch (m_programDialog->getId())
    {
    case ProPointDlgC::BASE_POINT_1:
        if (!takeInput(PROJECTION_BASE_POINT_1, id, east, north, height, relative, station))
            return;
        replacement = new ProPointDlgC(ProPointDlgC::BASE_POINT_2);
        break;
    case ProPointDlgC::BASE_POINT_2:
        if (!takeInput(PROJECTION_BASE_POINT_2, id, east, north, height, relative, station))
            return;
        if (!m_data.checkBaseLine())
        {
            NoComputationPossibleDlgC box;
            box.run();
            return;
        }
        // Taken once: the pending flag stays clear, so the next return from
        // another application does not take the same point again.
        m_data.setBaseLineDefined();
        replacement = new ProSelectDlgC(this);
        break;
    case ProPointDlgC::PROJECT_POINT:
        if (!takeInput(PROJECTION_POINT, id, east, north, height, relative, station))
            return;
        m_data.projectPointOnBaseLine();
        replacement = new ProResCoordDlgC();
        break;
    default:
        return;
    }
    // The dialog of the next step is parked in its place and pushed by start.
    delete m_programDialog;
    m_programDialog = replacement;
    ArePointSelectedDlgC box;
    box.run();
}
