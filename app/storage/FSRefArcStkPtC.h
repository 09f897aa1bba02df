#pragma once
#include <string>

#include "app/storage/FSFieldbookItemC.h"

// Arc stake-out by point (item type 29), found by its id.
class FSRefArcStkPtC : public FSFieldbookItemC
{
public:
    FSRefArcStkPtC();
    ~FSRefArcStkPtC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    void getTextId(std::string& textId) const override { textId = m_pointId; }

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    double getModeValue() const { return m_modeValue; }
    void setModeValue(double value)
    {
        m_modeValue = value;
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
    double m_modeValue = 0.0;
    double m_sharedValue1 = 0.0;
    double m_sharedValue2 = 0.0;
};
