#include "app/online/AlnSndC.h"

#include "app/framework/EventTimerT.h"
#include "app/online/AlnSndDlgC.h"
#include "app/online/SerialCommandParser.h"
#include "app/online/SerialDispatcher.h"

AlnSndC::AlnSndC()
{
    setOnline(1);
}

bool AlnSndC::start()
{
    // The state table gives the command only with a name; without one the
    // start fails silently.
    const char* name = getSerialNameArgument();
    if (name == nullptr)
    {
        getSerialTimeoutTimer().release();
        return false;
    }
    return startTransfer(new AlnSndDlgC(name));
}

bool AlnSndC::stop()
{
    getSerialTimeoutTimer().release();
    return stopTransfer();
}
