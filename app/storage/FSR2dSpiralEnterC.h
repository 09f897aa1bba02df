#pragma once

#include "app/storage/FSFieldbookItemC.h"

// Road 2D spiral entry (item type 88).
class FSR2dSpiralEnterC : public FSFieldbookItemC
{
public:
    FSR2dSpiralEnterC();
    ~FSR2dSpiralEnterC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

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
    const char* getText() const { return m_text; }
    void setText(const char* text)
    {
        copyText(m_text, text);
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    double m_value1 = 0.0;
    double m_value2 = 0.0;
    double m_value3 = 0.0;
    char m_text[FS_TEXT_CAPACITY] = {};
};
