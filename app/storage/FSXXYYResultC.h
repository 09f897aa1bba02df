#pragma once

#include "app/storage/FSFieldbookItemC.h"

// The two solutions of a COGO intersection (item type 39).
class FSXXYYResultC : public FSFieldbookItemC
{
public:
    FSXXYYResultC();
    ~FSXXYYResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getTaskLabel() const { return m_taskLabel; }
    void setTaskLabel(const char* text)
    {
        copyText(m_taskLabel, text);
        clearSaved();
    }
    const char* getPointId1() const { return m_pointId1; }
    void setPointId1(const char* text)
    {
        copyText(m_pointId1, text);
        clearSaved();
    }
    double getEasting1() const { return m_easting1; }
    void setEasting1(double value)
    {
        m_easting1 = value;
        clearSaved();
    }
    double getNorthing1() const { return m_northing1; }
    void setNorthing1(double value)
    {
        m_northing1 = value;
        clearSaved();
    }
    const char* getPointId2() const { return m_pointId2; }
    void setPointId2(const char* text)
    {
        copyText(m_pointId2, text);
        clearSaved();
    }
    double getEasting2() const { return m_easting2; }
    void setEasting2(double value)
    {
        m_easting2 = value;
        clearSaved();
    }
    double getNorthing2() const { return m_northing2; }
    void setNorthing2(double value)
    {
        m_northing2 = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_taskLabel[FS_TEXT_CAPACITY] = {};
    char m_pointId1[FS_TEXT_CAPACITY] = {};
    double m_easting1 = 0.0;
    double m_northing1 = 0.0;
    char m_pointId2[FS_TEXT_CAPACITY] = {};
    double m_easting2 = 0.0;
    double m_northing2 = 0.0;
};
