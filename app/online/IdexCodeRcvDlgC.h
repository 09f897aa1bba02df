#pragma once
#include <cstdint>

#include "app/online/SerialTransferDlgC.h"

// Dialog 8400 with IDEX selected: the first line goes to the IDEX reader,
// which reads the rest of the code list from the serial line itself (the
// event wait narrowed to serial lines meanwhile) and stores it at its end.
// After a failed reception the computer gets reply 4 and the dialog takes
// its two "c" lines; the code list stays as it was, its name too.
class IdexCodeRcvDlgC : public SerialTransferDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8400;
    static constexpr unsigned short READ_WAIT_MASK = 2;

    IdexCodeRcvDlgC();
    ~IdexCodeRcvDlgC() override;

    bool hasFailed() const { return m_failed; }

protected:
    void onSerialLine(const char* line, CommandC*& command) override;

private:
    bool m_read = false;
    bool m_failed = false;
    char m_savedName[21] = {};
};
