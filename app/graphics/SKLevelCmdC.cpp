#include "app/graphics/SKLevelCmdC.h"

#include "app/framework/AdgetC.h"
#include "app/graphics/SoftkeysAdgIC.h"
#include "app/graphics/SoftkeysWdgC.h"

SKLevelCmdC::SKLevelCmdC(std::int32_t operation) : CommandC(CMD_KIND_SK_LEVEL, 0), m_operation(operation)
{
}

SKLevelCmdC::SKLevelCmdC(std::uint16_t value, std::int32_t operation)
    : CommandC(CMD_KIND_SK_LEVEL, value), m_operation(operation)
{
}

SKLevelCmdC::~SKLevelCmdC() = default;

CommandC* SKLevelCmdC::clone() const
{
    return new SKLevelCmdC(*this);
}

bool SKLevelCmdC::execute()
{
    auto* adget = dynamic_cast<AdgetC*>(getTarget());
    if (adget == nullptr || dynamic_cast<SoftkeysAdgIC*>(adget) == nullptr)
        return false;
    auto* bar = dynamic_cast<SoftkeysWdgC*>(adget->getWidget());
    if (bar == nullptr)
        return false;
    switch (m_operation)
    {
    case OP_NEXT: bar->nextLevel(); return true;
    case OP_PREVIOUS: bar->previousLevel(); return true;
    case OP_FIRST: bar->firstLevel(); return true;
    default: return false;
    }
}

bool SKLevelCmdC::isValid() const
{
    return getKind() == CMD_KIND_SK_LEVEL && m_operation != 0;
}
