#pragma once
#include "app/exchange/serial/HandleRS232C.h"
#include "app/online/JobListGuardC.h"
#include "app/online/SerialListApplC.h"

// JOB/CONF/LIST: the serial job list from number 1, its free slot last.
class JobConfListC : public SerialListApplC, public HandleRS232C
{
public:
    JobConfListC();
    ~JobConfListC() override = default;

protected:
    void sendFirstLine() override;
    bool sendNextLine() override;

private:
    bool sendFrom(int n);

    JobListGuardC m_guard;
    int m_line = 0;
};
