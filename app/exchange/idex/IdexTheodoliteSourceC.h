#pragma once
#include <cstdint>

#include "app/exchange/idex/IdexOutput.h"
#include "app/storage/FSItemIteratorC.h"

// The rows of THEODOLITE's INSTRUMENTS table (the one instrument) and
// CONFIGS table (one row per distinct corrections record among all the
// job's measurements, in the order of first use, numbered from 1).
class IdexTheodoliteSourceC
{
public:
    explicit IdexTheodoliteSourceC(std::int32_t block);

    // 0 when a row is to be written (the CONFIGS source then stands on the
    // next measurement); else 1, the table is complete.
    short fetch(std::int32_t block);
    void writeRow(std::int32_t block);

private:
    bool fetchConfiguration();

    char m_jobName[18] = {};
    FSItemIteratorC m_measurements;
    bool m_hasMeasurements = false;
    bool m_done = false;
    char m_name[IDEX_INSTRUMENT_SIZE] = {};
    std::int32_t m_serialNo = 0;
    std::int32_t m_edmNo = 0;
    std::int32_t m_vType = 0;
    std::int32_t m_configuration = 0;
    char m_date[IDEX_DATE_SIZE] = {};
    double m_reflectorConstant = 0.0;
};
