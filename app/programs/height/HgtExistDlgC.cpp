/*
 * Lets the user choose between the station's present height and the computed one. Activation loads
 * both and their difference, and onSoftkey then sets a height through the application, ends the
 * program, or returns to the result dialog. setComputedHeight stores the results before it opens
 * this dialog, so only the station record is left to write here.
 */
#include "app/programs/height/HgtExistDlgC.h"

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/height/HgtApplC.h"
#include "app/programs/height/HgtResultDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/SureToTerminateDlgC.h"

HgtExistDlgC::HgtExistDlgC(HgtApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_values{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE},
      m_command(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID))
{
    m_stationField = new PointNoAdgC(5181, &m_stationId, nullptr);
    for (int i = 0; i < 3; ++i)
        m_valueFields[i] = new DistanceAdgC(static_cast<std::int16_t>(5182 + i), &m_values[i], nullptr, 0,
                                            INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // Relies on the key constants being consecutive, from 5186 to 5190. All keys share one
    // command, so the bar must be asked later which one was pressed.
    for (std::int16_t key = KEY_NEW; key <= KEY_BACK; ++key)
        m_softkeys->addSoftkey(key, &m_command);
}

HgtExistDlgC::~HgtExistDlgC()
{
    hide();
    delete m_softkeys;
    for (DistanceAdgC* field : m_valueFields)
        delete field;
    delete m_stationField;
}

bool HgtExistDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND;
}

void HgtExistDlgC::activate()
{
    const StationSolutionT& r = m_app.getModel().m_result;
    double display = INVALID_DOUBLE;
    double current = INVALID_DOUBLE;
    m_values[0] = getSysValueOrInvalid(86, VALUE_CURRENT, display, current) == 1 ? current : INVALID_DOUBLE;
    m_stationId.assign(r.stationId);
    m_values[1] = r.height;
    // Positive when the computed height is the higher one: 410.262 computed and 410.250 current
    // give 0.012. If either is invalid, so is the difference.
    m_values[2] = isValidDouble(m_values[0]) && isValidDouble(r.height) ? r.height - m_values[0] : INVALID_DOUBLE;
    UserDialogAdgC::activate();
}

// When setting fails, setStationHeight has already shown a box and put the old values back. The
// no-op command then leaves this dialog open for another choice.
void HgtExistDlgC::setAndEnd(double height, CommandC*& command)
{
    delete command;
    command = m_app.setStationHeight(height) ? m_app.makeEndCommand() : new NopCmdC();
}

void HgtExistDlgC::onSoftkey(std::int16_t key, CommandC*& command)
{
    const double computed = m_app.getModel().m_result.height;
    switch (key)
    {
    case KEY_NEW:
        setAndEnd(computed, command);
        return;
    case KEY_MEAN:
        // Uses the current height that activate loaded: 410.262 and 410.250 give 410.256.
        setAndEnd((computed + m_values[0]) * 0.5, command);
        return;
    case KEY_KEEP:
    case KEY_KEEP_TOO:
        // Ends without touching the station height, so the done flag stays at 0.0 although the
        // results are in the job.
        delete command;
        command = m_app.makeEndCommand();
        return;
    case KEY_BACK:
        delete command;
        command = m_app.makeReplaceCommand(new HgtResultDlgC(m_app));
        return;
    default:
        delete command;
        command = new NopCmdC();
        return;
    }
}

void HgtExistDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && key->getKeyCode() == KEY_ESC)
    {
        SureToTerminateDlgC box;
        // Zero means the user declined, and the dialog stays.
        if (box.run() == 0)
        {
            command = new NopCmdC();
            return;
        }
        HeightTransferModelC& m = m_app.getModel();
        m.m_nextTarget = 1;
        m.m_showStoredTarget = 0;
        command = m_app.makeReplaceCommand(new HgtResultDlgC(m_app));
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
}

void HgtExistDlgC::filterCommand(CommandC*& command)
{
    // Only commands from this dialog's own softkey bar are taken; others go on to the base class.
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
    {
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}
