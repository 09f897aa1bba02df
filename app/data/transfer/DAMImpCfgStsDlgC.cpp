/*
 * Applies a configuration-set file one line per call, with the open input keeping the position
 * between calls. runFirst opens it and applies the first line. Each later finish applies one more
 * and returns nullptr, until a call finds a state set or the end reached and reports that instead.
 */
#include "app/data/transfer/DAMImpCfgStsDlgC.h"

#include "app/framework/DevFacade.h"

DAMImpCfgStsDlgC::DAMImpCfgStsDlgC() : ImportStatusDlgC(DIALOG_ID, nullptr)
{
    m_text1.loadText(CONFIG_SET_TEXT);
    m_text2.assignWide(m_fileName.c_str());
    // Stays enabled for the dialog's lifetime; the destructor turns it off again.
    devEnableStatusLockOverwrite();
}

DAMImpCfgStsDlgC::~DAMImpCfgStsDlgC()
{
    devDisableStatusLockOverwrite();
}

void DAMImpCfgStsDlgC::deactivate()
{
    ImportStatusDlgC::deactivate();
    devSignalReset();
}

void DAMImpCfgStsDlgC::applyNextLine()
{
    bool atEnd = false;
    const std::int32_t state = m_input.applyNextLine(atEnd);
    if (state != ConfigSetInputC::SOUND)
        setState(state);
    else if (atEnd)
        setDone();
    // A size of 0 or less counts as complete, which avoids a division by zero; position 300 of
    // 1200 gives 0.25.
    const long size = m_input.getSize();
    setProgress(atEnd || size <= 0 ? 1.0f : static_cast<float>(m_input.getPosition()) / static_cast<float>(size));
}

void DAMImpCfgStsDlgC::runFirst()
{
    if (stickAbsent())
    {
        setState(STATE_STICK_GONE);
        return;
    }
    const std::int32_t state = m_input.open(getSourcePath());
    if (state != ConfigSetInputC::SOUND)
    {
        setState(state);
        return;
    }
    applyNextLine();
    redraw();
}

CommandC* DAMImpCfgStsDlgC::finish()
{
    // The stick pulled between two lines ends the import there.
    if (getState() == STATE_SOUND && !isDone() && stickAbsent())
        setState(STATE_STICK_GONE);
    if (getState() != STATE_SOUND)
    {
        m_input.close();
        const std::int32_t answer = showStateBox(getState());
        // Only a full storage passes the box's answer on; every other state goes back to the file
        // manager whatever was answered.
        if (getState() == STATE_STORAGE_FULL)
            return failureCommand(answer);
        return startFileManager();
    }
    if (isDone())
    {
        m_input.close();
        FixStringT name;
        name.assignWide(m_fileName.c_str());
        return doneCommand(name, 0, false);
    }
    applyNextLine();
    redraw();
    // Reported on a later tick.
    return nullptr;
}
