#include "app/services/ErrPtNotFoundDlgC.h"

#include "app/framework/DevFacade.h"
#include "app/services/ErrorMsgBoxTable.h"

ErrPtNotFoundDlgC::ErrPtNotFoundDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6120))
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(913, job) == 0)
        fieldText(0).assignNarrow(job);
}

ErrPtNotFoundDlgC::~ErrPtNotFoundDlgC() = default;
