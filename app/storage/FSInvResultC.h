#pragma once

#include "app/storage/FSFieldbookItemC.h"

// COGO inverse between two points (item type 37).
class FSInvResultC : public FSFieldbookItemC
{
public:
    FSInvResultC();
    ~FSInvResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getFromPointId() const { return m_fromPointId; }
    void setFromPointId(const char* text)
    {
        copyText(m_fromPointId, text);
        clearSaved();
    }
    const char* getToPointId() const { return m_toPointId; }
    void setToPointId(const char* text)
    {
        copyText(m_toPointId, text);
        clearSaved();
    }
    double getGrade() const { return m_grade; }
    void setGrade(double value)
    {
        m_grade = value;
        clearSaved();
    }
    double getHorizontalDistance() const { return m_horizontalDistance; }
    void setHorizontalDistance(double value)
    {
        m_horizontalDistance = value;
        clearSaved();
    }
    double getAzimuth() const { return m_azimuth; }
    void setAzimuth(double value)
    {
        m_azimuth = value;
        clearSaved();
    }
    double getSlopeDistance() const { return m_slopeDistance; }
    void setSlopeDistance(double value)
    {
        m_slopeDistance = value;
        clearSaved();
    }
    double getHeightDifference() const { return m_heightDifference; }
    void setHeightDifference(double value)
    {
        m_heightDifference = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_fromPointId[FS_TEXT_CAPACITY] = {};
    char m_toPointId[FS_TEXT_CAPACITY] = {};
    double m_grade = 0.0;
    double m_horizontalDistance = 0.0;
    double m_azimuth = 0.0;
    double m_slopeDistance = 0.0;
    double m_heightDifference = 0.0;
};
