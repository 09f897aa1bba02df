/*
 * Base state of a command: no target at first, valid unless its kind is CMD_KIND_NONE.
 */
#include "app/framework/CommandC.h"

CommandC::CommandC(std::uint16_t kind, std::uint16_t value) : m_target(nullptr), m_kind(kind), m_value(value)
{
}

CommandC::~CommandC() = default;

bool CommandC::isValid() const
{
    return m_kind != CMD_KIND_NONE;
}
