#pragma once
#include "app/framework/UserApplicationC.h"

// The software information (995), started over the system information: its
// dialog is built on every start; the dialog ends the application.
class MenuSwInfoApplC : public UserApplicationC
{
public:
    MenuSwInfoApplC();
    ~MenuSwInfoApplC() override;
    MenuSwInfoApplC(const MenuSwInfoApplC&) = delete;
    MenuSwInfoApplC& operator=(const MenuSwInfoApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool start() override;
    bool stop() override;
};
