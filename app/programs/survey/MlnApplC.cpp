#include "app/programs/survey/MlnApplC.h"

#include <cstdio>

#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/survey/ArePointSelectedDlgC.h"
#include "app/programs/survey/MlnCalcC.h"
#include "app/programs/survey/MlnMeasPolygonal1DlgC.h"
#include "app/programs/survey/MlnMeasPolygonal2DlgC.h"
#include "app/programs/survey/MlnMeasRadial1DlgC.h"
#include "app/programs/survey/MlnMeasRadial2DlgC.h"
#include "app/programs/survey/MlnPolyResultDlgC.h"
#include "app/programs/survey/MlnRadialResultDlgC.h"
#include "app/programs/survey/MlnSelectDlgC.h"
#include "app/services/ErrPtnCrdDlgC.h"
#include "app/services/NoComputationPossibleDlgC.h"
#include "app/services/PointRecords.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

MlnApplC::MlnApplC() : m_resumeDialog(nullptr), m_calc(new MlnCalcC()), m_setupCommand(CMD_KIND_USER, 0)
{
    m_title.loadText(TITLE_TEXT);
}

MlnApplC::~MlnApplC()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
    delete m_resumeDialog;
    m_resumeDialog = nullptr;
    delete m_calc;
    m_calc = nullptr;
}

DialogAdgC* MlnApplC::createSetupDialog()
{
    return new InitDlgC(SETUP_DIALOG, &m_title, InitDlgC::START_SOFTKEY, &m_setupCommand, MlnCalcC::PROGRAM_CODE);
}

bool MlnApplC::start()
{
    if (m_resumeDialog != nullptr && m_calc->m_searchPending)
    {
        // May park the dialog of the next step in its place.
        m_calc->m_searchPending = false;
        takeFoundPoint();
    }
    if (m_resumeDialog == nullptr && getTopDialog() == nullptr)
    {
        DialogAdgC* setup = createSetupDialog();
        if (!pushDialog(setup))
            delete setup;
    }
    return startWithParked(m_resumeDialog) && hasTopDialog();
}

bool MlnApplC::stop()
{
    return stopAndPark(m_resumeDialog, FNC_DIALOG);
}

bool MlnApplC::hasTopDialog() const
{
    return getTopDialog() != nullptr;
}

void MlnApplC::handleEvent(EventC* event, CommandC*& command)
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

void MlnApplC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        onSetupConfirmed(command);
    else
        UserApplicationC::filterCommand(command);
}

void MlnApplC::onSetupConfirmed(CommandC*& command)
{
    InitDlgC::confirmSetup(
        *this, SETUP_DIALOG, false,
        [](ApplicationC& program) -> DialogAdgC* { return new MlnSelectDlgC(&static_cast<MlnApplC&>(program)); },
        command);
}

void MlnApplC::takeFoundPoint()
{
    FixStringT id;
    m_calc->takeResult(&id);
    const FSRecordRefT ref = m_calc->readFoundPoint();
    if (!ref.isValid() || m_resumeDialog == nullptr)
        return;
    double easting = INVALID_DOUBLE;
    double northing = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    bool relative = false;
    std::int32_t stationRef = -1;
    std::uint8_t stationRefType = 0;
    char narrowId[18] = {};
    switch (ref.type)
    {
    case FS_ITEM_STATION:
    case FS_ITEM_FIXED_POINT:
    case FS_ITEM_UGT_TARGET_POINT:
    case FS_ITEM_UGT_FIXED_POINT:
    case FS_ITEM_HIDDEN_POINT_TARGET:
        if (!readPointRecord(ref, narrowId, &easting, &northing, &height, nullptr, nullptr, nullptr, false))
            easting = northing = height = INVALID_DOUBLE;
        break;
    case FS_ITEM_MEASUREMENT:
    {
        FSMeasurementC measurement;
        if (!measurement.load(ref))
            break;
        std::snprintf(narrowId, sizeof narrowId, "%s", measurement.getPointId());
        easting = measurement.getEasting();
        northing = measurement.getNorthing();
        height = measurement.getHeight();
        if (height == INVALID_DOUBLE)
        {
            // No absolute height: the height difference from its station.
            height = measurement.getHeightDifference();
            FSRecordRefT station;
            measurement.getStationRef(station);
            relative = true;
            stationRef = station.key;
            stationRefType = station.type;
        }
        break;
    }
    default:
        break;
    }
    if (narrowId[0] != '\0')
        id.assignNarrow(narrowId);
    if (id.isEmpty() || easting == INVALID_DOUBLE || northing == INVALID_DOUBLE || height == INVALID_DOUBLE)
    {
        ErrPtnCrdDlgC box;
        box.run();
        return;
    }
    DialogAdgC* replacement = nullptr;
    switch (m_resumeDialog->getId())
    {
    case MlnMeasPolygonal1DlgC::DIALOG_ID:
    case MlnMeasRadial1DlgC::DIALOG_ID:
    {
        const bool polygonal = m_resumeDialog->getId() == MlnMeasPolygonal1DlgC::DIALOG_ID;
        m_calc->setPoint(1, id, easting, northing, height, relative, stationRef, stationRefType);
        replacement = polygonal ? static_cast<DialogAdgC*>(new MlnMeasPolygonal2DlgC(this))
                                : static_cast<DialogAdgC*>(new MlnMeasRadial2DlgC(this));
        break;
    }
    case MlnMeasPolygonal2DlgC::DIALOG_ID:
    case MlnMeasRadial2DlgC::DIALOG_ID:
    {
        const bool polygonal = m_resumeDialog->getId() == MlnMeasPolygonal2DlgC::DIALOG_ID;
        if (!m_calc->setPoint(2, id, easting, northing, height, relative, stationRef, stationRefType))
        {
            NoComputationPossibleDlgC box;
            box.run();
            return;
        }
        replacement = polygonal ? static_cast<DialogAdgC*>(new MlnPolyResultDlgC(this))
                                : static_cast<DialogAdgC*>(new MlnRadialResultDlgC(this));
        break;
    }
    default:
        return;
    }
    // The dialog of the next step is parked in its place and pushed by start.
    delete m_resumeDialog;
    m_resumeDialog = replacement;
    ArePointSelectedDlgC box;
    box.run();
}
