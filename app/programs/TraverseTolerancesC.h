#pragma once
#include "app/framework/TraverseTolerancesIC.h"

// The underground tolerance sets in the slot the tolerance program reaches
// them through: the one set list, its four views and the program's menu.
class TraverseTolerancesC : public TraverseTolerancesIC
{
public:
    // Installs the provider unless another one is installed.
    static void installIfEmpty();
    static void destroyInstance();

    void loadToleranceSets(std::uint8_t programCode) override;
    void freeToleranceSets() override;
    DialogAdgC* createViewDialog(std::int16_t dialogId) override;
    DialogAdgC* createTolerancesDialog() override;
    // The answer the dialog left in its StoCmdC; -1 for any other command.
    std::int32_t getActionValue(const CommandC& command) const override;
    bool hasChangedValues(const DialogAdgC& view) const override;

private:
    static TraverseTolerancesC* s_instance;
};
