/*
 * Gives the reference line view access to its dialog's distances and point kinds. It stores
 * addresses alone, so the variables behind them must stay alive while the field is in use.
 */
#include "app/displays/RefLineGraphAdgC.h"

RefLineGraphAdgC::RefLineGraphAdgC(std::int16_t id, const double* pointLine, const double* pointOffset,
                                   const double* stationLine, const double* stationOffset, const double* lineLength,
                                   const std::int32_t* startKind, const std::int32_t* endKind)
    : GraphicAdgC(KIND, id), m_pointLine(pointLine), m_pointOffset(pointOffset), m_stationLine(stationLine),
      m_stationOffset(stationOffset), m_lineLength(lineLength), m_startKind(startKind), m_endKind(endKind)
{
}

RefLineGraphAdgC::~RefLineGraphAdgC() = default;
