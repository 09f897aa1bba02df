/*
 * Shows what the measured sets give beside the stored calibration value, and stores it on request.
 * Each activation reads the stored values and runs the computation without storing; its status
 * stays in m_status and decides what the set key may do. Set repeats the computation with storing
 * only after a status of 0, then stamps the date and moves on to the next dialog. The fields point
 * into m_values, so filling that array is what changes the display.
 */
#include "app/settings/CalResultDlgC.h"

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/settings/CalApplC.h"
#include "app/settings/CalDateStamp.h"
#include "app/settings/CalDsp2DlgC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::int32_t CALRESULT_INACTIVE = 2;
// The explanation lines' fields hold 35 characters.
constexpr std::uint32_t CALRESULT_LINE_WIDTH = 34;
constexpr short CALRESULT_NO_MODE = 4;

// Per procedure (0, 1, 3): the stored value, its companion, the date text
// and the name of the computation in the traces.
struct CalResultModeT
{
    unsigned short current;
    unsigned short companion;
    unsigned short dateText;
    const char* computation;
};
const CalResultModeT* calResultMode(std::int16_t mode)
{
    static const CalResultModeT MODES[] = {{934, 1246, 1002, "hzCollimationSets"},
                                           {946, 1248, 1003, "verticalIndexSets"},
                                           {0, 0, 0, ""},
                                           {935, 1247, 1004, "tiltAxisSets"}};
    // The empty third row keeps mode 3 at index 3. The compensator mode and values outside 0 to 3
    // give null, so callers test the pointer first.
    return mode >= 0 && mode <= 3 && mode != CalApplC::MODE_COMP_INDEX ? &MODES[mode] : nullptr;
}

double calResultRead(unsigned short id)
{
    double display = 0.0;
    double stored = INVALID_DOUBLE;
    // The display value is dropped. A failed read gives INVALID_DOUBLE, whatever the call left in
    // stored.
    return devGetSysValue(id, VALUE_CURRENT, display, stored) == 0 ? stored : INVALID_DOUBLE;
}
} // namespace

CalResultDlgC::CalResultDlgC(CalApplC* application, std::int16_t mode)
    : CalBaseDlgC(DIALOG_ID, application, mode), m_command(CMD_KIND_USER, DIALOG_ID), m_status(STATUS_NOT_STARTED),
      m_values{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, m_fields()
{
    addTitle(TITLE);
    // Blanks after the text: the lines start at the left of their fields.
    for (FixStringT* line : {&m_line1, &m_line2})
    {
        // Each mode has its texts three ids further on: mode 0 loads 8037 and 8038, mode 1 loads
        // 8040 and 8041.
        line->loadText(static_cast<TEXT_ID>((line == &m_line1 ? 8037 : 8038) + 3 * mode));
        // A text of 20 characters gets 14 blanks; one of 34 or more is left as it is.
        while (line->length() < CALRESULT_LINE_WIDTH)
            line->appendChar(' ');
    }
    m_line1Field = new StringAdgC(LINE1, &m_line1, nullptr);
    m_line2Field = new StringAdgC(LINE2, &m_line2, nullptr);
    for (int i = 0; i < 4; ++i)
        m_fields[i] = new AngleDifferenceAdgC(static_cast<std::int16_t>(CURRENT + i), &m_values[i], nullptr, 0);
    // The set index counts from 0, so index 0 is shown as 1.
    m_setsText.format("%d", static_cast<int>(m_app->getSetIndex() + 1));
    m_setsField = new StringAdgC(SETS, &m_setsText, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // Both softkeys send the same command, so filterCommand has to ask the bar which one was
    // pressed.
    m_softkeys->addSoftkey(KEY_SET, &m_command);
    m_softkeys->addSoftkey(KEY_NEXT_SET, &m_command);
    if (m_app->getSetIndex() + 1 > CalApplC::LAST_SET_INDEX)
        m_softkeys->setSoftkeyState(KEY_NEXT_SET, CALRESULT_INACTIVE);
}

CalResultDlgC::~CalResultDlgC()
{
    // Hidden first, while the adgets still exist; this dialog owns them and deletes them itself.
    hide();
    delete m_softkeys;
    delete m_setsField;
    for (AngleDifferenceAdgC* field : m_fields)
        delete field;
    delete m_line2Field;
    delete m_line1Field;
}

short CalResultDlgC::compute(bool store)
{
    // When storing, the second result goes into this local, so m_values[3] keeps what the first
    // run gave. The new value in m_values[1] is passed to both runs.
    double second = 0.0;
    switch (m_mode)
    {
    case CalApplC::MODE_HZ_COLLIMATION:
        return devHzCollimationSets(store, m_values[1], store ? second : m_values[3]);
    case CalApplC::MODE_V_INDEX:
        return devVerticalIndexSets(store, m_values[1], store ? second : m_values[3]);
    case CalApplC::MODE_TILTING_AXIS:
        return devTiltAxisSets(store, m_values[1], store ? second : m_values[3]);
    default:
        // Not 0, so a mode without a computation counts as failed and set stores nothing.
        return CALRESULT_NO_MODE;
    }
}

void CalResultDlgC::start()
{
    m_status = 1;
    const CalResultModeT* mode = calResultMode(m_mode);
    if (mode != nullptr)
    {
        m_values[0] = calResultRead(mode->current);
        m_values[2] = calResultRead(mode->companion);
    }
    m_status = compute(false);
    // The vertical index keeps what the computation gave.
    if (m_status != 0 && m_mode != CalApplC::MODE_V_INDEX)
        m_values[1] = INVALID_DOUBLE;
    devDbgLogPrintf("QELM_CAL", "", "CalResultDlgC::start %d\n", static_cast<int>(m_status));
}

void CalResultDlgC::activate()
{
    // The values are filled before the base class activates the dialog that shows them.
    start();
    CalBaseDlgC::activate();
}

CommandC* CalResultDlgC::onSet()
{
    const CalResultModeT* mode = calResultMode(m_mode);
    bool stored = false;
    {
        // The guard lives only in this block, so it is gone before the next dialog is built or a
        // failure is reported.
        BusyStateGuardC busy;
        devDbgLogPrintf("QELM_CAL", "", "CalResultDlgC::onSet %d\n", static_cast<int>(m_status));
        // A computation that failed in start is not tried again; its status goes straight to
        // reportFailedSet. A failed store also leaves m_status other than 0, so pressing set again
        // only reports until start has run once more.
        if (m_status == 0)
        {
            stored = true;
            m_status = compute(true);
            devDbgLogPrintf("QELM_CAL", "", "CalResultDlgC::onSet MirtiC::%s %d\n",
                            mode != nullptr ? mode->computation : "", static_cast<int>(m_status));
        }
    }
    // A status of 0 at this point means that the storing run has just succeeded.
    if (m_status == 0 && mode != nullptr)
    {
        devDbgLogPrintf("QELM_CAL", "", "CalResultDlgC::onSet Calc Success\n");
        writeCalibrationDate(mode->dateText);
        return replaceWith(new CalDsp2DlgC(m_app, m_mode));
    }
    if (stored)
        devDbgLogPrintf("QELM_CAL", "", "CalResultDlgC::onSet Calc Failed %d\n", static_cast<int>(m_status));
    return reportFailedSet(m_status);
}

CommandC* CalResultDlgC::onNextSet()
{
    return nextSet();
}

void CalResultDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        CalBaseDlgC::filterCommand(command);
        return;
    }
    // The target is part of the command, so the key is read before the delete. Key 0 matches
    // neither softkey and ends as a NopCmdC.
    const std::int16_t key = command->getTarget() == m_softkeys ? m_softkeys->getPressedSoftkey() : 0;
    delete command;
    command = key == KEY_SET ? onSet() : key == KEY_NEXT_SET ? onNextSet() : new NopCmdC();
}
