#pragma once
#include "app/exchange/serial/HandleRS232C.h"
#include "app/online/SerialIOApplicationC.h"

// ROAD/RCV/s: the computer receives alignment s as alignment-file lines.
class AlnSndC : public SerialIOApplicationC, public HandleRS232C
{
public:
    AlnSndC();
    ~AlnSndC() override = default;

    bool start() override;
    bool stop() override;
};
