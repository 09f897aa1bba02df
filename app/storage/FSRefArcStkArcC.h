#pragma once
#include <string>

#include "app/storage/FSFieldbookItemC.h"

// Arc stake-out by arc length (item type 30), found by its id.
class FSRefArcStkArcC : public FSFieldbookItemC
{
public:
    FSRefArcStkArcC();
    ~FSRefArcStkArcC() override = default;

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
    double getArcLength() const { return m_arcLength; }
    void setArcLength(double value)
    {
        m_arcLength = value;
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
    double m_arcLength = 0.0;
    double m_sharedValue1 = 0.0;
    double m_sharedValue2 = 0.0;
};
