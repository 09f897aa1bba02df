/*
 * Gives the StationIC interface storage of its own for a station set up in memory. Coordinates and
 * instrument height start as INVALID_DOUBLE and the texts empty, so a caller can tell what has not
 * been filled yet. The code is an addition of this class and is not reachable through the
 * interface.
 */
#pragma once
#include "app/programs/station/StationIC.h"
#include "app/programs/station/StationTexts.h"
#include "platform/CoreTypes.h"

// A station the program holds itself: id, code, coordinates and the
// instrument height. Copied by value.
class AppStationAdapterC : public StationIC
{
public:
    AppStationAdapterC() = default;
    AppStationAdapterC(const AppStationAdapterC&) = default;
    AppStationAdapterC& operator=(const AppStationAdapterC&) = default;
    ~AppStationAdapterC() override = default;

    double getEast() const override { return m_east; }
    double getNorth() const override { return m_north; }
    double getHeight() const override { return m_height; }
    const char* getPointId() const override { return m_pointId; }
    short setEast(double value) override;
    short setNorth(double value) override;
    short setHeight(double value) override;
    short setPointId(const char* text) override;
    bool hasValidId() const override;
    double getInstrumentHeight() const override { return m_instrumentHeight; }
    short setInstrumentHeight(double value) override;

    const char* getCode() const { return m_code; }
    void setCode(const char* text);

private:
    // Arrays inside the object, not pointers: the defaulted copy duplicates the characters, so two
    // stations never share a text.
    char m_pointId[stationtext::STATION_TEXT_SIZE] = {};
    char m_code[stationtext::STATION_TEXT_SIZE] = {};
    double m_east = INVALID_DOUBLE;
    double m_north = INVALID_DOUBLE;
    double m_height = INVALID_DOUBLE;
    double m_instrumentHeight = INVALID_DOUBLE;
};
