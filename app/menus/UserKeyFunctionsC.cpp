/*
 * Puts the quick functions behind the UserKeyFunctionsIC slot, so that callers holding only the
 * interface reach them. The object keeps no state of its own and passes each call on.
 */
#include "app/menus/UserKeyFunctionsC.h"

#include "app/menus/FncDlgC.h"
#include "app/menus/QuickFunctions.h"

UserKeyFunctionsC* UserKeyFunctionsC::s_instance = nullptr;

void UserKeyFunctionsC::installIfEmpty()
{
    if (UserKeyFunctionsIC::instance() != nullptr)
        return;
    s_instance = new UserKeyFunctionsC();
    UserKeyFunctionsIC::install(s_instance);
}

void UserKeyFunctionsC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    // The slot may hold another object by now, and that one stays. Ours leaves the slot before the
    // delete, so the slot never points to freed memory.
    if (UserKeyFunctionsIC::instance() == s_instance)
        UserKeyFunctionsIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

std::int32_t UserKeyFunctionsC::getUserKeyFunction(std::int32_t key)
{
    // Without the leading :: the method would call itself without end.
    return ::getUserKeyFunction(key);
}

void UserKeyFunctionsC::runQuickFunction(std::int32_t function, std::int32_t argument, CommandC*& command)
{
    ::runQuickFunction(function, argument, command);
}

DialogAdgC* UserKeyFunctionsC::createFunctionMenu(std::uint8_t recordingCode, std::uint8_t callerCode,
                                                  std::uint8_t codingSubId)
{
    return new FncDlgC(recordingCode, callerCode, codingSubId);
}
