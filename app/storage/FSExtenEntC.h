#pragma once

#include "app/storage/FSFieldbookItemC.h"

// COGO input of the extension of a line (item type 51).
class FSExtenEntC : public FSFieldbookItemC
{
public:
    FSExtenEntC();
    ~FSExtenEntC() override = default;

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
    const char* getThirdPointId() const { return m_thirdPointId; }
    void setThirdPointId(const char* text)
    {
        copyText(m_thirdPointId, text);
        clearSaved();
    }
    double getExtension() const { return m_extension; }
    void setExtension(double value)
    {
        m_extension = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_lineStartId[FS_TEXT_CAPACITY] = {};
    char m_lineEndId[FS_TEXT_CAPACITY] = {};
    char m_thirdPointId[FS_TEXT_CAPACITY] = {};
    double m_extension = 0.0;
};
