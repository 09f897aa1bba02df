#pragma once
#include "app/framework/UserApplicationC.h"

// The hardware information (1025), started over the system information: its
// dialog is built on every start; the dialog ends the application.
class MnuHwOptionsApplC : public UserApplicationC
{
public:
    MnuHwOptionsApplC();
    ~MnuHwOptionsApplC() override;
    MnuHwOptionsApplC(const MnuHwOptionsApplC&) = delete;
    MnuHwOptionsApplC& operator=(const MnuHwOptionsApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool start() override;
    bool stop() override;
};
