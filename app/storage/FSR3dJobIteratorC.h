#pragma once
#include <string>

#include "app/storage/ISJobIteratorC.h"

// Walks the names of the alignment jobs (content type 4), with
// wrap-around. Positions are 1-based; 0 means on no job.
class FSR3dJobIteratorC
{
public:
    FSR3dJobIteratorC() = default;
    virtual ~FSR3dJobIteratorC() = default;
    FSR3dJobIteratorC(const FSR3dJobIteratorC&) = delete;
    FSR3dJobIteratorC& operator=(const FSR3dJobIteratorC&) = delete;

    // Stands on the first name (position 1) or the last (position = count).
    virtual bool start(bool last);

    bool next();
    bool previous();
    // nullptr at position 0.
    const char* getCurrent() const;
    // Runs the query again.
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
