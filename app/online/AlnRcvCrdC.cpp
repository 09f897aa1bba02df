/*
 * Runs one alignment reception: start opens the receive dialog, stop releases the timeout timer
 * before ending the transfer, and destruction resets the handshake.
 */
#include "app/online/AlnRcvCrdC.h"

#include "app/framework/EventTimerT.h"
#include "app/online/AlnRcvDlgC.h"
#include "app/online/SerialDispatcher.h"
#include "app/exchange/serial/SerialHandshake.h"

AlnRcvCrdC::AlnRcvCrdC()
{
    setOnline(1);
}

AlnRcvCrdC::~AlnRcvCrdC()
{
    resetSerialHandshake();
}

bool AlnRcvCrdC::start()
{
    return startTransfer(new AlnRcvDlgC());
}

bool AlnRcvCrdC::stop()
{
    getSerialTimeoutTimer().release();
    return stopTransfer();
}
