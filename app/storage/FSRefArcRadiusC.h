#pragma once

#include "app/storage/FSFieldbookItemC.h"

// The radius of the reference arc (item type 27).
class FSRefArcRadiusC : public FSFieldbookItemC
{
public:
    FSRefArcRadiusC();
    ~FSRefArcRadiusC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getRadius() const { return m_radius; }
    void setRadius(double value)
    {
        m_radius = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    double m_radius = 0.0;
};
