#pragma once
#include <cstdint>

// Held while a job command or the job list runs: the job list is rebuilt
// and the serial transfer marked active (status 188), its value before
// written back when the guard goes.
class JobListGuardC
{
public:
    JobListGuardC();
    ~JobListGuardC();
    JobListGuardC(const JobListGuardC&) = delete;
    JobListGuardC& operator=(const JobListGuardC&) = delete;

private:
    std::int16_t m_active;
};
