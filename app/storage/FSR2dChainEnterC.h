#pragma once

#include "app/storage/FSFieldbookItemC.h"

// Road 2D chainage entry (item type 83).
class FSR2dChainEnterC : public FSFieldbookItemC
{
public:
    FSR2dChainEnterC();
    ~FSR2dChainEnterC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getChainage() const { return m_chainage; }
    void setChainage(double value)
    {
        m_chainage = value;
        clearSaved();
    }
    const char* getText1() const { return m_text1; }
    void setText1(const char* text)
    {
        copyText(m_text1, text);
        clearSaved();
    }
    const char* getText2() const { return m_text2; }
    void setText2(const char* text)
    {
        copyText(m_text2, text);
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    double m_chainage = 0.0;
    char m_text1[FS_TEXT_CAPACITY] = {};
    char m_text2[FS_TEXT_CAPACITY] = {};
};
