/*
 * Makes, registers and releases the code-list object of a serial transfer; the dialogs using it
 * have to be dropped before releaseSerialCodeList deletes it.
 */
#include "app/online/SerialCodeTransfer.h"

#include "app/exchange/codelist/CodeListFileC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/framework/ApplicationC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/EventTimerT.h"
#include "app/online/SerialCommandParser.h"
#include "app/online/SerialDispatcher.h"

namespace
{
const unsigned short CODETRANSFER_STATUS_FORMAT = 136;
const short CODETRANSFER_FORMAT_IDEX = 1;
} // namespace

CodeListFileC* makeSerialCodeList(bool withoutNumber)
{
    // The object reads the format when it is made.
    if (withoutNumber)
        devSetStatus(CODETRANSFER_STATUS_FORMAT, 0);
    auto* codes = new CodeListFileC();
    CodeListFileC::setCurrent(codes);
    setSerialCodeList(codes);
    return codes;
}

void releaseSerialCodeList(CodeListFileC* codes)
{
    // Each registration is cleared only if it still names this object, since the dispatcher
    // forgets its pointer at the next line and another list may have become current.
    if (getSerialCodeList() == codes)
        setSerialCodeList(nullptr);
    if (CodeListFileC::current() == codes)
        CodeListFileC::setCurrent(nullptr);
    delete codes;
}

bool checkSerialCodeListNumber()
{
    // After CODE/SND/3 the number is 3; after SND/CODE there is none and list 1 is checked. A
    // refusal also stops the time-out.
    const int n = isSerialNumberGiven() ? getSerialNumberToken(1) : 1;
    if (CodeListFileC::isValidListNo(n))
        return true;
    sendReplyCode(SERIAL_REPLY_REJECTED);
    getSerialTimeoutTimer().release();
    return false;
}

bool isIdexSelected()
{
    return devGetStatusOr(CODETRANSFER_STATUS_FORMAT, 0) == CODETRANSFER_FORMAT_IDEX;
}

void dropTransferDialogs(ApplicationC& application)
{
    while (application.getTopDialog() != nullptr)
        delete application.popDialog();
}
