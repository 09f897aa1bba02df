// A ten-field line of a user format (point id, code, Hz, V, slope distance,
// easting, northing, height, an attribute and the reflector height) printed
// by the conversion engine from the real temporary pool through the real
// unit conversions, beside snprintf of the same values, already in the
// format's units, into the same 2,048-byte buffer ("ratio": engine time over
// snprintf time, both measured in this run). The engine's extra work is the
// pool reads, the conversions and its own number texts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "app/exchange/userformat/CAdaptorQuill.h"
#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/CPrintfImpl.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/Units/UnitConversionC.h"
#include "platform/DebugOutput.h"

namespace
{
// Gon, metres, no display rounding.
class UserFormatBenchSettingsC : public StatusPoolIC
{
public:
    // Unknown ids read as 0 with a return of 0, the same answer as for an entry stored as zero,
    // and the map does not grow on a read.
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

    std::map<unsigned short, short> m_values{{40, 0}, {41, 0}, {42, 0}, {43, 0}, {50, 0}, {55, 0}};
};

UserFormatBenchSettingsC g_userFormatSettings;

// Used by both the engine and snprintf, so the two outputs can be compared character by character.
// The fields added to the line and the snprintf arguments must keep this order and number.
const char* const USERFORMAT_BENCH_TEMPLATE = "%s,%s,%.4f,%.4f,%.3f,%.3f,%.3f,%.3f,%s,%.3f";
// Radians to gon, about 63.662 per radian: hz = 1.2345678 becomes 78.59503 and prints as 78.5950.
// Only the snprintf side uses it; the engine gets the radians from the pool and converts them
// itself.
constexpr double USERFORMAT_BENCH_GON = 200.0 / 3.14159265358979323846;

// Sets the pool id the field reads and its unit class. The callers pass 0 for texts, 1 for angles
// and 2 for lengths.
FormatFieldT userFormatField(std::uint16_t id, std::uint8_t unitClass)
{
    FormatFieldT f;
    f.valueId = id;
    f.unitClass = unitClass;
    f.flags = 0;
    return f;
}

// Times the engine over the benchmark's own loop, then snprintf over as many passes, and reports
// the figures only if both wrote the same text.
void BM_PrintTenFieldsBesideSnprintf(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    StatusPoolIC::install(&g_userFormatSettings);
    UnitConversionC::getInstance();
    TPLMgrC* pool = TPLMgrC::getInstance();
    pool->init();
    const double hz = 1.2345678, v = 1.5012345, slope = 123.4567;
    const double east = 1234567.891, north = 5432109.876, height = 345.678, reflector = 1.6;
    pool->setData(11, "PT1024", 0.0, SPL_UNIT_TEXT, 0, false);
    pool->setData(41, "CODE7", 0.0, SPL_UNIT_TEXT, 0, false);
    pool->setData(42, "oak", 0.0, SPL_UNIT_TEXT, 0, false);
    // The numbers are stored with the same neutral unit and no decimals; unit class and precision
    // come from the format's fields and template instead.
    pool->setData(21, nullptr, hz, SPL_UNIT_NUMBER2, 0, false);
    pool->setData(22, nullptr, v, SPL_UNIT_NUMBER2, 0, false);
    pool->setData(31, nullptr, slope, SPL_UNIT_NUMBER2, 0, false);
    pool->setData(81, nullptr, east, SPL_UNIT_NUMBER2, 0, false);
    pool->setData(82, nullptr, north, SPL_UNIT_NUMBER2, 0, false);
    pool->setData(83, nullptr, height, SPL_UNIT_NUMBER2, 0, false);
    pool->setData(87, nullptr, reflector, SPL_UNIT_NUMBER2, 0, false);

    // The format is one shared instance, so it is reset before the angle letter and the line are
    // set.
    CFormat& format = CFormat::instance();
    format.reset();
    format.setUnitLetter(FORMAT_CLASS_ANGLE, 'G');
    FormatLineT* line = nullptr;
    FormatLineKeyT key;
    // Makes line point to the new entry; it is null until then, so the text and the fields can
    // only be set afterwards.
    format.addLine(key, line);
    line->setText(USERFORMAT_BENCH_TEMPLATE);
    // One field for each placeholder, in template order: 11 and 41 fill the first two texts, 21
    // and 22 the four-decimal angles, 31 and 81 to 83 the lengths, 42 the last text and 87 the
    // final length.
    for (const FormatFieldT& f :
         {userFormatField(11, 0), userFormatField(41, 0), userFormatField(21, 1), userFormatField(22, 1),
          userFormatField(31, 2), userFormatField(81, 2), userFormatField(82, 2), userFormatField(83, 2),
          userFormatField(42, 0), userFormatField(87, 2)})
        line->addField(f);
    CPrintfImpl engine;
    engine.attach(&format);
    // Done before the first Print, so the adaptor already knows which line is being printed.
    CAdaptorQuill::instance().setPrintedLine(line);

    static char buffer[2048];
    std::string engineLine;
    // Counts the engine's passes, so that the snprintf loop can repeat exactly as many.
    long lines = 0;
    using ClockT = std::chrono::steady_clock;
    // Timed by hand because the library times only its own loop, while the snprintf loop runs
    // after it.
    const auto engineStart = ClockT::now();
    for (auto _ : state)
    {
        engine.Print(line, buffer, sizeof buffer, true);
        benchmark::DoNotOptimize(buffer);
        ++lines;
    }
    const double engineNs = std::chrono::duration<double, std::nano>(ClockT::now() - engineStart).count();
    // Copied now because the snprintf loop overwrites the same buffer.
    engineLine = buffer;

    const auto start = ClockT::now();
    for (long i = 0; i < lines; ++i)
    {
        std::snprintf(buffer, sizeof buffer, USERFORMAT_BENCH_TEMPLATE, "PT1024", "CODE7", hz * USERFORMAT_BENCH_GON,
                      v * USERFORMAT_BENCH_GON, slope, east, north, height, "oak", reflector);
        benchmark::DoNotOptimize(buffer);
    }
    const double plainNs = std::chrono::duration<double, std::nano>(ClockT::now() - start).count();
    // Times of two different texts would not be comparable, so a mismatch ends the benchmark with
    // both texts in the message and no counters.
    if (engineLine != buffer)
    {
        state.SkipWithError(("the engine wrote " + engineLine + ", snprintf " + buffer).c_str());
        return;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["engine_ns"] = lines > 0 ? engineNs / static_cast<double>(lines) : 0.0;
    state.counters["snprintf_ns"] = lines > 0 ? plainNs / static_cast<double>(lines) : 0.0;
    // Both loops ran the same number of passes, so the totals can be divided directly: 3,000 ns
    // against 1,500 ns gives 2.0, the engine taking twice as long.
    state.counters["ratio"] = plainNs > 0.0 ? engineNs / plainNs : 0.0;
}
BENCHMARK(BM_PrintTenFieldsBesideSnprintf);
} // namespace
