#pragma once

#include "app/storage/FSFieldbookItemC.h"

// Road 2D curve entry (item type 87).
class FSR2dCurveEnterC : public FSFieldbookItemC
{
public:
    FSR2dCurveEnterC();
    ~FSR2dCurveEnterC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getValue() const { return m_value; }
    void setValue(double value)
    {
        m_value = value;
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

    double m_value = 0.0;
    char m_text[FS_TEXT_CAPACITY] = {};
};
