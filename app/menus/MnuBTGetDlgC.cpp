/*
 * Shows the peer's name in a message box and reads it again on each tick of its own timer, which
 * runs from construction to destruction.
 */
#include "app/menus/MnuBTGetDlgC.h"

#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimerEvtC.h"
#include "app/menus/MenuMsgBoxTable.h"

MnuBTGetDlgC::MnuBTGetDlgC() : TableMsgBoxC(menuMsgBoxTable().get(1550)), m_refresh()
{
    loadPeerName(fieldText(0));
    m_refresh.start(REFRESH_MS);
}

MnuBTGetDlgC::~MnuBTGetDlgC()
{
    m_refresh.stop();
}

void MnuBTGetDlgC::loadPeerName(FixStringT& text)
{
    char name[DEV_SYS_TEXT_SIZE] = {};
    // A failed read and an empty name both end in the blank.
    if (devGetSysAscii(153, name) == 0 && name[0] != '\0')
        text.assignNarrow(name);
    else
        text.assignNarrow(" ");
}

void MnuBTGetDlgC::onTimer(EventC* event, CommandC*& command)
{
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    // Comparing the ids leaves other timers to the base class, as does a command that is already
    // set.
    if (command == nullptr && timer != nullptr && m_refresh.isRunning() && timer->getTimerId() == m_refresh.getId())
    {
        loadPeerName(fieldText(0));
        if (StringAdgC* field = getField(0))
            field->setAlignment(StringAdgC::ALIGN_RIGHT);
        command = new NopCmdC();
        return;
    }
    TableMsgBoxC::onTimer(event, command);
}
