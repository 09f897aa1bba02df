/*
 * Runs the sending of the code list to the computer: makes the list object, refuses a bad number
 * and starts the IDEX or the line dialog.
 */
#include "app/online/CodeSndC.h"

#include "app/framework/EventTimerT.h"
#include "app/online/CodeSndDlgC.h"
#include "app/online/IdexCodeSndDlgC.h"
#include "app/online/SerialCodeTransfer.h"
#include "app/online/SerialDispatcher.h"

CodeSndC::CodeSndC(bool withoutNumber) : m_codes(makeSerialCodeList(withoutNumber))
{
}

CodeSndC::~CodeSndC()
{
    // Dropped before the list is released, since the line dialog keeps a pointer to it.
    dropTransferDialogs(*this);
    releaseSerialCodeList(m_codes);
}

bool CodeSndC::start()
{
    if (!checkSerialCodeListNumber())
        return false;
    if (isIdexSelected())
        return startTransfer(new IdexCodeSndDlgC());
    return startTransfer(new CodeSndDlgC());
}

bool CodeSndC::stop()
{
    // A time-out left running would end the next list.
    getSerialTimeoutTimer().release();
    return stopTransfer();
}
