#pragma once

#include "app/storage/FSFieldbookItemC.h"

// The differences in first and second coordinate and in height between two
// points of the road 3D program (item type 82). The record reference it
// holds is not stored.
class FSR3dCenterPointResultC : public FSFieldbookItemC
{
public:
    FSR3dCenterPointResultC();
    ~FSR3dCenterPointResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getDeltaX() const { return m_deltaX; }
    void setDeltaX(double value)
    {
        m_deltaX = value;
        clearSaved();
    }
    double getDeltaY() const { return m_deltaY; }
    void setDeltaY(double value)
    {
        m_deltaY = value;
        clearSaved();
    }
    double getDeltaHeight() const { return m_deltaHeight; }
    void setDeltaHeight(double value)
    {
        m_deltaHeight = value;
        clearSaved();
    }
    const FSRecordRefT& getLinkRef() const { return m_linkRef; }
    bool setLinkRef(const FSRecordRefT& ref) { return holdRef(m_linkRef, ref); }

private:
    bool fields(FSFieldListC& fields);

    double m_deltaX = 0.0;
    double m_deltaY = 0.0;
    double m_deltaHeight = 0.0;
    FSRecordRefT m_linkRef;
};
