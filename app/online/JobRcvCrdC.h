#pragma once
#include "app/exchange/serial/HandleRS232C.h"
#include "app/online/SerialIOApplicationC.h"

// SND/COORD, JOB/SND/COORD/n and the CAD point lines: the computer sends
// coordinates into a job. With a job number the job's fixed points are
// erased first (a command the cable and USB alone may give). An "Apa CAD"
// format runs the acknowledged CAD handshake until the application ends.
class JobRcvCrdC : public SerialIOApplicationC, public HandleRS232C
{
public:
    JobRcvCrdC();
    ~JobRcvCrdC() override;

    bool start() override;
    bool stop() override;
};
