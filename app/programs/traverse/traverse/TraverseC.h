#pragma once
#include "app/framework/TraverseIC.h"

// The traverse in the slot the main menu and the programs menu reach it
// through: the open-traverse reminder and the traverse application.
class TraverseC : public TraverseIC
{
public:
    // Installs the provider unless another one is installed.
    static void installIfEmpty();
    static void destroyInstance();

    void runOpenTraverseReminder(std::int32_t* answer, bool atStartup) override;
    ApplicationC* createTraverseAppl(std::int32_t* answer) override;

private:
    static TraverseC* s_instance;
};
