// The level dialog's refresh beside a full-frame redraw, in one run: the
// refresh is what the dialog does every 200 ms (the tilt read through the
// facade, the electronic level drawn, the frame handed to the display); the
// full redraw draws the whole dialog (title, fields, level, instrument,
// softkeys) and hands the frame over. The ratio says how much of a full
// redraw each refresh costs. The device services are the test doubles, with
// the tilt, bitmap folder and display answered here.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "app/displays/LevelWdgC.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/WidgetFactoryC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"
#include "bench/support/DisplayBenchSupport.h"
#include "tests/devices/interface/DunvDoubles.h"


namespace
{
class LevelTiltB : public doubles::TMCMgrD
{
public:
    using doubles::TMCMgrD::TMCMgrD;
    short measIncl(double& first, double& second) override
    {
        first = 0.0001;
        second = -0.00005;
        return 0;
    }
};

void BM_LevelRefreshBesideFullRedraw(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    plat::setDebugOutputEnabled(false);
    std::vector<std::uint8_t> image = displaybench::readEnglishLayout();
    if (image.empty() || plat::setInstrumentRoot(ORLA_RESOURCE_DIR) != plat::Rc::Ok)
    {
        state.SkipWithError("no language file or instrument tree");
        return;
    }
    doubles::AllDoublesC doubles;
    LevelTiltB tilt(doubles.log);
    displaybench::UtilityB utility(doubles.log);
    displaybench::FilesB files(doubles.log);
    TMCMgrIC::install(&tilt);
    SystemUtilityIC::install(&utility);
    FSMgrIC::install(&files);
    setColourDisplayQuery(displaybench::colourDisplay);
    loadUiResources(image.data(), static_cast<std::uint32_t>(image.size()));
    {
        QuillColorTessmarkDcC dc;
        dc.open();
        dc.addFont(Ansi16x9FntC::getInstance());
        DisplayContextIC::install(&dc);
        WidgetFactoryC::getInstance();
        DialogAdgC dialog(2300);
        if (!dialog.show())
        {
            state.SkipWithError("dialog 2300 not built");
        }
        else
        {
            auto* tree = dynamic_cast<DialogWdgC*>(dialog.getWidget());
            LevelWdgC level;
            const int count = brief ? 20 : 2000;
            double refresh = 0.0;
            double full = 0.0;
            for (auto _ : state)
            {
                refresh = displaybench::meanMicros(count, [&] {
                    CommandC* pass = nullptr;
                    level.draw(&dc, pass);
                    dc.flush();
                });
                full = displaybench::meanMicros(count, [&] {
                    dc.setFullRedraw();
                    CommandC* pass = nullptr;
                    tree->passEvent(&dc, pass);
                    dc.flush();
                });
            }
            state.counters["refresh_us"] = refresh;
            state.counters["full_redraw_us"] = full;
            state.counters["ratio"] = full > 0.0 ? refresh / full : 0.0;
            dialog.hide();
        }
        WidgetFactoryC::destroyInstance();
        BitmapStoreC::destroyInstance();
        DisplayContextIC::install(nullptr);
    }
    shutdownUiSingletons();
    setColourDisplayQuery(nullptr);
    plat::clearInstrumentRoot();
}
} // namespace

BENCHMARK(BM_LevelRefreshBesideFullRedraw)->Iterations(1)->Unit(benchmark::kMillisecond);
