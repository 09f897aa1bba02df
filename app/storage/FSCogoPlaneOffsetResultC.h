/*
 * Carries the result of a plane offset calculation done elsewhere: a point id, its coordinates and
 * the offset. Nothing here ties the offset to the coordinates, so a caller that changes one must
 * set the other itself. Setters store the value as given, sign included, and then call
 * clearSaved().
 */
#pragma once

#include "app/storage/FSFieldbookItemC.h"

// Result of the COGO plane offset (item type 43).
class FSCogoPlaneOffsetResultC : public FSFieldbookItemC
{
public:
    FSCogoPlaneOffsetResultC();
    ~FSCogoPlaneOffsetResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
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
    double getOffset() const { return m_offset; }
    void setOffset(double value)
    {
        m_offset = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    // The coordinates and the offset start at 0.0, which is also a possible real result.
    double m_easting = 0.0;
    double m_northing = 0.0;
    double m_height = 0.0;
    double m_offset = 0.0;
};
