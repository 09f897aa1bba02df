#pragma once
#include <string>
#include "devices/interface/TSEventC.h"

// One line received on a communication channel, without its line end. The
// event owns its copy of the line.
class DUNV_API TSCOMStrEventC : public TSEventC
{
public:
    // wired: the channel is the cable or USB (isWiredChannel); link: the
    // channel's link number (0: none), where the line's replies go.
    explicit TSCOMStrEventC(const std::string& line, bool wired = false, uint32_t link = 0);
    ~TSCOMStrEventC() override;

    // needed is always the line length plus 1. A null buffer is a size query
    // (true); a buffer too small for line and terminator gets nothing (false).
    bool CopyCOMString(char* buffer, unsigned size, unsigned& needed) const override;
    uint32_t GetStrLength() const override;
    TSEventC* Clone() const override;
    bool IsWiredLine() const override { return m_wired; }
    uint32_t GetLink() const { return m_link; }

private:
    // 1 for a line with text, 2 for an empty one; the event's type stays 1.
    TypeT getCOMEvtType() const;

    std::string m_line;
    bool m_wired;
    uint32_t m_link;
};
