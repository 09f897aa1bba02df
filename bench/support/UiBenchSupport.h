#pragma once
// What the benchmarks that draw dialogs share, on the simulated instrument
// or on device doubles: the built English layout of the instrument tree, and
// that layout loaded with a colour display, its font and the widget factory.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "app/framework/DisplayContextIC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/WidgetFactoryC.h"
#include "bench/support/FrameRecordBenchSupport.h"

namespace uibench
{
// The built English layout of the instrument tree (empty when missing).
inline std::vector<std::uint8_t> readEnglishLayout()
{
    const std::filesystem::path lay =
        std::filesystem::path(ORLA_RESOURCE_DIR) / "Internal Memory" / "System" / "Korvex_English.lay";
    std::ifstream in(lay, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The English layout loaded as the dialogs' resources and a colour display
// context with the font installed, the widget factory up; all taken down
// again at the end. Not ready (and nothing loaded) when the layout is
// missing. A recording context (recorder()) when asked for.
class EnglishDisplayC
{
public:
    explicit EnglishDisplayC(bool recording = false) : m_image(readEnglishLayout())
    {
        if (m_image.empty())
            return;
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
    }
    ~EnglishDisplayC()
    {
        if (m_dc == nullptr)
            return;
        WidgetFactoryC::destroyInstance();
        BitmapStoreC::destroyInstance();
        DisplayContextIC::install(nullptr);
        m_dc.reset();
        shutdownUiSingletons();
    }
    EnglishDisplayC(const EnglishDisplayC&) = delete;
    EnglishDisplayC& operator=(const EnglishDisplayC&) = delete;

    bool ready() const { return m_dc != nullptr; }
    QuillColorTessmarkDcC& dc() { return *m_dc; }
    // The context as a recorder; null unless one was asked for.
    framebench::RecordingDcC* recorder() { return m_recorder; }

private:
    // The layout's image stays while the resources point into it.
    std::vector<std::uint8_t> m_image;
    std::unique_ptr<QuillColorTessmarkDcC> m_dc;
    framebench::RecordingDcC* m_recorder = nullptr;
};
} // namespace uibench
