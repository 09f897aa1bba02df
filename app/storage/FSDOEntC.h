#pragma once

#include "app/storage/FSFieldbookItemC.h"

// COGO input of a point's distance and offset against a line (item type 49).
class FSDOEntC : public FSFieldbookItemC
{
public:
    FSDOEntC();
    ~FSDOEntC() override = default;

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
    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_lineStartId[FS_TEXT_CAPACITY] = {};
    char m_lineEndId[FS_TEXT_CAPACITY] = {};
    char m_pointId[FS_TEXT_CAPACITY] = {};
};
