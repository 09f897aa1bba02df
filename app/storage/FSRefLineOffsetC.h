#pragma once
#include <string>

#include "app/storage/FSFieldbookItemC.h"

// A point given by three values against the reference line (item type
// 25), found by its id.
class FSRefLineOffsetC : public FSFieldbookItemC
{
public:
    FSRefLineOffsetC();
    ~FSRefLineOffsetC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    void getTextId(std::string& textId) const override { textId = m_pointId; }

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

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    double m_value1 = 0.0;
    double m_value2 = 0.0;
    double m_value3 = 0.0;
};
