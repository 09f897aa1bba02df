#pragma once
#include "app/settings/InfoApplBaseC.h"

// The hardware information (1025), started over the system information: its
// dialog is built on every start; the dialog ends the application.
class MnuHwOptionsApplC : public InfoApplBaseC
{
public:
    MnuHwOptionsApplC();
    ~MnuHwOptionsApplC() override;

protected:
    DialogAdgC* takeDialog() override;
};
