#include "app/services/ErrQuietableMsgBoxC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"

ErrQuietableMsgBoxC::ErrQuietableMsgBoxC(const MsgBoxRowT& row, bool quiet) : TableMsgBoxC(row), m_quiet(quiet)
{
    if (m_quiet)
        setTimerPeriod(QUIET_PERIOD_MS);
    else
        devBeepAlarm();
}

ErrQuietableMsgBoxC::~ErrQuietableMsgBoxC() = default;

void ErrQuietableMsgBoxC::activate()
{
    TableMsgBoxC::activate();
    if (m_quiet)
        getSoftkeys().setSoftkeyState(getRow().softkeys[0], 2);
}

void ErrQuietableMsgBoxC::onKey(EventC*, CommandC*& command)
{
    // The softkey answers through the bar; ESC and other keys are swallowed.
    if (command == nullptr)
        command = new NopCmdC();
}
