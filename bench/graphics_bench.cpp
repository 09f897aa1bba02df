// Frames per second of a full redraw with flush, and text drawing.
// No raw reference: the full redraw is itself the reference the drawing
// benchmarks (level, planviews, stakeout, keyframe) set their paths beside.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/BitmapC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "devices/SystemUtility/SystemUtilityIC.h"

namespace
{
bool colour()
{
    return true;
}

// A full redraw: paper, a picture over the whole frame, a grid of lines,
// circles and ten lines of text; then the flush to the device services.
void redraw(QuillDcC& dc, const BitmapC& picture, const FixStringT& line)
{
    dc.setColour(0);
    dc.restoreRegion(PointT(0, 0), SizeT(320, 240));
    dc.drawBitmap(PointT(0, 0), &picture);
    for (int x = 0; x < 320; x += 16)
        dc.drawLine(PointT(x, 0), PointT(319 - x, 239));
    for (int r = 10; r < 110; r += 20)
        dc.drawCircle(PointT(160, 120), r, false);
    const SizeT cell = dc.getCharSize();
    for (int i = 0; i < 10; ++i)
        dc.drawText(PointT(4, 4 + i * cell.height), line, cell);
}

void BM_FullRedrawAndFlush(benchmark::State& state)
{
    setColourDisplayQuery(colour);
    QuillColorTessmarkDcC dc;
    dc.open();
    // A 320 x 240 8-bit picture in memory, as a file bitmap.
    std::vector<std::uint8_t> file(54 + 1024 + 76800, 0);
    const std::uint8_t head[] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0x36, 0x04, 0, 0, 40, 0, 0, 0, 0x40, 0x01, 0, 0,
                                 0xF0, 0, 0, 0, 1, 0, 8, 0};
    std::copy(std::begin(head), std::end(head), file.begin());
    for (std::size_t i = 0; i < 76800; ++i)
        file[1078 + i] = std::uint8_t(i % 251);
    BitmapC picture;
    picture.loadBytes(file.data(), file.size());
    FixStringT line;
    line.assignNarrow("Hz 123.4567 g  V 98.7654 g  SD");
    for (auto _ : state) {
        redraw(dc, picture, line);
        dc.flush(); // through the facade; without a system utility it fails fast
        benchmark::DoNotOptimize(dc.getFrameBuffer()[1000]);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    dc.close();
    shutdownUiSingletons();
}
BENCHMARK(BM_FullRedrawAndFlush)->Unit(benchmark::kMillisecond);

void BM_DrawText(benchmark::State& state)
{
    setColourDisplayQuery(colour);
    QuillColorTessmarkDcC dc;
    dc.open();
    FixStringT line;
    line.assignNarrow("Station 12.345 m Hz 123.4567");
    const SizeT cell = dc.getCharSize();
    for (auto _ : state) {
        dc.drawText(PointT(4, 100), line, cell);
        benchmark::DoNotOptimize(dc.getFrameBuffer()[32004]);
    }
    state.counters["chars/s"] =
        benchmark::Counter(double(state.iterations()) * line.length(), benchmark::Counter::kIsRate);
    dc.close();
    shutdownUiSingletons();
}
BENCHMARK(BM_DrawText);
} // namespace
