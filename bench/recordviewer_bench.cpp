// A record viewer stepping onto the next record of its class beside a
// full-frame redraw of the level dialog (2300), the reference of the display
// benchmarks, in one run. The step is what Right on the position line does
// in the corrections viewer (7250) of a job of corrections records: the data
// manager's step (the next record, its station filter, the viewer kept and
// refreshed: the record loaded and its thirteen texts formatted) and the
// viewer's values page drawn whole and handed to the display. "ratio" is the
// step over the level dialog's full redraw.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/data/manager/DamApplC.h"
#include "app/data/manager/viewers/DamCOGOXXYYDlgC.h"
#include "app/data/manager/viewers/DamEvd33DlgC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSXXYYResultC.h"
#include "bench/support/DisplayBenchSupport.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"

namespace
{
namespace fs = std::filesystem;

class ViewerPoolB : public StatusPoolIC
{
public:
    short getStatus(unsigned short, short& value) override
    {
        value = 0;
        return 0;
    }
    short setStatus(unsigned short, short) override { return 0; }
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 1; }
};

// A job of corrections records on a root of its own (the storage writes
// there), the English layout and a colour display.
class ViewerStageB
{
public:
    explicit ViewerStageB(benchmark::State& state)
    {
        plat::setDebugOutputEnabled(false);
        m_image = displaybench::readEnglishLayout();
        const std::string name = "recordviewer_bench_" + std::to_string(std::random_device()());
        m_root = (fs::temp_directory_path() / name).string();
        fs::create_directories(m_root + "/Internal Memory/DB");
        if (m_image.empty() || plat::setInstrumentRoot(m_root) != plat::Rc::Ok)
        {
            state.SkipWithError("no language file or root");
            return;
        }
        m_rooted = true;
        FSMgrIC::install(FSMgrC::getInstance());
        StatusPoolIC::install(&m_pool);
        SystemUtilityIC::install(&m_utility);
        setColourDisplayQuery(displaybench::colourDisplay);
        loadUiResources(m_image.data(), static_cast<std::uint32_t>(m_image.size()));
        m_dc = std::make_unique<QuillColorTessmarkDcC>();
        m_dc->open();
        m_dc->addFont(Ansi16x9FntC::getInstance());
        DisplayContextIC::install(m_dc.get());
        WidgetFactoryC::getInstance();
    }
    ~ViewerStageB()
    {
        if (!m_rooted)
            return;
        WidgetFactoryC::destroyInstance();
        BitmapStoreC::destroyInstance();
        DisplayContextIC::install(nullptr);
        m_dc.reset();
        shutdownUiSingletons();
        setColourDisplayQuery(nullptr);
        FSStorageC::destroyInstance();
        StatusPoolIC::install(nullptr);
        plat::clearInstrumentRoot();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    ViewerStageB(const ViewerStageB&) = delete;
    ViewerStageB& operator=(const ViewerStageB&) = delete;
    bool ready() const { return m_rooted; }
    QuillColorTessmarkDcC& dc() { return *m_dc; }

    static void fillJob(int records)
    {
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
        for (int i = 0; i < records; ++i)
        {
            FSCorrectionsC record;
            record.setJobName("Bench");
            record.setAtmosphericPpm(10.0 + i % 30);
            record.setProjectionPpm(12.0);
            record.setHeightReductionPpm(-3.0);
            record.setIndividualPpm(0.0);
            record.setPressure(1013.25 - i % 50);
            record.setPressureHeight(100.0 + i % 200);
            record.setDryTemperature(12.0 + i % 20);
            record.setRelativeHumidity(60.0);
            record.setRefractionCoefficient(0.13);
            record.setReductionHeight(250.0);
            record.setOffsetCentralMeridian(500000.0);
            record.setScaleFactorCentralMeridian(0.9996);
            record.store();
        }
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    }
    static void fillCogoJob(int records)
    {
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
        for (int i = 0; i < records; ++i)
        {
            FSXXYYResultC record;
            record.setJobName("Bench");
            record.setTaskLabel("DIST-DIST");
            record.setPointId1("P1");
            record.setEasting1(1000.0 + i);
            record.setNorthing1(2000.0 + i);
            record.setPointId2("P2");
            record.setEasting2(1010.0 + i);
            record.setNorthing2(2010.0 + i);
            record.store();
        }
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    }

private:
    doubles::AllDoublesC m_doubles;
    displaybench::UtilityB m_utility{m_doubles.log};
    ViewerPoolB m_pool;
    std::vector<std::uint8_t> m_image;
    std::string m_root;
    bool m_rooted = false;
    std::unique_ptr<QuillColorTessmarkDcC> m_dc;
};

// Right on the position line of ViewerT over a job that fill(records) writes,
// beside the level dialog's full redraw.
template <class ViewerT>
void stepBesideFullRedraw(benchmark::State& state, void (*fill)(int))
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    const int count = brief ? 20 : 2000;
    double full = 0.0;
    {
        displaybench::DialogStageC level(state);
        if (!level.ready())
            return;
        full = level.fullRedrawMicros(count);
    }
    ViewerStageB stage(state);
    if (!stage.ready())
        return;
    fill(count + 10);
    DamApplC manager(DamApplC::PAGE_SELECTION);
    FixStringT text;
    text.assignNarrow("Bench");
    manager.setJobName(text);
    text.assignNarrow("*");
    manager.setStationFilter(text);
    manager.setPointFilter(text);
    manager.setForward(true);
    if (!manager.openRecordList(false))
    {
        state.SkipWithError("the job's list did not open");
        return;
    }
    // The viewer open on the first record, on its first values page.
    auto* viewer = new ViewerT(manager);
    if (!manager.pushDialog(viewer))
    {
        delete viewer;
        state.SkipWithError("the viewer was not shown");
        return;
    }
    auto* tree = dynamic_cast<DialogWdgC*>(viewer->getWidget());
    if (tree == nullptr)
    {
        state.SkipWithError("the viewer has no widget tree");
        return;
    }
    tree->selectPage(1);
    QuillColorTessmarkDcC& dc = stage.dc();
    double step = 0.0;
    int kept = 0;
    for (auto _ : state)
    {
        step = displaybench::meanMicros(count, [&] {
            CommandC* command = nullptr;
            manager.stepToMatchingRecord(command, false);
            // The viewer is kept: the step answers no new dialog.
            kept += manager.getTopDialog() == viewer ? 1 : 0;
            DamApplC::discardCommand(command);
            dc.setFullRedraw();
            CommandC* pass = nullptr;
            tree->passEvent(&dc, pass);
            delete pass;
            dc.flush();
        });
    }
    if (kept != count)
        state.SkipWithError("the step replaced the viewer");
    state.counters["step_us"] = step;
    state.counters["full_redraw_2300_us"] = full;
    state.counters["ratio"] = full > 0.0 ? step / full : 0.0;
}
void BM_RecordViewerStepBesideFullRedraw(benchmark::State& state)
{
    stepBesideFullRedraw<DamEvd33DlgC>(state, &ViewerStageB::fillJob);
}

void BM_CogoTaskNameViewerStepBesideFullRedraw(benchmark::State& state)
{
    stepBesideFullRedraw<DamCOGOXXYYDlgC>(state, &ViewerStageB::fillCogoJob);
}
} // namespace

BENCHMARK(BM_RecordViewerStepBesideFullRedraw)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CogoTaskNameViewerStepBesideFullRedraw)->Iterations(1)->Unit(benchmark::kMillisecond);
