#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

class CommandC;
class DialogAdgC;

// The quick functions of the two user keys. Installed by the function-key
// menu; without it no function is assigned.
class UserKeyFunctionsIC
{
public:
    // No function assigned.
    static constexpr std::int32_t FUNCTION_NONE = 20;

    virtual ~UserKeyFunctionsIC() = default;
    // The quick function assigned to key 23 or 24.
    virtual std::int32_t getUserKeyFunction(std::int32_t key) = 0;
    // Runs a quick function, which may answer a command.
    virtual void runQuickFunction(std::int32_t function, std::int32_t argument, CommandC*& command) = 0;
    // A new function-key menu (owned by the caller) for an application below
    // the menus; null where no menu is installed.
    virtual DialogAdgC* createFunctionMenu(std::uint8_t recordingCode, std::uint8_t callerCode,
                                           std::uint8_t codingSubId)
    {
        (void)recordingCode;
        (void)callerCode;
        (void)codingSubId;
        return nullptr;
    }

    DUNV_PROVIDER_SLOT(UserKeyFunctionsIC)
};
