#pragma once
#include <cstdint>
#include <string>

#include "app/storage/FSFieldbookItemC.h"

// A target point used by the height transfer (item type 68).
// New coordinates are 0.0.
class FSHeightTransferTargetPointC : public FSFieldbookItemC
{
public:
    FSHeightTransferTargetPointC();
    ~FSHeightTransferTargetPointC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    void getTextId(std::string& textId) const override { textId = m_pointId; }

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    const char* getCode() const { return m_code; }
    void setCode(const char* text)
    {
        copyText(m_code, text);
        clearSaved();
    }
    const char* getStationId() const { return m_stationId; }
    void setStationId(const char* text)
    {
        copyText(m_stationId, text);
        clearSaved();
    }
    double getEasting() const { return m_easting; }
    void setEasting(double value)
    {
        m_easting = value;
        clearSaved();
    }
    double getNorthing() const { return m_northing; }
    void setNorthing(double value)
    {
        m_northing = value;
        clearSaved();
    }
    double getHeight() const { return m_height; }
    void setHeight(double value)
    {
        m_height = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    char m_code[FS_TEXT_CAPACITY] = {};
    char m_stationId[FS_TEXT_CAPACITY] = {};
    double m_easting = 0.0;
    double m_northing = 0.0;
    double m_height = 0.0;
};
