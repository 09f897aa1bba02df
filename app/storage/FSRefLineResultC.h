#pragma once

#include "app/storage/FSFieldbookItemC.h"

// The six line-result values of a measured point (item type 35).
class FSRefLineResultC : public FSFieldbookItemC
{
public:
    FSRefLineResultC();
    ~FSRefLineResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    double getResult1() const { return m_result1; }
    void setResult1(double value)
    {
        m_result1 = value;
        clearSaved();
    }
    double getResult2() const { return m_result2; }
    void setResult2(double value)
    {
        m_result2 = value;
        clearSaved();
    }
    double getResult3() const { return m_result3; }
    void setResult3(double value)
    {
        m_result3 = value;
        clearSaved();
    }
    double getResult4() const { return m_result4; }
    void setResult4(double value)
    {
        m_result4 = value;
        clearSaved();
    }
    double getResult5() const { return m_result5; }
    void setResult5(double value)
    {
        m_result5 = value;
        clearSaved();
    }
    double getResult6() const { return m_result6; }
    void setResult6(double value)
    {
        m_result6 = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    double m_result1 = 0.0;
    double m_result2 = 0.0;
    double m_result3 = 0.0;
    double m_result4 = 0.0;
    double m_result5 = 0.0;
    double m_result6 = 0.0;
};
