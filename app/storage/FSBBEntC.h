/*
 * Holds two point ids and an azimuth for each, as entered, without computing the intersection.
 * Values reach the record through the setters or read(), and leave it through the getters or
 * write(). The setters also call clearSaved().
 */
#pragma once

#include "app/storage/FSFieldbookItemC.h"

// COGO input of the intersection of two bearings (item type 45).
class FSBBEntC : public FSFieldbookItemC
{
public:
    FSBBEntC();
    ~FSBBEntC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    // Returns the object's own buffer, which is empty until an id is set or read.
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
    double getAzimuth1() const { return m_azimuth1; }
    void setAzimuth1(double value)
    {
        m_azimuth1 = value;
        clearSaved();
    }
    double getAzimuth2() const { return m_azimuth2; }
    void setAzimuth2(double value)
    {
        m_azimuth2 = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    // The suffixes pair the members: azimuth 1 goes with point 1, azimuth 2 with point 2.
    char m_pointId1[FS_TEXT_CAPACITY] = {};
    char m_pointId2[FS_TEXT_CAPACITY] = {};
    double m_azimuth1 = 0.0;
    double m_azimuth2 = 0.0;
};
