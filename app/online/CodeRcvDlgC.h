#pragma once
#include <cstdint>

#include "app/online/SerialTransferDlgC.h"

class CodeListFileC;

// Dialog 8400 in the line formats: the computer's code list, one code a
// line (GSI or the selected user format), each code stored as it comes.
// The codes from before stay until the reception ends; then the received
// ones replace them (system text 1010 holds their number meanwhile, so that
// a start after a crash cuts the list back to them). A reception that
// brought no code leaves the list as it was.
class CodeRcvDlgC : public SerialTransferDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8400;
    static constexpr unsigned short TEXT_CODE_LIST_LENGTH = 1010;
    static constexpr unsigned short VALUE_ACTIVE_CODE_LIST = 427;
    static constexpr double RECEIVED_CODE_LIST = 5000.0;

    CodeRcvDlgC();
    ~CodeRcvDlgC() override;

    std::int32_t getReceivedCount() const { return m_received; }

protected:
    void onSerialLine(const char* line, CommandC*& command) override;

private:
    int takeLine(const char* line);
    // The codes from before removed when codes came; false when none came.
    // A list that could not be cut (the job's file held, I/O) notes
    // m_cutFailed: it is whole, old and received codes together.
    bool finish();

    CodeListFileC* m_codes;
    std::int32_t m_before = 0;
    std::int32_t m_received = 0;
    bool m_numberGiven = false;
    bool m_endedOnLine = false;
    bool m_cutFailed = false;
};
