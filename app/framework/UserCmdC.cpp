/*
 * Provides a command that only carries its value; clone() returns a new heap copy.
 */
#include "app/framework/UserCmdC.h"

UserCmdC::UserCmdC(std::uint16_t kind, std::uint16_t value) : CommandC(kind, value)
{
}

UserCmdC::~UserCmdC() = default;

CommandC* UserCmdC::clone() const
{
    return new UserCmdC(*this);
}

bool UserCmdC::execute()
{
    return true;
}
