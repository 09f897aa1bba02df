#pragma once

#include "app/storage/FSFieldbookItemC.h"

// The four shifts applied to the reference line (item type 24).
class FSRefLineShiftC : public FSFieldbookItemC
{
public:
    FSRefLineShiftC();
    ~FSRefLineShiftC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getShift1() const { return m_shift1; }
    void setShift1(double value)
    {
        m_shift1 = value;
        clearSaved();
    }
    double getShift2() const { return m_shift2; }
    void setShift2(double value)
    {
        m_shift2 = value;
        clearSaved();
    }
    double getShift3() const { return m_shift3; }
    void setShift3(double value)
    {
        m_shift3 = value;
        clearSaved();
    }
    double getShift4() const { return m_shift4; }
    void setShift4(double value)
    {
        m_shift4 = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    double m_shift1 = 0.0;
    double m_shift2 = 0.0;
    double m_shift3 = 0.0;
    double m_shift4 = 0.0;
};
