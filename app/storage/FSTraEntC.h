#pragma once

#include "app/storage/FSFieldbookItemC.h"

// COGO traverse input (item type 44): a new point from a known point by
// azimuth, distance and offset.
class FSTraEntC : public FSFieldbookItemC
{
public:
    FSTraEntC();
    ~FSTraEntC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getFromPointId() const { return m_fromPointId; }
    void setFromPointId(const char* text)
    {
        copyText(m_fromPointId, text);
        clearSaved();
    }
    double getAzimuth() const { return m_azimuth; }
    void setAzimuth(double value)
    {
        m_azimuth = value;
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

    char m_fromPointId[FS_TEXT_CAPACITY] = {};
    double m_azimuth = 0.0;
    double m_distance = 0.0;
    double m_offset = 0.0;
};
