#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

class CommandC;
class DialogAdgC;

// The traverse tolerance sets as the tolerance settings reach them: the
// global tolerance-set store and its view and menu dialogs. Installed by
// the traverse; without it the tolerance settings of the traverse programs
// are not available.
class TraverseTolerancesIC
{
public:
    virtual ~TraverseTolerancesIC() = default;
    // The global store takes the program code and loads its sets.
    virtual void loadToleranceSets(std::uint8_t programCode) = 0;
    virtual void freeToleranceSets() = 0;
    // New dialogs owned by the caller: the tolerance-set view with its
    // dialog id (19400, 19435, 19485) and the tolerance menu (19479).
    virtual DialogAdgC* createViewDialog(std::int16_t dialogId) = 0;
    virtual DialogAdgC* createTolerancesDialog() = 0;
    // The action value of a user command of these dialogs; -1 for none.
    virtual std::int32_t getActionValue(const CommandC& command) const = 0;
    // The view's values were changed.
    virtual bool hasChangedValues(const DialogAdgC& view) const = 0;

    DUNV_PROVIDER_SLOT(TraverseTolerancesIC)
};
