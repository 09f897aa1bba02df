#pragma once
#include "app/exchange/serial/HandleRS232C.h"
#include "app/online/SerialIOApplicationC.h"

// RCV/COORD and JOB/RCV/COORD/n: the computer receives the fixed points of
// a job, in IDEX in one pass or line by line in the other formats.
class JobSndCrdC : public SerialIOApplicationC, public HandleRS232C
{
public:
    // withoutNumber: RCV/COORD (the current job, and GSI in place of IDEX).
    explicit JobSndCrdC(bool withoutNumber);
    ~JobSndCrdC() override = default;

    bool start() override;
    bool stop() override;

private:
    bool m_withoutNumber;
};
