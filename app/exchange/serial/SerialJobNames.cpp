/*
 * Forwards the current-job query to the serial job list and hands a job's count to the online
 * interface while one exists.
 */
#include "app/exchange/serial/SerialJobNames.h"

#include "app/framework/RemoteOnlineIC.h"
#include "app/exchange/serial/SerialJobList.h"

bool getCurrentJobName(char* name, std::size_t size)
{
    int number = 0;
    return getSerialCurrentJob(name, size, number);
}

void noteJobCount(const char* job, std::int32_t count)
{
    if (RemoteOnlineIC* online = RemoteOnlineIC::instance())
        online->noteJobCount(job, count);
}
