#pragma once
#include <cstdint>

#include "app/framework/UserApplicationC.h"

// The job search a field program starts before it measures: makes an
// existing job current or creates one, and leaves it holding a corrections
// record written with the caller's program code. Ends itself when the job
// is settled; ESC ends it without a change.
class JseApplC : public UserApplicationC
{
public:
    explicit JseApplC(std::uint8_t programCode);
    ~JseApplC() override;
    JseApplC(const JseApplC&) = delete;
    JseApplC& operator=(const JseApplC&) = delete;

    bool start() override;
    bool stop() override;

    std::uint8_t getProgramCode() const { return m_programCode; }
    // The search and the entry replace each other.
    CommandC* replaceCommand(bool entry);
    static CommandC* endCommand();

private:
    std::uint8_t m_programCode;
};
