#pragma once
// What the display benchmarks share: the built English layout, device
// doubles that answer the bitmap folder and the display, a colour display,
// the level dialog laid out for a full redraw, and a mean over repeated work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/framework/DialogAdgC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/WidgetFactoryC.h"
#include "bench/support/UiBenchSupport.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"
#include "tests/devices/interface/DunvDoubles.h"

namespace displaybench
{
inline bool colourDisplay()
{
    return true;
}

// Narrows texts for picture paths; every frame goes to the display.
class UtilityB : public doubles::SystemUtilityD
{
public:
    using doubles::SystemUtilityD::SystemUtilityD;
    bool wideToAscii(const char16_t* from, char* to) override
    {
        std::size_t i = 0;
        for (; from[i] != 0; ++i)
            to[i] = static_cast<char>(from[i]);
        to[i] = 0;
        return true;
    }
    short writeDisplay(const char*) override { return 0; }
};

// The pictures in the laid-out tree's bitmap folder.
class FilesB : public doubles::FSMgrD
{
public:
    using doubles::FSMgrD::FSMgrD;
    const char16_t* getBitmapPath() override { return u"\\Application Data"; }
};

// The built English layout, as the benchmarks on the simulated rig read it.
using uibench::readEnglishLayout;

// Mean microseconds of one call of work, over count calls.
template <class F>
double meanMicros(int count, F&& work)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i)
        work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}
// The display benchmarks' stage: the instrument tree, the English layout,
// device doubles, a colour display context and the level dialog 2300 shown,
// whose full redraw the benchmarks set their own view beside. A benchmark
// installs any further double of its own before building the stage; when
// the stage is not ready the state carries the reason.
class DialogStageC
{
public:
    // recording: the context is a recorder (recorder()).
    explicit DialogStageC(benchmark::State& state, bool recording = false)
    {
        plat::setDebugOutputEnabled(false);
        m_image = readEnglishLayout();
        if (m_image.empty() || plat::setInstrumentRoot(ORLA_RESOURCE_DIR) != plat::Rc::Ok)
        {
            state.SkipWithError("no language file or instrument tree");
            return;
        }
        m_rooted = true;
        SystemUtilityIC::install(&m_utility);
        FSMgrIC::install(&m_files);
        setColourDisplayQuery(colourDisplay);
        loadUiResources(m_image.data(), static_cast<std::uint32_t>(m_image.size()));
        if (recording)
        {
            auto recorder = std::make_unique<framebench::RecordingDcC>();
            m_recorder = recorder.get();
            m_dc = std::move(recorder);
        }
        else
            m_dc = std::make_unique<QuillColorTessmarkDcC>();
        m_dc->open();
        m_dc->addFont(Ansi16x9FntC::getInstance());
        DisplayContextIC::install(m_dc.get());
        WidgetFactoryC::getInstance();
        m_dialog = std::make_unique<DialogAdgC>(2300);
        if (!m_dialog->show())
        {
            state.SkipWithError("dialog 2300 not built");
            return;
        }
        m_tree = dynamic_cast<DialogWdgC*>(m_dialog->getWidget());
    }
    ~DialogStageC()
    {
        if (!m_rooted)
            return;
        if (m_tree != nullptr)
            m_dialog->hide();
        m_dialog.reset();
        WidgetFactoryC::destroyInstance();
        BitmapStoreC::destroyInstance();
        DisplayContextIC::install(nullptr);
        m_dc.reset();
        shutdownUiSingletons();
        setColourDisplayQuery(nullptr);
        plat::clearInstrumentRoot();
    }
    DialogStageC(const DialogStageC&) = delete;
    DialogStageC& operator=(const DialogStageC&) = delete;

    bool ready() const { return m_tree != nullptr; }
    QuillColorTessmarkDcC& dc() { return *m_dc; }
    // The context as a recorder; null unless one was asked for.
    framebench::RecordingDcC* recorder() { return m_recorder; }
    // Mean microseconds of one full redraw of the dialog handed to the display.
    double fullRedrawMicros(int count)
    {
        return meanMicros(count, [&] {
            m_dc->setFullRedraw();
            CommandC* pass = nullptr;
            m_tree->passEvent(m_dc.get(), pass);
            m_dc->flush();
        });
    }

private:
    doubles::AllDoublesC m_doubles;
    UtilityB m_utility{m_doubles.log};
    FilesB m_files{m_doubles.log};
    std::vector<std::uint8_t> m_image;
    bool m_rooted = false;
    std::unique_ptr<QuillColorTessmarkDcC> m_dc;
    framebench::RecordingDcC* m_recorder = nullptr;
    std::unique_ptr<DialogAdgC> m_dialog;
    DialogWdgC* m_tree = nullptr;
};
} // namespace displaybench
