#pragma once

#include "app/storage/FSFieldbookItemC.h"

// One point staked by the projection stake-out (item type 115); not found
// by point searches.
class FSProjectionStoResultC : public FSFieldbookItemC
{
public:
    FSProjectionStoResultC();
    ~FSProjectionStoResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    double getStakeValue1() const { return m_stakeValue1; }
    void setStakeValue1(double value)
    {
        m_stakeValue1 = value;
        clearSaved();
    }
    double getStakeValue2() const { return m_stakeValue2; }
    void setStakeValue2(double value)
    {
        m_stakeValue2 = value;
        clearSaved();
    }
    double getStakeValue3() const { return m_stakeValue3; }
    void setStakeValue3(double value)
    {
        m_stakeValue3 = value;
        clearSaved();
    }
    double getStakeValue4() const { return m_stakeValue4; }
    void setStakeValue4(double value)
    {
        m_stakeValue4 = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    double m_stakeValue1 = 0.0;
    double m_stakeValue2 = 0.0;
    double m_stakeValue3 = 0.0;
    double m_stakeValue4 = 0.0;
};
