#pragma once
#include <cstdint>
#include <string>

#include "app/storage/FSOwnJobItemC.h"
#include "platform/CoreTypes.h"

// A principal point of an intersection-point road (item type 102), in the
// fixed-point job of its own job name. Element kinds: 0 straight, 1 curve,
// 2 spiral, 3 end point (stored as one byte). The blob is the type byte and
// the fields: no fieldbook header.
class FSPrincipalPTC : public FSOwnJobItemC
{
public:
    FSPrincipalPTC();
    ~FSPrincipalPTC() override = default;

    // The id is the text id the iterators filter by.
    void getTextId(std::string& textId) const override { textId = m_pointId; }
    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    int32_t getElementKind() const { return m_elementKind; }
    void setElementKind(int32_t value)
    {
        m_elementKind = value;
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
    int16_t getNumber() const { return m_number; }
    void setNumber(int16_t value)
    {
        m_number = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields) override;

    char m_pointId[FS_TEXT_CAPACITY] = {};
    int32_t m_elementKind = 0;
    double m_value1 = 0.0;
    double m_value2 = 0.0;
    double m_value3 = 0.0;
    int16_t m_number = 0;
};
