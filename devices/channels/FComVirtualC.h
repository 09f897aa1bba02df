#pragma once
#include "devices/channels/ComChannelC.h"
#include "devices/channels/FComChannelIC.h"

// The remote channel on the virtual port "COM6:". Its line settings are all
// zero: the device keeps its own speed and character size.
class FComVirtualC : public ComChannelC, public FComChannelIC
{
public:
    static FComVirtualC* getInstance();
    static FComVirtualC* existingInstance();
    static void destroyInstance();

    bool init() override;
    bool start() override;
    bool stop() override;
    void destroy() override;

private:
    FComVirtualC();
    ~FComVirtualC() override;
};
