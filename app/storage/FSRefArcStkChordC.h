#pragma once
#include <string>

#include "app/storage/FSFieldbookItemC.h"

// Arc stake-out by chord length (item type 31), found by its id.
class FSRefArcStkChordC : public FSFieldbookItemC
{
public:
    FSRefArcStkChordC();
    ~FSRefArcStkChordC() override = default;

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
    double getChordLength() const { return m_chordLength; }
    void setChordLength(double value)
    {
        m_chordLength = value;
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
    double m_chordLength = 0.0;
    double m_sharedValue1 = 0.0;
    double m_sharedValue2 = 0.0;
};
