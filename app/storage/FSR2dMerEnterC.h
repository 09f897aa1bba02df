#pragma once
#include <string>

#include "app/storage/FSFieldbookItemC.h"

// Road 2D main element entry (item type 84), found by its point id.
class FSR2dMerEnterC : public FSFieldbookItemC
{
public:
    FSR2dMerEnterC();
    ~FSR2dMerEnterC() override = default;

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
    double getChainage() const { return m_chainage; }
    void setChainage(double value)
    {
        m_chainage = value;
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

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    double m_value1 = 0.0;
    double m_chainage = 0.0;
    double m_value2 = 0.0;
    double m_value3 = 0.0;
    double m_value4 = 0.0;
};
