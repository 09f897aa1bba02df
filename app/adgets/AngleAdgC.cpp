#include "app/adgets/AngleAdgC.h"

AngleAdgC::AngleAdgC(std::int16_t id, double* value, CommandC* prototype, std::int16_t valueType)
    : AngleBaseAdgC(KIND, id, value, prototype, valueType, RANGE_CIRCLE)
{
}

AngleAdgC::~AngleAdgC() = default;

bool AngleAdgC::isUsable() const
{
    return LeafEdAdgC::isUsable() && !isBeingEdited() && getKind() == KIND && getRangeMode() != RANGE_NONE;
}
