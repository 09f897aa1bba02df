/*
 * Connects the reference arc view to the values of its dialog. The constructor stores addresses
 * and copies no numbers, so a reader gets the current values through the getters, and the
 * variables behind them must outlive this object. The destructor frees none of them.
 */
#include "app/displays/RefArcGraphAdgC.h"

// Many pointers of one type follow each other, so two swapped arguments still compile. A new field
// starts as a clockwise part arc with its centre hidden.
RefArcGraphAdgC::RefArcGraphAdgC(std::int16_t id, const double* startEast, const double* startNorth,
                                 const double* endEast, const double* endNorth, const double* centreEast,
                                 const double* centreNorth, const double* furtherEast, const double* furtherNorth,
                                 const double* stationEast, const double* stationNorth, const double* pointEast,
                                 const double* pointNorth, const double* radius, const double* arcLength,
                                 const double* footLength, const std::int32_t* startKind,
                                 const std::int32_t* endKind, const std::int32_t* furtherKind)
    : GraphicAdgC(KIND, id), m_startEast(startEast), m_startNorth(startNorth), m_endEast(endEast),
      m_endNorth(endNorth), m_centreEast(centreEast), m_centreNorth(centreNorth), m_furtherEast(furtherEast),
      m_furtherNorth(furtherNorth), m_stationEast(stationEast), m_stationNorth(stationNorth), m_pointEast(pointEast),
      m_pointNorth(pointNorth), m_radius(radius), m_arcLength(arcLength), m_footLength(footLength),
      m_startKind(startKind), m_endKind(endKind), m_furtherKind(furtherKind), m_centreShown(0), m_fullCircle(0),
      m_clockwise(1)
{
}

RefArcGraphAdgC::~RefArcGraphAdgC() = default;
