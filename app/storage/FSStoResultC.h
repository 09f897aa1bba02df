#pragma once
#include <cstdint>
#include <string>

#include "app/storage/FSOwnJobItemC.h"
#include "platform/CoreTypes.h"

// A staked point of an intersection-point road (item type 103), in the
// measurement job of its own job name. The blob is the type byte and the
// fields: no fieldbook header.
class FSStoResultC : public FSOwnJobItemC
{
public:
    FSStoResultC();
    ~FSStoResultC() override = default;

    // The id is the text id the iterators filter by.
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
    const char* getRemark() const { return m_remark; }
    void setRemark(const char* text)
    {
        copyText(m_remark, text);
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields) override;

    char m_pointId[FS_TEXT_CAPACITY] = {};
    double m_value1 = 0.0;
    double m_value2 = 0.0;
    double m_value3 = 0.0;
    char m_remark[FS_TEXT_CAPACITY] = {};
};
