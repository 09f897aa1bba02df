/*
 * Starts the sending of one format file to the computer. An unusable format is refused in start
 * itself, while an unreadable file is noticed and answered by the dialog's constructor.
 */
#include "app/online/FormSndC.h"

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/EventTimerT.h"
#include "app/online/FormSndDlgC.h"
#include "app/online/SerialDispatcher.h"

FormSndC::FormSndC(std::int32_t index) : m_index(index)
{
}

bool FormSndC::start()
{
    {
        // This list serves the check alone and is gone before the dialog makes its own.
        FormatListC formats(false);
        if (!formats.isFormatUsable(m_index))
        {
            sendReplyCode(SERIAL_REPLY_REJECTED);
            getSerialTimeoutTimer().release();
            return false;
        }
    }
    auto* dialog = new FormSndDlgC(m_index);
    // A file that cannot be read was answered with reply 1.
    if (!dialog->isOpen())
    {
        // The dialog was never passed to startTransfer, so it is still owned here.
        delete dialog;
        getSerialTimeoutTimer().release();
        return false;
    }
    return startTransfer(dialog);
}

bool FormSndC::stop()
{
    getSerialTimeoutTimer().release();
    return stopTransfer();
}
