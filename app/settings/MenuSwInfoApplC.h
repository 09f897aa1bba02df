#pragma once
#include "app/settings/InfoApplBaseC.h"

// The software information (995), started over the system information: its
// dialog is built on every start; the dialog ends the application.
class MenuSwInfoApplC : public InfoApplBaseC
{
public:
    MenuSwInfoApplC();
    ~MenuSwInfoApplC() override;

protected:
    DialogAdgC* takeDialog() override;
};
