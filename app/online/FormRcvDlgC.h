#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/online/SerialTransferDlgC.h"

class FormatListC;
class StringAdgC;

// Dialog 8420: a format file from the computer, line by line into the
// format list's reader (which keeps the text), stored at the closing 0x1A
// under the name the list makes of the format's own name, in the formats
// folder only, and made the current format. A reception with a refused line
// stores nothing.
class FormRcvDlgC : public SerialTransferDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8420;
    // The format's name stands in its ninth line: shown from the tenth on.
    static constexpr std::int32_t NAME_SHOWN_AFTER = 10;

    // withLine: FORM/SND (the format line opens and closes), else SND/FORM
    // (reply 0).
    FormRcvDlgC(FormatListC& formats, bool withLine);
    ~FormRcvDlgC() override;

    bool isUsable() const override;
    const FixStringT& getStoredNameText() const { return m_atIndex; }
    bool hasStored() const { return m_stored; }

protected:
    void onSerialLine(const char* line, CommandC*& command) override;

private:
    void sendFormatLine(std::int32_t index);
    int takeLine(const char* line);
    void store();

    FormatListC& m_formats;
    std::int32_t m_index;
    bool m_withLine;
    int m_lineNumber = 0;
    std::int32_t m_lines = 0;
    bool m_refused = false;
    bool m_stored = false;
    FixStringT m_atIndex;
    StringAdgC* m_atIndexField;
};
