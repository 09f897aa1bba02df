#pragma once
#include <cstdint>

#include "app/online/SerialTransferDlgC.h"

class CodeListFileC;

// Dialog 8440 in the line formats: the code list to the computer, one line
// for each "?" (GSI or the selected user format, as the code-list object
// writes them), its closing line and the end-of-data line after the last
// code. The shown count goes down with each code sent.
class CodeSndDlgC : public SerialTransferDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8440;

    CodeSndDlgC();
    ~CodeSndDlgC() override;

protected:
    void onSerialLine(const char* line, CommandC*& command) override;

private:
    enum class TakeT
    {
        SENT,
        ERROR,
        NONE,
    };
    // Lines from the object until one is sent, it reports an error or the
    // codes are used up.
    TakeT takeLine();
    // The closing line while there is one, else the end-of-data line.
    void sendClosing(CommandC*& command);

    CodeListFileC* m_codes;
    std::int32_t m_shown = 0;
    bool m_codesLeft = false;
    bool m_footerSent = false;
};
