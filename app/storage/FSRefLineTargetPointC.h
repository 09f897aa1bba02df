#pragma once
#include <string>

#include "app/storage/FSFieldbookItemC.h"

// A target of the reference-line grid (item type 36): its grid label, ids,
// position and values. Found by its point id, the second text.
class FSRefLineTargetPointC : public FSFieldbookItemC
{
public:
    FSRefLineTargetPointC();
    ~FSRefLineTargetPointC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    void getTextId(std::string& textId) const override { textId = m_pointId; }

    const char* getLabel() const { return m_label; }
    void setLabel(const char* text)
    {
        copyText(m_label, text);
        clearSaved();
    }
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
    double getEasting() const { return m_easting; }
    void setEasting(double value)
    {
        m_easting = value;
        clearSaved();
    }
    double getNorthing() const { return m_northing; }
    void setNorthing(double value)
    {
        m_northing = value;
        clearSaved();
    }
    double getHeight() const { return m_height; }
    void setHeight(double value)
    {
        m_height = value;
        clearSaved();
    }
    double getValue4() const { return m_value4; }
    void setValue4(double value)
    {
        m_value4 = value;
        clearSaved();
    }
    double getValue5() const { return m_value5; }
    void setValue5(double value)
    {
        m_value5 = value;
        clearSaved();
    }
    double getValue6() const { return m_value6; }
    void setValue6(double value)
    {
        m_value6 = value;
        clearSaved();
    }
    double getValue7() const { return m_value7; }
    void setValue7(double value)
    {
        m_value7 = value;
        clearSaved();
    }
    double getValue8() const { return m_value8; }
    void setValue8(double value)
    {
        m_value8 = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_label[FS_TEXT_CAPACITY] = {};
    char m_pointId[FS_TEXT_CAPACITY] = {};
    char m_secondId[FS_TEXT_CAPACITY] = {};
    double m_easting = 0.0;
    double m_northing = 0.0;
    double m_height = 0.0;
    double m_value4 = 0.0;
    double m_value5 = 0.0;
    double m_value6 = 0.0;
    double m_value7 = 0.0;
    double m_value8 = 0.0;
};
