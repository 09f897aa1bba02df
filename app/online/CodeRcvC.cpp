/*
 * Runs the reception of a code list from the computer: makes the list object, refuses a bad number
 * and leaves the lines to the IDEX or the line dialog.
 */
#include "app/online/CodeRcvC.h"

#include "app/exchange/idex/IdexImport.h"
#include "app/framework/EventTimerT.h"
#include "app/online/CodeRcvDlgC.h"
#include "app/online/IdexCodeRcvDlgC.h"
#include "app/online/SerialCodeTransfer.h"
#include "app/online/SerialDispatcher.h"

CodeRcvC::CodeRcvC(bool withoutNumber) : m_codes(makeSerialCodeList(withoutNumber))
{
}

CodeRcvC::~CodeRcvC()
{
    // The dialogs go first, because the line dialog's destructor still trims and renames the list
    // released next.
    dropTransferDialogs(*this);
    releaseSerialCodeList(m_codes);
}

bool CodeRcvC::start()
{
    if (!checkSerialCodeListNumber())
        return false;
    // The receive table starts empty.
    idexResetCodeTable();
    if (isIdexSelected())
        return startTransfer(new IdexCodeRcvDlgC());
    return startTransfer(new CodeRcvDlgC());
}

bool CodeRcvC::stop()
{
    getSerialTimeoutTimer().release();
    return stopTransfer();
}
