#pragma once

#include "app/storage/FSFieldbookItemC.h"

// A point's result against the reference plane (item type 98).
class FSRefPlaneResultC : public FSFieldbookItemC
{
public:
    FSRefPlaneResultC();
    ~FSRefPlaneResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    double getValue1() const { return m_value1; }
    void setValue1(double value)
    {
        m_value1 = value;
        clearSaved();
    }
    double getValue2() const { return m_value2; }
    void setValue2(double value)
    {
        m_value2 = value;
        clearSaved();
    }
    double getValue3() const { return m_value3; }
    void setValue3(double value)
    {
        m_value3 = value;
        clearSaved();
    }
    double getValue4() const { return m_value4; }
    void setValue4(double value)
    {
        m_value4 = value;
        clearSaved();
    }
    double getValue5() const { return m_value5; }
    void setValue5(double value)
    {
        m_value5 = value;
        clearSaved();
    }
    double getValue6() const { return m_value6; }
    void setValue6(double value)
    {
        m_value6 = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    double m_value1 = 0.0;
    double m_value2 = 0.0;
    double m_value3 = 0.0;
    double m_value4 = 0.0;
    double m_value5 = 0.0;
    double m_value6 = 0.0;
};
