#pragma once
#include <cstdint>

class CodeListManagerC;
class CommandC;
class EventC;

// The quick code of a coding dialog: two digit keys select the code with
// that number (else the code at that position of the code list); the point
// is then measured and recorded (key 26 queued), or the attribute entry of
// the free coding application opens first when the code has mandatory
// attributes. Owned by the dialog from its activation to its deactivation.
class QuickCodeInputC
{
public:
    static constexpr int RESULT_TAKEN = 0;
    static constexpr int RESULT_MANDATORY = 3;
    static constexpr int RESULT_NONE = 8;

    QuickCodeInputC();
    ~QuickCodeInputC();
    QuickCodeInputC(const QuickCodeInputC&) = delete;
    QuickCodeInputC& operator=(const QuickCodeInputC&) = delete;

    // Only while no command has been produced: digit keys collect the two
    // digits; the second selects the code and answers.
    void onKey(EventC* event, CommandC*& command, const char* pointId, std::uint8_t appId);
    int selectCode(int number, const char* pointId, std::uint8_t appId);
    std::int16_t getFirstDigit() const { return m_firstDigit; }
    bool isRecorded() const { return m_recorded != 0; }

    // The application-wide request: a quick code had to open the attribute
    // entry, so the next measuring dialog that becomes active measures and
    // records.
    static void setRecordRequest(bool on) { s_recordRequest = on; }
    static bool isRecordRequested() { return s_recordRequest; }

private:
    // Not yet shown to the operator: the caller shows the box.
    static constexpr int RESULT_FAILED = -1;
    int findAndTake(int number, const char* pointId, std::uint8_t appId);
    int selectByPosition(int number, const char* pointId, std::uint8_t appId);
    int fail();

    CodeListManagerC* m_manager;
    std::int16_t m_firstDigit;
    std::int16_t m_secondValue;
    std::int32_t m_recorded;
    char m_pointId[18];

    static bool s_recordRequest;
};
