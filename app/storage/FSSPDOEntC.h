#pragma once

#include "app/storage/FSFieldbookItemC.h"

// COGO input of a point set out from a line by distance and offset (item
// type 50).
class FSSPDOEntC : public FSFieldbookItemC
{
public:
    FSSPDOEntC();
    ~FSSPDOEntC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getLineStartId() const { return m_lineStartId; }
    void setLineStartId(const char* text)
    {
        copyText(m_lineStartId, text);
        clearSaved();
    }
    const char* getLineEndId() const { return m_lineEndId; }
    void setLineEndId(const char* text)
    {
        copyText(m_lineEndId, text);
        clearSaved();
    }
    double getDistance() const { return m_distance; }
    void setDistance(double value)
    {
        m_distance = value;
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

    char m_lineStartId[FS_TEXT_CAPACITY] = {};
    char m_lineEndId[FS_TEXT_CAPACITY] = {};
    double m_distance = 0.0;
    double m_offset = 0.0;
};
