#pragma once
#include <cstdint>
#include <string>

#include "app/storage/FSFieldbookItemC.h"

// The station of a set-up (item type 2). Measurements recorded later link to
// the newest station of their job. New doubles are 0.0, not INVALID_DOUBLE.
class FSStationC : public FSFieldbookItemC
{
public:
    FSStationC();
    ~FSStationC() override = default;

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
    double getInstrumentHeight() const { return m_instrumentHeight; }
    void setInstrumentHeight(double value)
    {
        m_instrumentHeight = value;
        clearSaved();
    }
    double getSecondHeight() const { return m_secondHeight; }
    void setSecondHeight(double value)
    {
        m_secondHeight = value;
        clearSaved();
    }
    const char* getRemark() const { return m_remark; }
    void setRemark(const char* text)
    {
        copyText(m_remark, text);
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    char m_code[FS_TEXT_CAPACITY] = {};
    double m_easting = 0.0;
    double m_northing = 0.0;
    double m_height = 0.0;
    double m_instrumentHeight = 0.0;
    double m_secondHeight = 0.0;
    char m_remark[FS_TEXT_CAPACITY] = {};
};
