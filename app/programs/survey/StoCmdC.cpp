/*
 * Builds stake-out commands with result 0, copies them with their result and recognises them by
 * dynamic type.
 */
#include "app/programs/survey/StoCmdC.h"

StoCmdC::StoCmdC(std::uint16_t kind, std::uint16_t value) : UserCmdC(kind, value), m_result(0)
{}

StoCmdC::~StoCmdC() = default;

CommandC* StoCmdC::clone() const
{
    return new StoCmdC(*this);
}

StoCmdC* StoCmdC::fromCommand(CommandC* command)
{
    return dynamic_cast<StoCmdC*>(command);
}
