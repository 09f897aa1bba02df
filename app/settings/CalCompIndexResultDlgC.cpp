/*
 * Shows stored and newly computed vertical and compensator indexes side by side and stores the new
 * ones on request. Each activation runs start(), which reads the stored values, computes new ones
 * without storing them and leaves the outcome in m_status. That status gates onSet(), which runs
 * the same two computations again in storing mode and then leads to the confirmation or to a
 * failure box. Both softkeys arrive as user commands carrying this dialog's id, and
 * filterCommand() turns them into onSet() or onNextSet().
 */
#include "app/settings/CalCompIndexResultDlgC.h"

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
constexpr std::int32_t CALCOMP_INACTIVE = 2;
constexpr unsigned short CALCOMP_DATE_TEXT = 1022;
// Field indexes: row r (vertical index, first, second compensator index)
// starts at 4 r; columns stored, new, companion, second value.
enum : int
{
    CALCOMP_V_CURRENT = 0,
    CALCOMP_V_NEW = 1,
    CALCOMP_V_COMPANION = 2,
    CALCOMP_V_SECOND = 3,
    CALCOMP_FIRST_CURRENT = 4,
    CALCOMP_FIRST_NEW = 5,
    CALCOMP_SECOND_CURRENT = 8,
    CALCOMP_SECOND_NEW = 9,
};

// Reads the stored value and discards the display value. On failure the caller gets INVALID_DOUBLE
// together with the status, so a field never keeps an older number.
short calCompRead(unsigned short id, double& value)
{
    double display = 0.0;
    double stored = INVALID_DOUBLE;
    const short rc = devGetSysValue(id, VALUE_CURRENT, display, stored);
    value = rc == 0 ? stored : INVALID_DOUBLE;
    return rc;
}
} // namespace

CalCompIndexResultDlgC::CalCompIndexResultDlgC(CalApplC* application)
    : CalBaseDlgC(DIALOG_ID, application, CalApplC::MODE_COMP_INDEX), m_command(CMD_KIND_USER, DIALOG_ID),
      m_status(STATUS_NOT_STARTED), m_values(), m_fields()
{
    for (int i = 0; i < FIELDS; ++i)
        m_fields[i] = new AngleDifferenceAdgC(static_cast<std::int16_t>(FIRST_FIELD + i), &m_values[i], nullptr, 0);
    // The set index counts from zero: index 0 is shown as "1".
    m_setsText.format("%d", static_cast<int>(m_app->getSetIndex() + 1));
    m_setsField = new StringAdgC(SETS, &m_setsText, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_SET, &m_command);
    m_softkeys->addSoftkey(KEY_NEXT_SET, &m_command);
    // The key stays on the bar but goes inactive when the following index would pass
    // LAST_SET_INDEX.
    if (m_app->getSetIndex() + 1 > CalApplC::LAST_SET_INDEX)
        m_softkeys->setSoftkeyState(KEY_NEXT_SET, CALCOMP_INACTIVE);
}

CalCompIndexResultDlgC::~CalCompIndexResultDlgC()
{
    hide();
    delete m_softkeys;
    delete m_setsField;
    for (AngleDifferenceAdgC* field : m_fields)
        delete field;
}

void CalCompIndexResultDlgC::start()
{
    m_status = 1;
    calCompRead(946, m_values[CALCOMP_V_CURRENT]);
    calCompRead(1248, m_values[CALCOMP_V_COMPANION]);
    calCompRead(964, m_values[CALCOMP_FIRST_CURRENT]);
    const short secondRead = calCompRead(963, m_values[CALCOMP_SECOND_CURRENT]);
    double unused1 = 0.0;
    double unused2 = 0.0;
    m_status = devInclineIndexSets(false, m_values[CALCOMP_FIRST_NEW], m_values[CALCOMP_SECOND_NEW], unused1, unused2);
    // A failed read of the second stored index (963) replaces the computation's status and
    // invalidates both new compensator indexes; failures of the other three reads leave m_status
    // alone.
    if (secondRead != 0)
    {
        m_status = secondRead;
        m_values[CALCOMP_FIRST_NEW] = INVALID_DOUBLE;
        m_values[CALCOMP_SECOND_NEW] = INVALID_DOUBLE;
    }
    // Computed last, so a failure here overrides an earlier status, while a success leaves an
    // earlier failure standing. m_status is therefore 0 only if both computations and the read of
    // 963 succeeded.
    const short vIndex = devVerticalIndexSets(false, m_values[CALCOMP_V_NEW], m_values[CALCOMP_V_SECOND]);
    if (vIndex != 0)
    {
        m_status = vIndex;
        m_values[CALCOMP_V_NEW] = INVALID_DOUBLE;
    }
    devDbgLogPrintf("QELM_CAL", "", "CalCompIndexResultDlgC::start %d\n", static_cast<int>(m_status));
}

void CalCompIndexResultDlgC::activate()
{
    start();
    CalBaseDlgC::activate();
}

CommandC* CalCompIndexResultDlgC::onSet()
{
    {
        BusyStateGuardC busy;
        devDbgLogPrintf("QELM_CAL", "", "CalCompIndexResultDlgC::onSet %d\n", static_cast<int>(m_status));
        // A failure left by start() skips storing altogether and goes straight to the failure
        // report.
        if (m_status == 0)
        {
            double value = 0.0;
            double second = 0.0;
            m_status = devVerticalIndexSets(true, value, second);
            devDbgLogPrintf("QELM", "", "CalCompIndexResultDlgC::onSet MirtiC::verticalIndex %d\n",
                            static_cast<int>(m_status));
            // The compensator indexes are stored only after the vertical index was; if they fail,
            // the vertical index has already been stored and the date is not stamped.
            if (m_status == 0)
            {
                double unused1 = 0.0;
                double unused2 = 0.0;
                m_status = devInclineIndexSets(true, value, second, unused1, unused2);
                devDbgLogPrintf("QELM_CAL", "", "CalCompIndexResultDlgC::onSet MirtiC::inclineIndexSets %d\n",
                                static_cast<int>(m_status));
            }
        }
    }
    // The inner block has ended the busy state before a following dialog or failure box is
    // created.
    if (m_status == 0)
    {
        devDbgLogPrintf("QELM_CAL", "", "CalCompIndexResultDlgC::onSet Calc Success\n");
        writeCalibrationDate(CALCOMP_DATE_TEXT);
        return replaceWith(new CalDsp2DlgC(m_app, m_mode));
    }
    devDbgLogPrintf("QELM_CAL", "", "CalCompIndexResultDlgC::onSet Calc Failed %d\n", static_cast<int>(m_status));
    return reportFailedSet(m_status);
}

CommandC* CalCompIndexResultDlgC::onNextSet()
{
    return nextSet();
}

void CalCompIndexResultDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        CalBaseDlgC::filterCommand(command);
        return;
    }
    // The key must be read through the command's target before the command is deleted. A user
    // command from elsewhere in this dialog gives key 0 and ends as a no-op.
    const std::int16_t key = command->getTarget() == m_softkeys ? m_softkeys->getPressedSoftkey() : 0;
    delete command;
    command = key == KEY_SET ? onSet() : key == KEY_NEXT_SET ? onNextSet() : new NopCmdC();
}
