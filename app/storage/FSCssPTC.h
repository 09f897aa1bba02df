#pragma once
#include <cstdint>
#include <string>

#include "app/storage/FSOwnJobItemC.h"
#include "platform/CoreTypes.h"

// A cross-section point of an intersection-point road (item type 104), in
// the measurement job of its own job name. The blob is the type byte and the
// fields: no fieldbook header.
class FSCssPTC : public FSOwnJobItemC
{
public:
    FSCssPTC();
    ~FSCssPTC() override = default;

    // The id is the text id the iterators filter by.
    void getTextId(std::string& textId) const override { textId = m_pointId; }
    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    double getValue() const { return m_value; }
    void setValue(double value)
    {
        m_value = value;
        clearSaved();
    }
    const char* getSecondText() const { return m_secondText; }
    void setSecondText(const char* text)
    {
        copyText(m_secondText, text);
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields) override;

    char m_pointId[FS_TEXT_CAPACITY] = {};
    double m_value = 0.0;
    char m_secondText[FS_TEXT_CAPACITY] = {};
};
