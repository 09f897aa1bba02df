#pragma once

#include "app/storage/FSFieldbookItemC.h"

// A reference-arc result (item type 28): four ids and two values.
class FSRefArcResultC : public FSFieldbookItemC
{
public:
    FSRefArcResultC();
    ~FSRefArcResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getId1() const { return m_id1; }
    void setId1(const char* text)
    {
        copyText(m_id1, text);
        clearSaved();
    }
    const char* getId2() const { return m_id2; }
    void setId2(const char* text)
    {
        copyText(m_id2, text);
        clearSaved();
    }
    const char* getId3() const { return m_id3; }
    void setId3(const char* text)
    {
        copyText(m_id3, text);
        clearSaved();
    }
    const char* getId4() const { return m_id4; }
    void setId4(const char* text)
    {
        copyText(m_id4, text);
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

private:
    bool fields(FSFieldListC& fields);

    char m_id1[FS_TEXT_CAPACITY] = {};
    char m_id2[FS_TEXT_CAPACITY] = {};
    char m_id3[FS_TEXT_CAPACITY] = {};
    char m_id4[FS_TEXT_CAPACITY] = {};
    double m_value1 = 0.0;
    double m_value2 = 0.0;
};
