#pragma once
#include <cstdint>

#include "app/displays/GraphicAdgC.h"

// The reference arc view's field (kind 65): pointers to the dialog's plan
// coordinates (easting, northing) of the arc's start, end and centre, a
// further given point, the instrument and the measured point, the radius,
// the arc length and the arc length to the measured point's foot (metres; a
// null pointer reads as no value), the kinds of the three given points (1
// known, 2 measured), and three switches.
class RefArcGraphAdgC : public GraphicAdgC
{
public:
    static constexpr std::int32_t KIND = 65;

    RefArcGraphAdgC(std::int16_t id, const double* startEast, const double* startNorth, const double* endEast,
                    const double* endNorth, const double* centreEast, const double* centreNorth,
                    const double* furtherEast, const double* furtherNorth, const double* stationEast,
                    const double* stationNorth, const double* pointEast, const double* pointNorth,
                    const double* radius, const double* arcLength, const double* footLength,
                    const std::int32_t* startKind, const std::int32_t* endKind, const std::int32_t* furtherKind);
    ~RefArcGraphAdgC() override;

    const double* getStartEast() const { return m_startEast; }
    const double* getStartNorth() const { return m_startNorth; }
    const double* getEndEast() const { return m_endEast; }
    const double* getEndNorth() const { return m_endNorth; }
    const double* getCentreEast() const { return m_centreEast; }
    const double* getCentreNorth() const { return m_centreNorth; }
    const double* getFurtherEast() const { return m_furtherEast; }
    const double* getFurtherNorth() const { return m_furtherNorth; }
    const double* getStationEast() const { return m_stationEast; }
    const double* getStationNorth() const { return m_stationNorth; }
    const double* getPointEast() const { return m_pointEast; }
    const double* getPointNorth() const { return m_pointNorth; }
    const double* getRadius() const { return m_radius; }
    const double* getArcLength() const { return m_arcLength; }
    const double* getFootLength() const { return m_footLength; }
    const std::int32_t* getStartKind() const { return m_startKind; }
    const std::int32_t* getEndKind() const { return m_endKind; }
    const std::int32_t* getFurtherKind() const { return m_furtherKind; }

    // Show the centre (off at construction), a full circle (off), clockwise
    // (on).
    void setCentreShown(bool on) { m_centreShown = on ? 1 : 0; }
    bool isCentreShown() const { return m_centreShown != 0; }
    void setFullCircle(bool on) { m_fullCircle = on ? 1 : 0; }
    bool isFullCircle() const { return m_fullCircle != 0; }
    void setClockwise(bool on) { m_clockwise = on ? 1 : 0; }
    bool isClockwise() const { return m_clockwise != 0; }

private:
    const double* m_startEast;
    const double* m_startNorth;
    const double* m_endEast;
    const double* m_endNorth;
    const double* m_centreEast;
    const double* m_centreNorth;
    const double* m_furtherEast;
    const double* m_furtherNorth;
    const double* m_stationEast;
    const double* m_stationNorth;
    const double* m_pointEast;
    const double* m_pointNorth;
    const double* m_radius;
    const double* m_arcLength;
    const double* m_footLength;
    const std::int32_t* m_startKind;
    const std::int32_t* m_endKind;
    const std::int32_t* m_furtherKind;
    std::uint8_t m_centreShown;
    std::uint8_t m_fullCircle;
    std::uint8_t m_clockwise;
};
