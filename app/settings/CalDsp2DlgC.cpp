/*
 * Shows a short confirmation and then returns to the menu by itself. The timer starts in the
 * constructor; its expiry and the Escape key take the same way out, stopping the timer and
 * replacing the dialog with none, which means a new menu.
 */
#include "app/settings/CalDsp2DlgC.h"

#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/TimerEvtC.h"

CalDsp2DlgC::CalDsp2DlgC(CalApplC* application, std::int16_t mode)
    : CalBaseDlgC(DIALOG_ID, application, mode), m_timer()
{
    m_blankTitle.assignNarrow(" ");
    m_blankTitleField = new TitleStringAdgC(TITLE, &m_blankTitle);
    m_line1Field = addCentredLine(LINE1, m_line1, titleTextOf(mode));
    m_line2Field = addCentredLine(LINE2, m_line2, 8015);
    m_timer.start(SHOWN_MS);
}

CalDsp2DlgC::~CalDsp2DlgC()
{
    m_timer.release();
    hide();
    delete m_line2Field;
    delete m_line1Field;
    delete m_blankTitleField;
}

void CalDsp2DlgC::handleEvent(EventC* event, CommandC*& command)
{
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    // Comparing the id lets events of other timers pass on to the base class.
    if (timer != nullptr && m_timer.isRunning() && timer->getTimerId() == m_timer.getId())
    {
        m_timer.stop();
        command = replaceWith(nullptr);
        return;
    }
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && key->getKeyCode() == KEY_ESC)
    {
        m_timer.stop();
        command = replaceWith(nullptr);
        return;
    }
    CalBaseDlgC::handleEvent(event, command);
}
