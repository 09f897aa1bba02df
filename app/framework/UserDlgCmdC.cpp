#include "app/framework/UserDlgCmdC.h"

UserDlgCmdC::UserDlgCmdC(std::uint16_t value, std::int32_t dialogValue)
    : UserCmdC(CMD_KIND_USER_DLG, value), m_dialogValue(dialogValue)
{
}

UserDlgCmdC::~UserDlgCmdC() = default;

CommandC* UserDlgCmdC::clone() const
{
    return new UserDlgCmdC(*this);
}

bool UserDlgCmdC::execute()
{
    return true;
}
