/*
 * Gives the CoordPointIC interface storage of its own, so a point can be filled field by field and
 * handed on without reference to a record. A new object has empty texts, a mark of 0 and
 * INVALID_DOUBLE in every coordinate until a setter runs.
 */
#pragma once
#include <cstdint>

#include "app/programs/station/CoordPointIC.h"
#include "app/programs/station/StationTexts.h"
#include "platform/CoreTypes.h"

// A coordinate point the program holds itself (a target read from a job):
// id, code, coordinates and a one-byte mark. Copied by value.
class AppCoordPointAdapterC : public CoordPointIC
{
public:
    AppCoordPointAdapterC() = default;
    AppCoordPointAdapterC(const AppCoordPointAdapterC&) = default;
    AppCoordPointAdapterC& operator=(const AppCoordPointAdapterC&) = default;
    ~AppCoordPointAdapterC() override = default;

    double getEast() const override { return m_east; }
    double getNorth() const override { return m_north; }
    double getHeight() const override { return m_height; }
    // The pointer leads into this object: it ends with the object, and a later setPointId changes
    // the text behind it.
    const char* getPointId() const override { return m_pointId; }
    short setEast(double value) override;
    short setNorth(double value) override;
    short setHeight(double value) override;
    short setPointId(const char* text) override;
    bool isValid() const override;
    bool hasValidId() const override;

    const char* getCode() const { return m_code; }
    void setCode(const char* text);
    std::uint8_t getMark() const { return m_mark; }
    void setMark(std::uint8_t mark) { m_mark = mark; }

private:
    char m_pointId[stationtext::STATION_TEXT_SIZE] = {};
    char m_code[stationtext::STATION_TEXT_SIZE] = {};
    // INVALID_DOUBLE means not set, so a coordinate of 0.0 remains a real value.
    double m_east = INVALID_DOUBLE;
    double m_north = INVALID_DOUBLE;
    double m_height = INVALID_DOUBLE;
    std::uint8_t m_mark = 0;
};
