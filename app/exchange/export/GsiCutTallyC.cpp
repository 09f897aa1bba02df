/*
 * Counts the words cut while GSI lines are encoded by comparing the device services' running
 * counter before and after each scan, and keeps the sum per thread from begin until it is read.
 */
#include "app/exchange/export/GsiCutTallyC.h"

#include <cstring>

#include "app/framework/DevFacade.h"

namespace
{
constexpr unsigned short GSICUT_POINT_ID_WORD = 11;

struct TallyT
{
    std::uint32_t count = 0;
    char firstPoint[24] = {};
};
thread_local TallyT t_tally;
} // namespace

void GsiCutTallyC::begin()
{
    t_tally = TallyT();
}

short GsiCutTallyC::scanLine(char* formatTemplate, unsigned short size, char* line)
{
    const unsigned long before = devGsiCutWordCount();
    const short result = devScanPrintFormat(formatTemplate, size, line);
    const unsigned long cut = devGsiCutWordCount() - before;
    if (cut == 0)
        return result;
    // Tried only while no cut has been counted. If the pool lookup fails, the id stays empty for
    // the whole export, since the count added below rules out another try; an id over 23
    // characters is shortened.
    if (t_tally.count == 0)
    {
        char* text = nullptr;
        double display = 0.0;
        double system = 0.0;
        SPL_UNIT kind = SPL_UNIT_TEXT;
        char precision = 0;
        if (devGetTempPoolData(GSICUT_POINT_ID_WORD, text, display, system, kind, precision) == 0 &&
            text != nullptr)
        {
            std::strncpy(t_tally.firstPoint, text, sizeof t_tally.firstPoint - 1);
            t_tally.firstPoint[sizeof t_tally.firstPoint - 1] = '\0';
        }
    }
    t_tally.count += static_cast<std::uint32_t>(cut);
    return result;
}

std::uint32_t GsiCutTallyC::count()
{
    return t_tally.count;
}

const char* GsiCutTallyC::firstPoint()
{
    return t_tally.firstPoint;
}
