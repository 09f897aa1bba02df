#pragma once
#include <cstddef>
#include <cstdint>

#include "app/online/SerialTransferDlgC.h"

// One block of an IDEX pass: the writer's block code, its part and its two
// flags.
struct IdexSectionT
{
    std::int32_t block;
    std::int32_t part;
    std::int32_t first;
    std::int32_t second;
};

// The IDEX senders of the current job (measurements, fixed points): the
// job line at construction, then, at the computer's first "?", the whole
// file in one pass, each line waiting for the computer's "?" (the blocking
// acknowledgement, the peer's protocol: the application thread waits with
// it), the blocks in a fixed order, the end-of-data line after the last.
// Status 188 is 1 while the dialog lives.
class IdexSndJobDlgC : public SerialTransferDlgC
{
public:
    IdexSndJobDlgC(std::int16_t dialogId, const IdexSectionT* sections, std::size_t count, bool measurements);
    ~IdexSndJobDlgC() override;

    // The blocks written so far.
    std::size_t getWrittenSections() const { return m_written; }

protected:
    // A sender of another opening line (the code list): no job line, status
    // 188 left alone; the sender sends its line, then switches the blocking
    // acknowledgement on (startAcknowledged).
    IdexSndJobDlgC(std::int16_t dialogId, const IdexSectionT* sections, std::size_t count);
    static void startAcknowledged();

    void onSerialLine(const char* line, CommandC*& command) override;

private:
    const IdexSectionT* m_sections;
    std::size_t m_count;
    std::size_t m_written = 0;
    bool m_started = false;
    bool m_holdsActive = false;
    std::int16_t m_savedActive = 0;
};
