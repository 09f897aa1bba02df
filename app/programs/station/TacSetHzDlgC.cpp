#include "app/programs/station/TacSetHzDlgC.h"

#include <cmath>
#include <cstring>
#include <string>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/GraphicsServicesIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TamselC.h"
#include "app/services/CurrentJob.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short TACSETHZ_HZ = 21;
constexpr unsigned short TACSETHZ_BACKSIGHT_ID = 72;
constexpr unsigned short TACSETHZ_ORIENTATION = 426;
constexpr unsigned short TACSETHZ_HZ_FACE = 121;
constexpr unsigned short TACSETHZ_FACE = 122;
constexpr double TACSETHZ_TWO_PI = 2.0 * 3.14159265358979323846;

double tacSetHzTurn(double angle)
{
    return std::fmod(angle + TACSETHZ_TWO_PI, TACSETHZ_TWO_PI);
}
} // namespace

TacSetHzDlgC::TacSetHzDlgC(std::uint8_t programCode, double hz)
    : UserDialogAdgC(DIALOG_ID), m_hz(hz), m_programCode(programCode), m_firstActivation(true), m_hzSet(false),
      m_command(CMD_KIND_USER, 0)
{
    m_hzField = new AngleAdgC(HZ_FIELD, &m_hz, &m_command, 21);
    m_pointIdField = new PointNoAdgC(POINT_ID_FIELD, &m_backsightId, &m_command);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(SOFTKEY_HZ0, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_SET, &m_command);
}

TacSetHzDlgC::~TacSetHzDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_pointIdField;
    delete m_hzField;
}

void TacSetHzDlgC::activate()
{
    UserDialogAdgC::activate();
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    char id[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(TACSETHZ_BACKSIGHT_ID, id) == DEV_RC_OK)
    {
        // The next backsight is the one after the last target.
        incrementPointId(id, false);
        checkDoublePoint(id, 0, false, false);
        m_backsightId.assignNarrow(id);
    }
    else
    {
        m_backsightId.clear();
    }
    if (!(m_hz < INVALID_DOUBLE))
    {
        double display = 0.0;
        double current = INVALID_DOUBLE;
        m_hz = getSysValueOrInvalid(TACSETHZ_HZ, VALUE_CURRENT, display, current) != 0 ? current : 0.0;
    }
}

void TacSetHzDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr && key->getKeyCode() == KEY_ESC)
    {
        auto* close = new DlgCmdC();
        close->setOperation(nullptr, DLG_OP_CLOSE);
        close->setTarget(this);
        command = close;
    }
    filterCommand(command);
}

void TacSetHzDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    if (command->getTarget() == m_pointIdField)
    {
        if (checkPointIdUsable(m_backsightId, true))
        {
            checkDoublePointId(m_backsightId, 0, false, true);
            delete command;
            command = nullptr;
        }
        else
        {
            delete command;
            command = new NopCmdC();
        }
        return;
    }
    if (command->getTarget() == m_softkeys)
    {
        const std::int16_t pressed = m_softkeys->getPressedSoftkey();
        if (pressed == SOFTKEY_HZ0)
        {
            m_hz = 0.0;
            if (TamselC* main = TamselC::getInstance())
                main->onIdle();
            delete command;
            command = new NopCmdC();
        }
        else if (pressed == SOFTKEY_SET)
        {
            setHz(command);
        }
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

bool TacSetHzDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND;
}

void TacSetHzDlgC::setHz(CommandC*& command)
{
    delete command;
    command = nullptr;
    GraphicsServicesIC* graphics = GraphicsServicesIC::instance();
    if (graphics != nullptr)
        graphics->beginBusyState(21, 2);
    do
    {
        if (checkCompensatorInRange(true) == 0)
        {
            command = new NopCmdC();
            break;
        }
        // Corrections, station and orientation (target and result) reach
        // the job together or not at all: one transaction, made and
        // attached before it begins. The circle is set once the records are
        // written and the set holds only with the commit: a failed write
        // (its box shown) leaves the circle, the orientation in force and
        // the dialog with its entry as they were.
        FSWriteTransactionC whole = beginJobAction();
        ensureJobOpen(m_programCode);
        FSRecordRefT corrections;
        FSRecordRefT station;
        // Each writer shows its box when it fails.
        if (!recordCorrectionsIfNeeded(m_programCode, 0, &corrections) ||
            !recordStationIfNeeded(m_programCode, 0, &station))
        {
            command = new NopCmdC();
            break;
        }
        char id[DEV_SYS_TEXT_SIZE] = {};
        if (!m_backsightId.toNarrow(id, sizeof id))
            id[0] = '\0';

        m_hzSet = false;
        clearDistanceMeasurement();
        storeTempCoordinates(INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE);
        double display = 0.0;
        double reading = INVALID_DOUBLE;
        if (devGetSysValue(TACSETHZ_HZ, VALUE_CURRENT, display, reading) != DEV_RC_OK)
            break;
        const double entered = tacSetHzTurn(m_hz);
        // The orientation record reads the backsight, the face and the
        // orientation from the system values: set for it, put back when the
        // set does not hold.
        char oldId[DEV_SYS_TEXT_SIZE] = {};
        if (devGetSysAscii(TACSETHZ_BACKSIGHT_ID, oldId) != DEV_RC_OK)
            oldId[0] = '\0';
        short oldFace = 0;
        devGetStatus(TACSETHZ_HZ_FACE, oldFace);
        const double oldOrientation = devGetSysValueOr(TACSETHZ_ORIENTATION, INVALID_DOUBLE);
        // Held by value: it may run when the transaction rolls back.
        auto putBack = [oldIdText = std::string(oldId), oldFace, oldOrientation] {
            devSetSysAscii(TACSETHZ_BACKSIGHT_ID, oldIdText.c_str());
            devSetStatus(TACSETHZ_HZ_FACE, oldFace);
            devSetSysValue(TACSETHZ_ORIENTATION, oldOrientation, false);
        };
        devSetSysAscii(TACSETHZ_BACKSIGHT_ID, id);
        // The circle is set on the face the telescope is in now: a reading
        // on the other face is turned by a half turn against it.
        short face = 0;
        devGetStatus(TACSETHZ_FACE, face);
        devSetStatus(TACSETHZ_HZ_FACE, face);
        devSetSysValue(TACSETHZ_ORIENTATION, entered, false);
        const double correction = tacSetHzTurn(entered - reading);
        if (!recordOrientation(m_programCode, 0, false, entered, correction, 0, nullptr, corrections, station,
                               false))
        {
            putBack();
            command = new NopCmdC();
            break;
        }
        if (devSetSysValue(TACSETHZ_HZ, entered, false) != DEV_RC_OK)
        {
            putBack();
            break;
        }
        // When the records are undone (a failed commit here, or a rollback
        // of an action around this one) the circle reads as it did and the
        // orientation in force is the one before.
        FSWriteTransactionC::onRollback([putBack, reading] {
            devSetSysValue(TACSETHZ_HZ, reading, false);
            putBack();
        });
        if (!commitJobAction(whole))
        {
            command = new NopCmdC();
            break;
        }
        m_hzSet = true;
    } while (false);
    if (graphics != nullptr)
        graphics->endBusyState();
    if (command != nullptr)
        return;
    if (m_hzSet)
    {
        auto* close = new DlgCmdC();
        close->setOperation(nullptr, DLG_OP_CLOSE);
        close->setTarget(this);
        command = close;
        return;
    }
    devBeepAlarm();
    command = new NopCmdC();
}
