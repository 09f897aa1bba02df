// Throughput of the GSI codec (words per second) and the cost of the unit
// conversions, with the real temporary pool and the conversions behind the
// codec; the settings come from a fixed table.
// No raw reference: the GSI words and unit formats are the instrument's own;
// nothing plain does the same work.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>

#include "devices/GSI/GsiCodecC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/Units/UnitConversionC.h"
#include "platform/DebugOutput.h"

namespace
{
// Fixed settings: gon, metre, three decimals, rounding to five decimals.
class FixedSettingsC : public StatusPoolIC
{
public:
    // An id that is not in the map reads as 0 and still returns 0, so a caller cannot tell an
    // absent setting from one set to zero. The lookup uses find, not the index operator, so
    // reading never adds an entry.
    short getStatus(unsigned short id, short& value) override
    {
        auto it = m_values.find(id);
        value = it != m_values.end() ? it->second : 0;
        return 0;
    }
    short setStatus(unsigned short id, short value) override
    {
        m_values[id] = value;
        return 0;
    }
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 0; }

    std::map<unsigned short, short> m_values{{40, 0}, {41, 0}, {42, 0}, {43, 0}, {50, 5}, {51, 3}, {55, 1}};
};

// Shared by the benchmarks below and never uninstalled here, so it needs static storage. A changed
// entry stays changed for whatever runs next unless the benchmark puts it back.
FixedSettingsC g_settings;

// The settings go in first, so that they are in place for whatever the conversions and the pool
// read later. The pool is initialised before it is filled. Text entries pass a string and 0.0,
// numeric ones a null text and the value.
void setUp()
{
    plat::setDebugOutputEnabled(false);
    StatusPoolIC::install(&g_settings);
    UnitConversionC::getInstance();
    TPLMgrC* pool = TPLMgrC::getInstance();
    pool->init();
    pool->setData(11, "PT1024", 0.0, SPL_UNIT_TEXT, 0, false);
    pool->setData(41, "CODE7", 0.0, SPL_UNIT_TEXT, 0, false);
    pool->setData(321, "3", 0.0, SPL_UNIT_TEXT, 0, false);
    pool->setData(322, "2", 0.0, SPL_UNIT_TEXT, 0, false);
    pool->setData(21, nullptr, 1.2345678, SPL_UNIT_ANGLE, 5, false);
    pool->setData(22, nullptr, 1.5012345, SPL_UNIT_ANGLE, 5, false);
    pool->setData(31, nullptr, 123.4567, SPL_UNIT_DISTANCE, 3, false);
    // Gives each id its own number: 81 holds 1000 + 81 * 1.234 = 1099.954 and 88 holds 1108.592.
    for (unsigned short id = 81; id <= 88; ++id)
        pool->setData(id, nullptr, 1000.0 + id * 1.234, SPL_UNIT_COORDINATE, 3, false);
}

const char* const TEMPLATE = "(\"Record\",\"GSI\"),ST196^1,ID11,ID21,ID22,ID31,ID41,ID81,ID82,ID83,ID84,ID87,ID88";
// Must match the entries after the bracketed header of TEMPLATE: ST196^1 and eleven ID entries
// make 12. If the template changes alone, the reported rate is wrong.
const int TEMPLATE_WORDS = 12;

void encodeLines(benchmark::State& state, bool gsi16)
{
    setUp();
    GsiCodecC* codec = GsiCodecC::getInstance();
    char tpl[128];
    // strcpy checks no size: the template's 79 characters and the terminator fit into 128 bytes,
    // but a much longer template needs a larger array.
    std::strcpy(tpl, TEMPLATE);
    char line[GsiCodecC::MAX_LINE_SIZE];
    for (auto _ : state)
    {
        short rc = gsi16 ? codec->scanPrintFormat_GSI16(tpl, sizeof line, line)
                         : codec->scanPrintFormat_GSI8(tpl, sizeof line, line);
        benchmark::DoNotOptimize(rc);
        benchmark::DoNotOptimize(line);
    }
    // A run of 1,000 lines counts as 12,000 words.
    state.SetItemsProcessed(state.iterations() * TEMPLATE_WORDS); // words per second
}

void BM_Gsi16Encode(benchmark::State& state)
{
    encodeLines(state, true);
}
BENCHMARK(BM_Gsi16Encode);

void BM_Gsi8Encode(benchmark::State& state)
{
    encodeLines(state, false);
}
BENCHMARK(BM_Gsi8Encode);

void BM_GsiDecodeWord(benchmark::State& state)
{
    GsiCodecC* codec = GsiCodecC::getInstance();
    unsigned short index = 0;
    char data[18];
    double value = 0.0;
    SPL_UNIT unit;
    for (auto _ : state)
    {
        // The result and the decoded value are both kept alive, so the compiler cannot drop the
        // work that produces either. One word is decoded per pass, hence one item per iteration
        // below.
        benchmark::DoNotOptimize(codec->GSIWordToSystem("81...0+0000000000098765", index, data, value, unit));
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GsiDecodeWord);

// One conversion each way per iteration, through the settings as the pools
// call them; the argument is the display unit code.
void BM_AngleBothWays(benchmark::State& state)
{
    setUp();
    // Written after setUp and before the loop, so the whole run uses one display unit.
    g_settings.m_values[40] = short(state.range(0));
    UnitConversionC* conv = UnitConversionC::getInstance();
    double shown = 0.0, sys = 0.0;
    for (auto _ : state)
    {
        // The second call takes the first one's output, so the two conversions run strictly one
        // after the other and keeping sys alive keeps both.
        conv->convertSystemToMmi(21, 1.2345678, SPL_UNIT_ANGLE, shown, false);
        conv->convertMmiToSystem(21, shown, SPL_UNIT_ANGLE, sys);
        benchmark::DoNotOptimize(sys);
    }
    // The settings object is shared, so without this the last unit code would carry over into
    // later benchmarks.
    g_settings.m_values[40] = 0;
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_AngleBothWays)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

void BM_LengthBothWays(benchmark::State& state)
{
    setUp();
    // The same scheme as for angles, with setting 41 in place of 40.
    g_settings.m_values[41] = short(state.range(0));
    UnitConversionC* conv = UnitConversionC::getInstance();
    double shown = 0.0, sys = 0.0;
    for (auto _ : state)
    {
        conv->convertSystemToMmi(31, 123.4567, SPL_UNIT_DISTANCE, shown, false);
        conv->convertMmiToSystem(31, shown, SPL_UNIT_DISTANCE, sys);
        benchmark::DoNotOptimize(sys);
    }
    g_settings.m_values[41] = 0;
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LengthBothWays)->Arg(0)->Arg(1)->Arg(7);

void BM_AtmosphericCorrection(benchmark::State& state)
{
    // The inputs are constants and ppm is reused in each pass. Both the return value and ppm are
    // kept alive, since either could otherwise be optimised away.
    UnitConversionC* conv = UnitConversionC::getInstance();
    double ppm = 0.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(conv->atmCorr(false, 952.4, 18.5, 12.0, ppm));
        benchmark::DoNotOptimize(ppm);
    }
}
BENCHMARK(BM_AtmosphericCorrection);
} // namespace
