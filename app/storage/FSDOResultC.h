#pragma once

#include "app/storage/FSFieldbookItemC.h"

// A COGO point with its distance and offset against a base line (item
// type 40).
class FSDOResultC : public FSFieldbookItemC
{
public:
    FSDOResultC();
    ~FSDOResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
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
    double getDistance() const { return m_distance; }
    void setDistance(double value)
    {
        m_distance = value;
        clearSaved();
    }
    double getOffset() const { return m_offset; }
    void setOffset(double value)
    {
        m_offset = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    double m_easting = 0.0;
    double m_northing = 0.0;
    double m_distance = 0.0;
    double m_offset = 0.0;
};
