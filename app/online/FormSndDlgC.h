#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/exchange/serial/HandleRS232C.h"
#include "app/online/SerialTransferDlgC.h"

// Dialog 8450: the file of a listed format to the computer, one line for
// each "?" (a line of more than 1,000 characters in pieces), the
// end-of-data line after the last. Only the file the format list names is
// read, whole, when the dialog is made; a file that cannot be read answers
// reply 1 and the transfer does not start.
class FormSndDlgC : public SerialTransferDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8450;
    static constexpr std::size_t MAX_LINE = 1000;

    explicit FormSndDlgC(std::int32_t index);
    ~FormSndDlgC() override;

    bool isOpen() const { return m_open; }

protected:
    void onSerialLine(const char* line, CommandC*& command) override;

private:
    // The next line of the text; false at its end.
    bool sendNextLine();

    HandleRS232C m_guard;
    std::vector<char> m_text;
    std::size_t m_at = 0;
    std::int32_t m_sent = 0;
    bool m_open = false;
};
