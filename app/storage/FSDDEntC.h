#pragma once

#include "app/storage/FSFieldbookItemC.h"

// COGO input of the intersection of two distances (item type 47).
class FSDDEntC : public FSFieldbookItemC
{
public:
    FSDDEntC();
    ~FSDDEntC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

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
    double getDistance1() const { return m_distance1; }
    void setDistance1(double value)
    {
        m_distance1 = value;
        clearSaved();
    }
    double getDistance2() const { return m_distance2; }
    void setDistance2(double value)
    {
        m_distance2 = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId1[FS_TEXT_CAPACITY] = {};
    char m_pointId2[FS_TEXT_CAPACITY] = {};
    double m_distance1 = 0.0;
    double m_distance2 = 0.0;
};
