#pragma once
#include "app/framework/CommandC.h"

// A program dialog's answer to its own keys and softkeys: the action code is
// the value; the dialog or its application acts on it on the way up, or the
// caller reads it after a modal run. Executing it does nothing.
class UserCmdC : public CommandC
{
public:
    UserCmdC(std::uint16_t kind, std::uint16_t value);
    UserCmdC(const UserCmdC& other) = default;
    UserCmdC& operator=(const UserCmdC& other) = default;
    ~UserCmdC() override;

    CommandC* clone() const override;
    bool execute() override;
};
