#pragma once
#include <cstdint>

#include "app/storage/FSFieldbookItemC.h"

// An area and volume result (item type 16). The volume height is kept as its
// absolute value in the object and in the blob; the volume is volume height
// times area.
class FSAreaResultC : public FSFieldbookItemC
{
public:
    FSAreaResultC();
    ~FSAreaResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    uint16_t getPointCount() const { return m_pointCount; }
    void setPointCount(uint16_t value)
    {
        m_pointCount = value;
        clearSaved();
    }
    double getArea() const { return m_area; }
    void setArea(double value)
    {
        m_area = value;
        clearSaved();
    }
    double getPerimeter() const { return m_perimeter; }
    void setPerimeter(double value)
    {
        m_perimeter = value;
        clearSaved();
    }
    double getVolumeHeight() const { return m_volumeHeight; }
    // Keeps the absolute value.
    void setVolumeHeight(double value);
    double getAreaWithHeights() const { return m_areaWithHeights; }
    void setAreaWithHeights(double value)
    {
        m_areaWithHeights = value;
        clearSaved();
    }
    double getPerimeterWithHeights() const { return m_perimeterWithHeights; }
    void setPerimeterWithHeights(double value)
    {
        m_perimeterWithHeights = value;
        clearSaved();
    }
    const FSRecordRefT& getLinkRef() const { return m_linkRef; }
    bool setLinkRef(const FSRecordRefT& ref) { return holdRef(m_linkRef, ref); }

private:
    bool fields(FSFieldListC& fields);

    uint16_t m_pointCount = 0;
    double m_area = 0.0;
    double m_perimeter = 0.0;
    double m_volumeHeight = 0.0;
    double m_areaWithHeights = 0.0;
    double m_perimeterWithHeights = 0.0;
    FSRecordRefT m_linkRef;
};
