#pragma once
#include "app/framework/UserCmdC.h"

// A user command (kind 1009) with a further 32-bit value for the dialog.
class UserDlgCmdC : public UserCmdC
{
public:
    UserDlgCmdC(std::uint16_t value, std::int32_t dialogValue);
    UserDlgCmdC(const UserDlgCmdC& other) = default;
    UserDlgCmdC& operator=(const UserDlgCmdC& other) = default;
    ~UserDlgCmdC() override;

    CommandC* clone() const override;
    bool execute() override;

    std::int32_t getDialogValue() const { return m_dialogValue; }
    void setDialogValue(std::int32_t value) { m_dialogValue = value; }

private:
    std::int32_t m_dialogValue;
};
