#pragma once
#include <string>

#include "app/storage/ISJobIteratorC.h"

// Walks the names of the measurement and fixed-point jobs, each name once,
// with wrap-around. Positions are 1-based; 0 means on no job.
class FSJobIteratorC
{
public:
    FSJobIteratorC() = default;
    virtual ~FSJobIteratorC() = default;
    FSJobIteratorC(const FSJobIteratorC&) = delete;
    FSJobIteratorC& operator=(const FSJobIteratorC&) = delete;

    virtual bool start(bool fromEnd);
    virtual bool hasJobs();

    bool next();
    bool previous();
    // nullptr at position 0.
    const char* getJobName() const;
    int count();
    int getCount() const { return m_count; }
    int getPosition() const { return m_position; }
    bool getWrapAround() const { return m_wrapAround; }
    void setWrapAround(bool on) { m_wrapAround = on; }

private:
    void setTypes();

    IndexedStorage::ISJobIteratorC m_jobs;
    int m_count = 0;
    int m_position = 0;
    std::string m_name;
    bool m_wrapAround = true;
};
