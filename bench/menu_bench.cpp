// The start-up pass of the main menu beside the framework's first frame, and
// the opening of the function-key menu beside that of the main menu dialog,
// each in one run. The start-up pass: the pass creates the main-menu application, runs the start-up
// sequence (every step due, as at power-on, nothing to show), builds the
// main menu dialog and draws its frame; the first frame alone is the
// framework showing the same layout as a plain dialog, drawn whole and handed
// to the display. The ratio says what the start-up sequence and the menu's
// own work add to the first frame. The function-key menu's opening builds
// its item list (availability rules read from the device and the job
// storage), registers its 17 icons, lays out its pages and draws, and is
// closed again (icons released); the main menu dialog's opening is its
// activation and drawing. The device services are the
// test doubles, with the picture paths and display answered here.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/framework/ApplicationC.h"
#include "app/framework/CommandC.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/QuillC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/WidgetFactoryC.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/MenuApplC.h"
#include "app/menus/MnuM1DlgC.h"
#include "app/services/SettingsCacheC.h"
#include "app/storage/FSStorageC.h"
#include "bench/support/DisplayBenchSupport.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"
#include "tests/devices/interface/DunvDoubles.h"

namespace
{
namespace fs = std::filesystem;

// Every system value reads 0: the PIN lock is off, no date is due.
class ValuesB : public doubles::SPLMgrD
{
public:
    using doubles::SPLMgrD::SPLMgrD;
    short getSysValue(unsigned short, double& display, double& system, int, VALUE_RELATION) override
    {
        display = system = 0.0;
        return 0;
    }
};

void BM_StartupPassBesideFirstFrame(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    plat::setDebugOutputEnabled(false);
    std::vector<std::uint8_t> image = displaybench::readEnglishLayout();
    const fs::path root = fs::temp_directory_path() / ("orla-menu-bench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Internal Memory");
    fs::copy(fs::path(ORLA_RESOURCE_DIR) / "Application Data", root / "Application Data",
             fs::copy_options::recursive);
    if (image.empty() || plat::setInstrumentRoot(root.string()) != plat::Rc::Ok)
    {
        state.SkipWithError("no language file or instrument root");
        return;
    }
    doubles::AllDoublesC doubles;
    displaybench::UtilityB utility(doubles.log);
    displaybench::FilesB files(doubles.log);
    ValuesB values(doubles.log);
    SystemUtilityIC::install(&utility);
    FSMgrIC::install(&files);
    SPLMgrIC::install(&values);
    setColourDisplayQuery(displaybench::colourDisplay);
    loadUiResources(image.data(), static_cast<std::uint32_t>(image.size()));
    {
        QuillColorTessmarkDcC dc;
        dc.open();
        dc.addFont(Ansi16x9FntC::getInstance());
        DisplayContextIC::install(&dc);
        WidgetFactoryC::getInstance();
        const int count = brief ? 5 : 300;
        double first = 0.0;
        double pass = 0.0;
        bool shown = true;
        for (auto _ : state)
        {
            // The framework's first frame alone: the same layout shown as a
            // plain dialog, drawn whole and handed to the display.
            first = displaybench::meanMicros(count, [&] {
                DialogAdgC plain(800);
                shown = plain.show() && shown;
                dc.setFullRedraw();
                CommandC* passThrough = nullptr;
                if (auto* tree = dynamic_cast<DialogWdgC*>(plain.getWidget()))
                    tree->passEvent(&dc, passThrough);
                delete passThrough;
                dc.flush();
                plain.hide();
            });
            pass = displaybench::meanMicros(count, [&] {
                // A new power-on: every step of the sequence runs again.
                SettingsCacheC::destroyInstance();
                auto quill = std::make_unique<QuillC>();
                QuillIC::install(quill.get());
                const bool started = quill->startApplication(new MenuApplC()) == 0;
                ApplicationC* menu = quill->getTopApplication();
                auto* tree = started && menu != nullptr && menu->getTopDialog() != nullptr
                                 ? dynamic_cast<DialogWdgC*>(menu->getTopDialog()->getWidget())
                                 : nullptr;
                shown = tree != nullptr && shown;
                dc.setFullRedraw();
                CommandC* passThrough = nullptr;
                if (tree != nullptr)
                    tree->passEvent(&dc, passThrough);
                delete passThrough;
                dc.flush();
                quill.reset();
                QuillIC::install(nullptr);
            });
        }
        if (!shown)
            state.SkipWithError("the start-up pass did not show the main menu");
        state.counters["first_frame_us"] = first;
        state.counters["startup_pass_us"] = pass;
        state.counters["ratio"] = first > 0.0 ? pass / first : 0.0;
        FSStorageC::destroyInstance();
        SettingsCacheC::destroyInstance();
        WidgetFactoryC::destroyInstance();
        BitmapStoreC::destroyInstance();
        DisplayContextIC::install(nullptr);
    }
    shutdownUiSingletons();
    setColourDisplayQuery(nullptr);
    plat::clearInstrumentRoot();
    fs::remove_all(root);
}

// The function-key menu opened and closed beside the main menu dialog.
void BM_FncMenuBesideMainMenuDialog(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    plat::setDebugOutputEnabled(false);
    std::vector<std::uint8_t> image = displaybench::readEnglishLayout();
    const fs::path root = fs::temp_directory_path() / ("orla-fnc-bench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Internal Memory");
    fs::copy(fs::path(ORLA_RESOURCE_DIR) / "Application Data", root / "Application Data",
             fs::copy_options::recursive);
    if (image.empty() || plat::setInstrumentRoot(root.string()) != plat::Rc::Ok)
    {
        state.SkipWithError("no language file or instrument root");
        return;
    }
    doubles::AllDoublesC doubles;
    displaybench::UtilityB utility(doubles.log);
    displaybench::FilesB files(doubles.log);
    ValuesB values(doubles.log);
    SystemUtilityIC::install(&utility);
    FSMgrIC::install(&files);
    SPLMgrIC::install(&values);
    setColourDisplayQuery(displaybench::colourDisplay);
    loadUiResources(image.data(), static_cast<std::uint32_t>(image.size()));
    {
        QuillColorTessmarkDcC dc;
        dc.open();
        dc.addFont(Ansi16x9FntC::getInstance());
        DisplayContextIC::install(&dc);
        WidgetFactoryC::getInstance();
        const int count = brief ? 5 : 300;
        double mainMenu = 0.0;
        double fnc = 0.0;
        bool shown = true;
        // Opens, draws and closes the dialog the factory makes.
        auto open = [&](auto make) {
            std::unique_ptr<DialogAdgC> dialog(make());
            const bool ok = dialog->show();
            shown = ok && shown;
            dc.setFullRedraw();
            CommandC* passThrough = nullptr;
            if (auto* tree = dynamic_cast<DialogWdgC*>(dialog->getWidget()))
                tree->passEvent(&dc, passThrough);
            delete passThrough;
            dc.flush();
            if (ok)
                dialog->hide();
        };
        for (auto _ : state)
        {
            mainMenu = displaybench::meanMicros(count, [&] { open([] { return new MnuM1DlgC(); }); });
            fnc = displaybench::meanMicros(count, [&] { open([] { return new FncDlgC(100, 100, '0'); }); });
        }
        if (!shown)
            state.SkipWithError("a menu was not shown");
        state.counters["main_menu_dialog_us"] = mainMenu;
        state.counters["fnc_menu_us"] = fnc;
        state.counters["ratio"] = mainMenu > 0.0 ? fnc / mainMenu : 0.0;
        FSStorageC::destroyInstance();
        WidgetFactoryC::destroyInstance();
        BitmapStoreC::destroyInstance();
        DisplayContextIC::install(nullptr);
    }
    shutdownUiSingletons();
    setColourDisplayQuery(nullptr);
    plat::clearInstrumentRoot();
    fs::remove_all(root);
}
} // namespace

BENCHMARK(BM_StartupPassBesideFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FncMenuBesideMainMenuDialog)->Iterations(1)->Unit(benchmark::kMillisecond);
