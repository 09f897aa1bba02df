/*
 * Runs the distance meter's signal program between activate and deactivate and turns timer ticks
 * into a bar value and perhaps a beep. activate saves the instrument's EDM mode and sets the
 * record's mode before measuring; deactivate ends the program, releases the timer and restores the
 * saved mode. handleEvent picks out the dialog's own tick for onTimer, which answers with a
 * no-operation command or the return to the settings. filterCommand turns the softkeys into that
 * same return or the end of the application.
 */
#include "app/settings/EsuSignalDlgC.h"

#include "app/adgets/ProgressBarAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimerEvtC.h"
#include "app/settings/EsuDataC.h"
#include "app/settings/EsuSetDlgC.h"
#include "app/settings/EsuSigWarningDlgC.h"
#include "platform/DebugOutput.h"

namespace
{
const TEXT_ID ESUSIGNAL_REFLECTORLESS = 72;
const TEXT_ID ESUSIGNAL_PRISM = 73;
const int ESUSIGNAL_PROGRAM_SIGNAL = 5;
const int ESUSIGNAL_PROGRAM_END = 6;

int esuSignalPercent(float fraction)
{
    // Rounds to the nearest percent by truncating after adding 0.5, which works because fractionOf
    // never gives a negative: 0.256 becomes 26.
    return static_cast<int>(fraction * 100.0f + 0.5f);
}
} // namespace

EsuSignalDlgC::EsuSignalDlgC(EsuDataC& data, std::int32_t startMode)
    : UserDialogAdgC(DIALOG_ID), m_data(data), m_startMode(startMode), m_fraction(0.0f), m_beepCounter(0),
      m_savedMode(0), m_active(false), m_target(), m_timer(),
      m_prototype(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID))
{
    m_targetField = new StringAdgC(TARGET_TEXT, &m_target, nullptr);
    m_bar = new ProgressBarAdgC(SIGNAL_BAR, &m_fraction, 0);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    m_softkeys->addSoftkey(KEY_BACK, &m_prototype);
    m_softkeys->addSoftkey(KEY_EXIT, &m_prototype);
}

EsuSignalDlgC::~EsuSignalDlgC()
{
    // A dialog destroyed while active must still stop the measurement and restore the EDM mode;
    // this runs before the adgets are deleted.
    if (m_active)
        EsuSignalDlgC::deactivate();
    hide();
    delete m_softkeys;
    delete m_bar;
    delete m_targetField;
}

bool EsuSignalDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable();
}

void EsuSignalDlgC::activate()
{
    UserDialogAdgC::activate();
    // A second activation must stop here, or m_savedMode would take the mode set below instead of
    // the instrument's own.
    if (m_active)
        return;
    m_active = true;
    m_savedMode = devGetStatusOr(EsuDataC::ST_EDM_MODE, 0);
    const std::int16_t mode = m_data.values().edmMode;
    devSetStatus(EsuDataC::ST_EDM_MODE, mode);
    m_target.loadText(EsuDataC::isReflectorlessMode(mode) ? ESUSIGNAL_REFLECTORLESS : ESUSIGNAL_PRISM);
    devMeasDist(static_cast<TMC_MEASURE_PRG>(ESUSIGNAL_PROGRAM_SIGNAL), false);
    m_timer.start(TICK_MS);
}

void EsuSignalDlgC::deactivate()
{
    if (m_active)
    {
        m_active = false;
        devMeasDist(static_cast<TMC_MEASURE_PRG>(ESUSIGNAL_PROGRAM_END), false);
        m_timer.release();
        devSetStatus(EsuDataC::ST_EDM_MODE, m_savedMode);
    }
    UserDialogAdgC::deactivate();
}

float EsuSignalDlgC::fractionOf(double raw, short edmMode)
{
    double value = raw;
    // Modes 0, 1 and 5 have an offset of 8: raw 58 gives 50 and a fraction of 0.5, raw 5 gives 0,
    // and 108 or more gives 1. Other modes use the raw value, capped at 100.
    if (edmMode == 0 || edmMode == 1 || edmMode == 5)
        value = raw < 8.0 ? 0.0 : (raw > 108.0 ? 100.0 : raw - 8.0);
    else if (value > 100.0)
        value = 100.0;
    const float fraction = static_cast<float>(value * 0.01);
    return fraction < 0.0f ? 0.0f : fraction;
}

CommandC* EsuSignalDlgC::toSettings()
{
    auto* replace = new DlgCmdC(static_cast<std::uint16_t>(DIALOG_ID));
    // The settings dialog is built right here, and its constructor already sends program 0 to the
    // distance meter.
    replace->setOperation(new EsuSetDlgC(m_data), DLG_OP_REPLACE);
    replace->setTarget(this);
    return replace;
}

CommandC* EsuSignalDlgC::endApplication()
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    end->setTarget(this);
    return end;
}

void EsuSignalDlgC::onTimer(CommandC*& command)
{
    double display = 0.0;
    double raw = 0.0;
    if (devGetSysValue(SV_SIGNAL, VALUE_CURRENT, display, raw) != 0)
    {
        EsuSigWarningDlgC box;
        box.run();
        command = toSettings();
        return;
    }
    const int before = esuSignalPercent(m_fraction);
    m_fraction = fractionOf(raw, devGetStatusOr(EsuDataC::ST_EDM_MODE, 0));
    // Only a change is traced: the first readout comes about 2 s after the
    // dialog opens (the meter's prism and dimming settle first).
    if (esuSignalPercent(m_fraction) != before)
        plat::debugOutput("EsuSignalDlgC", "APP", "signal bar %d %%\n", esuSignalPercent(m_fraction));
    // The counter runs since the last beep. In the middling range the fifth 200 ms tick is the
    // first above 4, hence one second; after a longer weak spell the first middling tick beeps at
    // once.
    ++m_beepCounter;
    const bool strong = m_fraction >= 0.25f;
    const bool middling = m_fraction > 0.08f && m_fraction < 0.25f && m_beepCounter > 4;
    if (strong || middling)
    {
        m_beepCounter = 0;
        // The signal beeps even with the beeps switched off.
        const bool off = devGetStatusOr(ST_BEEP, 1) == 0;
        // Status 2 is set just for this beep, and 0 is put back after it.
        if (off)
            devSetStatus(ST_BEEP, 2);
        devBeepNormal();
        if (off)
            devSetStatus(ST_BEEP, 0);
    }
    command = new NopCmdC();
}

void EsuSignalDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // Its own tick is taken before the fields, which answer timer events
    // of their own (the cursor) with a command.
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    if (timer != nullptr && command == nullptr && m_timer.isRunning() && timer->getTimerId() == m_timer.getId())
    {
        onTimer(command);
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
}

void EsuSignalDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID ||
        command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const std::int16_t pressed = m_softkeys->getPressedSoftkey();
    delete command;
    // Start mode 0, as passed by the settings dialog, leads back there; with another value
    // KEY_BACK ends the application like KEY_EXIT.
    if (pressed == KEY_BACK && m_startMode == 0)
        command = toSettings();
    else if (pressed == KEY_BACK || pressed == KEY_EXIT)
        command = endApplication();
    else
        command = new NopCmdC();
}
