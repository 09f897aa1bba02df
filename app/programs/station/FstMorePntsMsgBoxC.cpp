#include "app/programs/station/FstMorePntsMsgBoxC.h"

#include "app/framework/DevFacade.h"
#include "app/programs/station/FstMsgBoxTable.h"

FstMorePntsMsgBoxC::FstMorePntsMsgBoxC() : TableMsgBoxC(fstMsgBoxTable().get(BOX_ID))
{
    // The box's own beep sounded once; this one asks twice.
    devBeepAlarm();
}

FstMorePntsMsgBoxC::~FstMorePntsMsgBoxC() = default;
