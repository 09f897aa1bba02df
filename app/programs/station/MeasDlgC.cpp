/*
 * Shows the shared measurement model in fifteen value fields and turns measuring keys and
 * measurement events into controller calls. The fields point straight at the model's doubles, so
 * the controller writes what they display. An event goes to the base dialog first and is used for
 * measuring only if no command came of it. A handled key or measurement event ends as a command
 * that passes through filterCommand, which also sends an edited reflector height to the
 * instrument.
 */
#include "app/programs/station/MeasDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/station/MeasCtrlC.h"
#include "app/programs/station/MeasMdlC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short MEASDLG_DISTANCE_AVAILABLE = 160;
} // namespace

MeasDlgC::MeasDlgC(std::int16_t dialogId, MeasCtrlC& ctrl)
    : LiteCodingDlgC(dialogId, CODE_BASE, false), m_ctrl(ctrl), m_model(ctrl.getModel()), m_guard(false),
      m_endCommand(CMD_KIND_USER, END_VALUE), m_commitCommand(CMD_KIND_USER, 0), m_fields{}
{
    MeasMdlC& m = *m_model;
    // Must stay in slot 0, since filterCommand recognises a committed height by this field being
    // the command's target.
    m_fields[0] = new DistanceAdgC(REFLECTOR_HEIGHT, &m.m_reflectorHeight, &m_commitCommand, 0, INVALID_DOUBLE);
    m_fields[1] = new AngleAdgC(3702, &m.m_hzLive, nullptr, 21);
    m_fields[2] = new AngleAdgC(3703, &m.m_hzMeasured, nullptr, 21);
    m_fields[3] = new AngleAdgC(3704, &m.m_hzKept, nullptr, 21);
    m_fields[4] = new AngleAdgC(3705, &m.m_vLive, nullptr, 22);
    m_fields[5] = new AngleAdgC(3706, &m.m_vMeasured, nullptr, 22);
    m_fields[6] = new AngleAdgC(3707, &m.m_vKept, nullptr, 22);
    double* distances[] = {&m.m_slopeDistanceLive,         &m.m_slopeDistanceMeasured, &m.m_slopeDistanceKept,
                           &m.m_horizontalDistanceMeasured, &m.m_horizontalDistanceKept, &m.m_heightDifferenceLive,
                           &m.m_heightDifferenceMeasured,   &m.m_heightDifferenceKept};
    // The order of the distances array fixes the field ids: i = 0 puts the live slope distance in
    // slot 7 as field 3708, i = 7 the kept height difference in slot 14 as field 3715.
    for (int i = 0; i < 8; ++i)
        m_fields[7 + i] = new DistanceAdgC(static_cast<std::int16_t>(3708 + i), distances[i], nullptr, 0,
                                           INVALID_DOUBLE);
}

MeasDlgC::~MeasDlgC()
{
    hide();
    // The model is not owned here and can outlive the dialog, so it must drop its pointer.
    if (m_model != nullptr)
        m_model->unsubscribe(this);
    for (LeafAdgC* field : m_fields)
        delete field;
}

void MeasDlgC::activate()
{
    // While an activation is running, a nested activate or deactivate does nothing.
    if (m_guard)
        return;
    m_guard = true;
    m_model->subscribe(this);
    prepareMeasurement();
    LiteCodingDlgC::refresh();
    m_guard = false;
}

void MeasDlgC::deactivate()
{
    if (m_guard)
        return;
    m_model->unsubscribe(this);
    LiteCodingDlgC::close();
}

void MeasDlgC::prepareMeasurement()
{
    devMeasAngle();
    m_ctrl.measureAngles();
}

bool MeasDlgC::measureOnly(CommandC*&)
{
    return m_ctrl.measureDistance();
}

bool MeasDlgC::measureAndRecord(CommandC*&)
{
    return m_ctrl.measureAll();
}

void MeasDlgC::takeDistanceEvent()
{
    m_ctrl.readAngles(true);
    m_ctrl.readDistances(true);
    m_ctrl.readStates();
    m_model->notifyAll();
}

bool MeasDlgC::takeAngleEvent()
{
    m_ctrl.measureAngles();
    m_ctrl.readStates();
    m_model->notifyAll();
    return true;
}

void MeasDlgC::handleEvent(EventC* event, CommandC*& command)
{
    LiteCodingDlgC::onEvent(event, command);
    handleMeasuring(event, command);
}

void MeasDlgC::handleMeasuring(EventC* event, CommandC*& command)
{
    if (command != nullptr || event == nullptr)
        return;
    if (const KeyEvtC* key = KeyEvtC::fromEvent(event))
    {
        const std::int32_t code = key->getKeyCode();
        if (code != KEY_TRIGGER_2 && code != KEY_TRIGGER_1)
            return;
        if (code == KEY_TRIGGER_2)
            measureOnly(command);
        else
            measureAndRecord(command);
    }
    else if (event->getType() == UI_EVENT_MEASUREMENT)
    {
        if (devGetStatusOr(MEASDLG_DISTANCE_AVAILABLE, 0) == 1)
            takeDistanceEvent();
        else
            takeAngleEvent();
    }
    else
    {
        return;
    }
    // A clone is handed out because the command's receiver may delete it, while m_endCommand is a
    // member. It is sent whether or not the measurement succeeded.
    if (command == nullptr)
        command = m_endCommand.clone();
    if (command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void MeasDlgC::filterCommand(CommandC*& command)
{
    // The dialog's own end command is left untouched for the caller.
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getValue() == END_VALUE &&
        command->getTarget() == this)
        return;
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_fields[0])
    {
        // A committed reflector height goes to the instrument at once.
        m_ctrl.setReflectorHeight(nullptr);
        // After a failed write the model holds INVALID_DOUBLE, and this tells the subscribers
        // about it.
        m_model->notifyAll();
        delete command;
        // Replaces the deleted command, so the caller's reference does not dangle.
        command = new NopCmdC();
        return;
    }
    LiteCodingDlgC::onCommand(command);
}

bool MeasDlgC::isUsable() const
{
    // The base check is called by its qualified name because isValid is overridden to call
    // isUsable, and the plain name would recurse without end.
    if (!LiteCodingDlgC::isValid() || getKind() != KIND || m_model == nullptr || !m_model->isValid() ||
        !m_ctrl.hasValidModel())
        return false;
    for (LeafAdgC* field : m_fields)
        if (field == nullptr)
            return false;
    return true;
}
