#pragma once
#include "app/framework/DevFacade.h"
#include "devices/interface/ProviderSlot.h"

// The data manager's boxes that coding shows: an invalid code name, a code
// that is in the code list already and a quick code that is taken. Installed
// by the data manager; without it the refusal stands with the alarm beep
// alone (showDataManagerBox).
class DataManagerBoxesIC
{
public:
    enum BoxT
    {
        BOX_INVALID_CODE_NAME,
        BOX_CODE_LIST_EXISTS,
        BOX_QUICK_CODE_EXISTS,
    };
    virtual ~DataManagerBoxesIC() = default;
    // Runs the box (its constructor sounds the alarm beep).
    virtual void showBox(BoxT box) = 0;

    DUNV_PROVIDER_SLOT(DataManagerBoxesIC)
};

// The box through the provider, else the alarm beep.
inline void showDataManagerBox(DataManagerBoxesIC::BoxT box)
{
    if (DataManagerBoxesIC* boxes = DataManagerBoxesIC::instance())
        boxes->showBox(box);
    else
        devBeepAlarm();
}
