/*
 * Keeps the entered values of a bearing and distance intersection and does no geometry itself.
 * Setters or read() fill the members, and getters or write() hand them on; each setter follows its
 * change with clearSaved().
 */
#pragma once

#include "app/storage/FSFieldbookItemC.h"

// COGO input of the intersection of a bearing from point 1 and a distance
// from point 2 (item type 46).
class FSBDEntC : public FSFieldbookItemC
{
public:
    FSBDEntC();
    ~FSBDEntC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    // Returns the object's own buffer, so copy the text if it must survive a later change.
    const char* getPointId1() const { return m_pointId1; }
    void setPointId1(const char* text)
    {
        copyText(m_pointId1, text);
        clearSaved();
    }
    const char* getPointId2() const { return m_pointId2; }
    void setPointId2(const char* text)
    {
        copyText(m_pointId2, text);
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

private:
    bool fields(FSFieldListC& fields);

    char m_pointId1[FS_TEXT_CAPACITY] = {};
    char m_pointId2[FS_TEXT_CAPACITY] = {};
    // Belongs to point 1, while m_distance belongs to point 2; swapping the ids alone therefore
    // describes a different construction.
    double m_azimuth = 0.0;
    double m_distance = 0.0;
};
