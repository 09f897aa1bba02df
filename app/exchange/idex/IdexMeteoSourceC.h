#pragma once
#include <cstdint>
#include <unordered_set>

#include "app/storage/FSItemIteratorC.h"

// The ELEMENTS rows of a measurement job: one row for every corrections
// record its measurements use, labelled with the station in force at its
// first use. Created on the current job; the METEO writers call
// writeElements once per station record and only the first call writes.
class IdexMeteoSourceC
{
public:
    IdexMeteoSourceC();

    void writeElements();
    // The station records of the job, flagged ones included.
    int getStationCount() const { return m_stationCount; }
    int getElementCount() const { return static_cast<int>(m_elements.size()); }

private:
    char m_jobName[18] = {};
    int m_stationCount = 0;
    bool m_written = false;
    // The corrections records whose row was written; it grows as needed.
    std::unordered_set<std::int32_t> m_elements;
};
