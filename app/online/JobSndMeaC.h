#pragma once
#include "app/exchange/serial/HandleRS232C.h"
#include "app/online/SerialIOApplicationC.h"

// RCV/OBSERV and JOB/RCV/OBSERV/n: the computer receives the measurements
// of a job, in IDEX in one pass or line by line in the other formats.
class JobSndMeaC : public SerialIOApplicationC, public HandleRS232C
{
public:
    static constexpr unsigned short STATUS_GSI_LAYOUT = 135;

    // withoutNumber: RCV/OBSERV (the current job; IDEX becomes GSI with the
    // layout of status 135 at 1).
    explicit JobSndMeaC(bool withoutNumber);
    ~JobSndMeaC() override = default;

    bool start() override;
    bool stop() override;

private:
    bool m_withoutNumber;
};
