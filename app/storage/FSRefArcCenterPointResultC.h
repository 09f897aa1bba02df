#pragma once

#include "app/storage/FSFieldbookItemC.h"

// The computed centre of the reference arc (item type 34).
class FSRefArcCenterPointResultC : public FSFieldbookItemC
{
public:
    FSRefArcCenterPointResultC();
    ~FSRefArcCenterPointResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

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

    double m_easting = 0.0;
    double m_northing = 0.0;
    double m_height = 0.0;
};
