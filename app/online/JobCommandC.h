#pragma once
#include <cstdint>

#include "app/online/JobListGuardC.h"

// One job command of the serial interface (report, select, create, erase)
// on the serial job list: it holds the job-list guard while it runs and
// answers the computer itself, with the job line or a reply code.
class JobCommandC
{
public:
    JobCommandC();
    ~JobCommandC() = default;
    JobCommandC(const JobCommandC&) = delete;
    JobCommandC& operator=(const JobCommandC&) = delete;

    // Carries out the command (codes 280 to 282, 284 to 292) of the last
    // parsed line; false for a code that is no job command.
    bool run(int command);

    // The job line of entry n into the output line buffer and out.
    void sendJobLine(int n);

private:
    void reportCurrent();
    void select(int n);
    void create(int n);
    void eraseJob(int n);
    void erasePart(int command, int n);
    void eraseAll();

    JobListGuardC m_guard;
    const char* m_name;
    int m_number = 0;
    std::int32_t m_measCount = 0;
    std::int32_t m_fixCount = 0;
};
