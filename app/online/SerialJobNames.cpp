#include "app/online/SerialJobNames.h"

#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/framework/RemoteOnlineIC.h"
#include "app/services/CurrentJob.h"

namespace
{
const unsigned short SERIAL_JOBS_CURRENT_JOB = 913;
} // namespace

bool getCurrentJobName(char* name, std::size_t size)
{
    if (name == nullptr || size == 0)
        return false;
    name[0] = '\0';
    // Until the serial job list exists, the job list is the storage's: the
    // current job is kept when it loads, else the first that does.
    selectValidCurrentJob();
    char text[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(SERIAL_JOBS_CURRENT_JOB, text) != 0 || text[0] == '\0')
        return false;
    std::strncpy(name, text, size - 1);
    name[size - 1] = '\0';
    return true;
}

void noteJobCount(std::int32_t count)
{
    if (RemoteOnlineIC* online = RemoteOnlineIC::instance())
        online->noteJobCount(count);
}
