/*
 * Runs a remote stake-out screen on one calculation object taken from the application: the fields
 * point straight at its values, and a derived dialog supplies the reading of the design and the
 * computing. A remote request the dialog takes, a measurement event and a committed reflector
 * height each lead to a recompute. Commands go back to the caller as clones, so the members can
 * answer the next event too. The calculation has to outlive the dialog, while the fields are owned
 * here.
 */
#include "app/online/RsoStakeoutDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/RemoteEvtC.h"
#include "app/online/RemoteStakeoutApplC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
const unsigned short RSO_REFLECTOR_HEIGHT = 87;
// The distance meter's clear program, asked with the stop flag.
const TMC_MEASURE_PRG RSO_EDM_CLEAR = static_cast<TMC_MEASURE_PRG>(3);
} // namespace

// Without an application the calculation pointer stays null. isUsable then answers false, and
// bindCommonFields must not be called, because it dereferences that pointer.
RsoStakeoutDlgC::RsoStakeoutDlgC(std::int16_t dialogId, RemoteStakeoutApplC* application,
                                 std::uint16_t handledValue)
    : UserDialogAdgC(dialogId), m_appl(application), m_calc(application != nullptr ? &application->getCalc() : nullptr),
      m_handledCommand(CMD_KIND_USER, handledValue), m_activating(false), m_reflectorHeightField(nullptr)
{
    m_endCommand.setOperation(nullptr, APPL_OP_END);
}

RsoStakeoutDlgC::~RsoStakeoutDlgC()
{
    // Hidden while the fields still exist; they then go in reverse order of binding. All this
    // precedes the destruction of the members, because the softkey bar holds a pointer to
    // m_endCommand.
    hide();
    for (auto it = m_adgets.rbegin(); it != m_adgets.rend(); ++it)
        delete *it;
}

void RsoStakeoutDlgC::bindCommonFields(const CommonIdsT& ids)
{
    StakeoutCalcC& c = *m_calc;
    m_adgets.push_back(new PointNoAdgC(ids.pointId, &c.m_targetId, nullptr));
    // This pointer is kept beside the owning vector so that filterCommand can tell this field's
    // commit from other user commands; it must not be deleted on its own.
    m_reflectorHeightField = new DistanceAdgC(ids.reflectorHeight, &c.m_reflectorHeight, &m_handledCommand, 0, 0.0);
    m_adgets.push_back(m_reflectorHeightField);
    m_adgets.push_back(new AngleDifferenceAdgC(ids.deltaHz, &c.m_deltaHz, nullptr, 0));
    m_adgets.push_back(new NumericAdgC(ids.ppm, &c.m_atmosphericPpm, nullptr));
    bindDistance(ids.prismConstant, &c.m_prismConstant);
    m_adgets.push_back(new StringAdgC(ids.text, &c.m_coordSourceText, nullptr));
    auto* softkeys = new SoftkeysAdgC(ids.softkeys);
    softkeys->addSoftkey(ids.endKey, &m_endCommand);
    m_adgets.push_back(softkeys);
}

void RsoStakeoutDlgC::bindDistance(std::int16_t id, double* value)
{
    m_adgets.push_back(new DistanceAdgC(id, value, nullptr, 0, INVALID_DOUBLE));
}

void RsoStakeoutDlgC::bindCoordinate(std::int16_t id, double* value)
{
    m_adgets.push_back(new CoordinateAdgC(id, value, nullptr, 0, INVALID_DOUBLE));
}

void RsoStakeoutDlgC::bindAngle(std::int16_t id, double* value, std::int16_t valueType)
{
    m_adgets.push_back(new AngleAdgC(id, value, nullptr, valueType));
}

double RsoStakeoutDlgC::readTempValue(unsigned short id)
{
    char* text = nullptr;
    double display = 0.0;
    double stored = INVALID_DOUBLE;
    SPL_UNIT kind = SPL_UNIT_TEXT;
    char precision = 0;
    // A text entry has no number to give, so it ends in INVALID_DOUBLE just like a failed read.
    if (devGetTempPoolData(id, text, display, stored, kind, precision) != 0 || kind == SPL_UNIT_TEXT)
        return INVALID_DOUBLE;
    return stored;
}

bool RsoStakeoutDlgC::isUsable() const
{
    if (!UserDialogAdgC::isUsable() || getKind() != KIND || m_appl == nullptr || m_calc == nullptr)
        return false;
    for (const AdgetC* adget : m_adgets)
        if (!adget->isUsable())
            return false;
    return true;
}

void RsoStakeoutDlgC::activate()
{
    // The flag stops a nested activate, and deactivate tests it too, so calls coming back in
    // during these steps change nothing. The recompute stands before the base activation so that
    // the fields come up with computed values.
    if (m_activating)
        return;
    m_activating = true;
    devMeasAngle();
    readDesign(0);
    setNextFreePointId(m_calc->m_targetId, 0, false);
    recompute();
    UserDialogAdgC::activate();
    m_activating = false;
}

void RsoStakeoutDlgC::deactivate()
{
    if (!m_activating)
        UserDialogAdgC::deactivate();
}

void RsoStakeoutDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type == UI_EVENT_REMOTE)
    {
        const RemoteEvtC* request = RemoteEvtC::fromEvent(event);
        if (request != nullptr && readDesign(request->getCode()))
        {
            recompute();
            command = m_handledCommand.clone();
            command->setTarget(this);
        }
        // Any other request goes on to the application.
        return;
    }
    if (type == UI_EVENT_MEASUREMENT)
    {
        recompute();
        command = m_handledCommand.clone();
        command->setTarget(this);
        return;
    }
    if (type != UI_EVENT_KEY)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // The fields have the key first (an edit takes its keys).
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // Only a key the fields left without a command reaches onKey, so an edit in progress keeps its
    // keys.
    if (command == nullptr && key != nullptr)
        onKey(key->getKeyCode(), command);
    // A target already set stays as it is: filterCommand recognises the reflector height by it.
    // Commands cloned in onKey arrive without one and get the dialog.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void RsoStakeoutDlgC::onKey(std::int32_t key, CommandC*& command)
{
    switch (key)
    {
    case KEY_ESC:
        command = m_endCommand.clone();
        return;
    case KEY_TRIGGER_2:
        runDistanceMeasurement(0);
        command = m_handledCommand.clone();
        return;
    case KEY_TRIGGER_1:
        // Only the result 1 leads to sending, but the key counts as handled with any result.
        if (runDistanceMeasurement(0) == 1)
            sendMeasuredPoint();
        command = m_handledCommand.clone();
        return;
    default:
        // User keys and the function-key menu are the application's.
        return;
    }
}

void RsoStakeoutDlgC::sendMeasuredPoint()
{
    m_calc->updateAndCompute(1);
    FixStringT id;
    char narrow[POINT_ID_BUFFER_SIZE + 1] = {};
    m_calc->m_targetId.toNarrow(narrow, sizeof narrow);
    // Guarantees a terminated text for assignNarrow, whatever toNarrow wrote into the last byte.
    narrow[POINT_ID_BUFFER_SIZE] = '\0';
    id.assignNarrow(narrow);
    if (sendMeasRecordRs232(&id))
        devMeasDist(RSO_EDM_CLEAR, true);
    else
        // The measurement stays for another try.
        devBeepAlarm();
    // Done after a sent and after a failed record alike; the recompute comes last so that the
    // fields follow the cleared or kept measurement.
    autoSwitchEdmToPrism(false);
    recompute();
}

void RsoStakeoutDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && m_reflectorHeightField != nullptr &&
        command->getTarget() == m_reflectorHeightField)
    {
        // The edit has already changed the calculation's value, so it is written to the system
        // first. The recompute reads the system value back, which is why the invalid mark can only
        // be set after it.
        const bool refused = devSetSysValue(RSO_REFLECTOR_HEIGHT, m_calc->m_reflectorHeight, false) != 0;
        recompute();
        // A refused write shows no value, not the old one the update reads back.
        if (refused)
            m_calc->m_reflectorHeight = INVALID_DOUBLE;
        return;
    }
    UserDialogAdgC::filterCommand(command);
}
