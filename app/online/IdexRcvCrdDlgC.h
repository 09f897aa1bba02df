#pragma once
#include <cstdint>

#include "app/online/SerialTransferDlgC.h"

// Dialog 8460 with IDEX selected: the computer's IDEX file into the current
// job. The first line goes to the IDEX reader, which reads the rest from
// the serial line itself (the application thread waits with it). After a
// failed import the computer gets reply 4 and the dialog takes its two "c"
// lines, each answered with reply 0. Status 188 is 1 while it lives.
class IdexRcvCrdDlgC : public SerialTransferDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8460;
    IdexRcvCrdDlgC();
    ~IdexRcvCrdDlgC() override;

    bool hasFailed() const { return m_failed; }

protected:
    void onSerialLine(const char* line, CommandC*& command) override;

private:
    int m_jobNumber = 0;
    bool m_read = false;
    bool m_failed = false;
    std::int16_t m_savedActive = 0;
};
