/*
 * Keeps the dialog's pointers as given and starts the spiral kind at 0. Neither the constructor
 * nor the destructor reads or frees the values, so they must outlive each draw that reads them
 * through this field.
 */
#include "app/displays/SpiralGraphAdgC.h"

SpiralGraphAdgC::SpiralGraphAdgC(std::int16_t id, const double* pointLine, const double* pointOffset,
                                 const double* stationLine, const double* stationOffset,
                                 const double* elementLength, const std::int32_t* startKind,
                                 const std::int32_t* endKind)
    : GraphicAdgC(KIND, id), m_pointLine(pointLine), m_pointOffset(pointOffset), m_stationLine(stationLine),
      m_stationOffset(stationOffset), m_elementLength(elementLength), m_startKind(startKind), m_endKind(endKind),
      m_spiralKind(0)
{
}

SpiralGraphAdgC::~SpiralGraphAdgC() = default;
