#pragma once
#include "devices/interface/DunvExport.h"

namespace CMN
{
// The host's callback, registered with CDunvInterface::Register. The device
// services call onEvent with (1, 0) when a new frame is in display memory and
// with (3, 0) to have the host hide its window.
class DUNV_API IEvent
{
public:
    enum CodeT : int
    {
        NEW_FRAME = 1,
        HIDE_WINDOW = 3,
    };

    virtual ~IEvent() = default;
    virtual void onEvent(int code, int value) = 0;
};
} // namespace CMN
