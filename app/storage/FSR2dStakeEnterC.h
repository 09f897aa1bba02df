#pragma once

#include "app/storage/FSFieldbookItemC.h"

// Road 2D stake definition (item type 85): the chainage and stake values 2
// to 5.
class FSR2dStakeEnterC : public FSFieldbookItemC
{
public:
    FSR2dStakeEnterC();
    ~FSR2dStakeEnterC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getChainage() const { return m_chainage; }
    void setChainage(double value)
    {
        m_chainage = value;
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
    double getStakeValue5() const { return m_stakeValue5; }
    void setStakeValue5(double value)
    {
        m_stakeValue5 = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    double m_chainage = 0.0;
    double m_stakeValue2 = 0.0;
    double m_stakeValue3 = 0.0;
    double m_stakeValue4 = 0.0;
    double m_stakeValue5 = 0.0;
};
