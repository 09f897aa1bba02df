/*
 * Stores the four pointers without copying the numbers behind them, so those numbers must outlive
 * this field.
 */
#include "app/displays/ConstructionAdgC.h"

ConstructionAdgC::ConstructionAdgC(std::int16_t id, const double* pointLine, const double* pointOffset,
                                   const double* stationLine, const double* stationOffset)
    : GraphicAdgC(KIND, id), m_pointLine(pointLine), m_pointOffset(pointOffset), m_stationLine(stationLine),
      m_stationOffset(stationOffset)
{
}

ConstructionAdgC::~ConstructionAdgC() = default;
