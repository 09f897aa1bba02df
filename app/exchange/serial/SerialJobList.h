#pragma once
#include <cstddef>
#include <cstdint>

// The serial interface numbers the jobs: 1 and on in the order of the job
// registry's walk, ending with a free-slot entry (no name, both counts 0)
// for a job the computer may create next. The job commands, the job list
// and the exporters' current job all use these numbers. The counts are
// read on first demand and kept until the next rebuild. Application thread
// only.

inline constexpr int SERIAL_JOB_NAME_LENGTH = 16;

struct JobListEntryT
{
    char name[SERIAL_JOB_NAME_LENGTH + 1] = {};
    std::uint8_t measCounted = 0;
    std::int32_t measCount = 0;
    std::uint8_t fixCounted = 0;
    std::int32_t fixCount = 0;
};

void rebuildSerialJobList();
// The size, the free slot included; the list is built first when it never was.
int getJobListSize();
bool isJobListNumber(int n);
// The name of entry n; false and the empty name outside the list.
bool getJobListEntry(int n, const char*& name);
std::int32_t getJobMeasCount(int n);
std::int32_t getJobFixPointCount(int n);
// The fixed-point count of the named job's entry, noted by the fixed-point
// exchange when it ends (nothing when the list has no such entry).
void setJobFixPointCount(const char* name, std::int32_t count);
// The number of the entry of that name, 0 when none.
int findJobListEntry(const char* name);
// The first number from n on inside the list (as large as it is now), its
// counts filled; 0 when none.
int findJobListEntryFrom(int n);

// The current job's name and number; false (empty name) when there is no job.
bool getSerialCurrentJob(char* name, std::size_t size, int& number);
// 0 when there is no current job.
int getSerialCurrentJobNumber();
bool selectSerialJob(int n, bool retried);
// Creates the fixed-point job of the name, or confirms it when it exists
// under number n; the created job is current.
bool createSerialJob(const char* name, int n, const char* creator, const char* note1, const char* note2);
bool eraseSerialJob(int n);
bool eraseSerialJobMeasurements(int n);
bool eraseSerialJobFixPoints(int n, bool recreate);
// Every measurement, fixed-point and alignment job; a valid current job after.
bool eraseAllSerialJobs();
// A storage marked full that has room again is marked so (the clean-up
// after a delete).
void releaseSerialMemoryFullMark();
// "%s,%d,%d,%d": name, number, fixed-point count, measurement count of entry n.
void formatSerialJobLine(char* line, std::size_t size, int n);
