#pragma once
#include "app/exchange/serial/HandleRS232C.h"
#include "app/online/SerialIOApplicationC.h"

// ROAD/SND: the computer sends an alignment file.
class AlnRcvCrdC : public SerialIOApplicationC, public HandleRS232C
{
public:
    AlnRcvCrdC();
    ~AlnRcvCrdC() override;

    bool start() override;
    bool stop() override;
};
