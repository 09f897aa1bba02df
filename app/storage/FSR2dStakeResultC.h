#pragma once

#include "app/storage/FSFieldbookItemC.h"

// One point staked by road 2D (item type 86); not found by point searches.
class FSR2dStakeResultC : public FSFieldbookItemC
{
public:
    FSR2dStakeResultC();
    ~FSR2dStakeResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    double getResultValue1() const { return m_resultValue1; }
    void setResultValue1(double value)
    {
        m_resultValue1 = value;
        clearSaved();
    }
    double getResultValue2() const { return m_resultValue2; }
    void setResultValue2(double value)
    {
        m_resultValue2 = value;
        clearSaved();
    }
    double getResultValue3() const { return m_resultValue3; }
    void setResultValue3(double value)
    {
        m_resultValue3 = value;
        clearSaved();
    }
    double getResultValue4() const { return m_resultValue4; }
    void setResultValue4(double value)
    {
        m_resultValue4 = value;
        clearSaved();
    }
    double getResultValue5() const { return m_resultValue5; }
    void setResultValue5(double value)
    {
        m_resultValue5 = value;
        clearSaved();
    }
    double getResultValue6() const { return m_resultValue6; }
    void setResultValue6(double value)
    {
        m_resultValue6 = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    double m_resultValue1 = 0.0;
    double m_resultValue2 = 0.0;
    double m_resultValue3 = 0.0;
    double m_resultValue4 = 0.0;
    double m_resultValue5 = 0.0;
    double m_resultValue6 = 0.0;
};
