#include "app/framework/NopCmdC.h"

NopCmdC::NopCmdC(std::uint16_t value) : CommandC(CMD_KIND_NOP, value)
{
}

NopCmdC::~NopCmdC() = default;

CommandC* NopCmdC::clone() const
{
    return new NopCmdC(*this);
}

bool NopCmdC::execute()
{
    return true;
}

bool NopCmdC::isValid() const
{
    return getKind() == CMD_KIND_NOP;
}

NopCmdC* toNopCmd(CommandC* command)
{
    return command != nullptr && command->getKind() == CMD_KIND_NOP ? static_cast<NopCmdC*>(command) : nullptr;
}
