#pragma once
#include <string>

#include "app/storage/FSFieldbookItemC.h"

// The projection of a point onto the base line (item type 114): the foot of
// the perpendicular, its place along the line, the offset and the height
// difference. Found by its id.
class FSProjectionResultC : public FSFieldbookItemC
{
public:
    FSProjectionResultC();
    ~FSProjectionResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    void getTextId(std::string& textId) const override { textId = m_pointId; }

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    double getFootEasting() const { return m_footEasting; }
    void setFootEasting(double value)
    {
        m_footEasting = value;
        clearSaved();
    }
    double getFootNorthing() const { return m_footNorthing; }
    void setFootNorthing(double value)
    {
        m_footNorthing = value;
        clearSaved();
    }
    double getFootHeight() const { return m_footHeight; }
    void setFootHeight(double value)
    {
        m_footHeight = value;
        clearSaved();
    }
    double getAlong() const { return m_along; }
    void setAlong(double value)
    {
        m_along = value;
        clearSaved();
    }
    double getOffset() const { return m_offset; }
    void setOffset(double value)
    {
        m_offset = value;
        clearSaved();
    }
    double getHeightDifference() const { return m_heightDifference; }
    void setHeightDifference(double value)
    {
        m_heightDifference = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    double m_footEasting = 0.0;
    double m_footNorthing = 0.0;
    double m_footHeight = 0.0;
    double m_along = 0.0;
    double m_offset = 0.0;
    double m_heightDifference = 0.0;
};
