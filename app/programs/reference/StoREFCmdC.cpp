/*
 * Hands kind and value to UserCmdC and takes validity straight from CommandC.
 */
#include "app/programs/reference/StoREFCmdC.h"

StoREFCmdC::StoREFCmdC(std::uint16_t kind, std::uint16_t value) : UserCmdC(kind, value) {}

StoREFCmdC::~StoREFCmdC() = default;

bool StoREFCmdC::isValid() const
{
    return CommandC::isValid();
}
