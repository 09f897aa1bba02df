#pragma once
#include <string>

#include "app/storage/FSFieldbookItemC.h"

// Arc stake-out by angle (item type 32), found by its id.
class FSRefArcStkAngleC : public FSFieldbookItemC
{
public:
    FSRefArcStkAngleC();
    ~FSRefArcStkAngleC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    void getTextId(std::string& textId) const override { textId = m_pointId; }

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    const char* getSecondId() const { return m_secondId; }
    void setSecondId(const char* text)
    {
        copyText(m_secondId, text);
        clearSaved();
    }
    double getAngle() const { return m_angle; }
    void setAngle(double value)
    {
        m_angle = value;
        clearSaved();
    }
    double getSharedValue1() const { return m_sharedValue1; }
    void setSharedValue1(double value)
    {
        m_sharedValue1 = value;
        clearSaved();
    }
    double getSharedValue2() const { return m_sharedValue2; }
    void setSharedValue2(double value)
    {
        m_sharedValue2 = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    char m_secondId[FS_TEXT_CAPACITY] = {};
    double m_angle = 0.0;
    double m_sharedValue1 = 0.0;
    double m_sharedValue2 = 0.0;
};
