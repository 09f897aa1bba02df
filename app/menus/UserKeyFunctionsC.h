#pragma once
#include "app/framework/UserKeyFunctionsIC.h"

// The quick functions as the main object and the message boxes ask them
// for the user keys.
class UserKeyFunctionsC : public UserKeyFunctionsIC
{
public:
    // Installs one when the slot is empty (tests may have their own).
    static void installIfEmpty();
    static void destroyInstance();

    std::int32_t getUserKeyFunction(std::int32_t key) override;
    void runQuickFunction(std::int32_t function, std::int32_t argument, CommandC*& command) override;
    DialogAdgC* createFunctionMenu(std::uint8_t recordingCode, std::uint8_t callerCode,
                                   std::uint8_t codingSubId) override;

private:
    static UserKeyFunctionsC* s_instance;
};
