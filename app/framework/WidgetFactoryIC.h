#pragma once
#include "devices/interface/ProviderSlot.h"

class DialogAdgC;

// The widget factory as a dialog adget needs it. Installed by the factory;
// null until then, and a dialog cannot be shown without it.
class WidgetFactoryIC
{
public:
    virtual ~WidgetFactoryIC() = default;
    // Builds the dialog's widget tree from the layout of its dialog id and
    // binds the dialog widget to the adget; false when it cannot.
    virtual bool createDialogWidgets(DialogAdgC& dialog) = 0;

    DUNV_PROVIDER_SLOT(WidgetFactoryIC)
};
