// Building a dialog's widget tree from its layout (show and hide of the
// gallery dialog, every widget type on four pages) and drawing it: a full
// redraw after a page change and the incremental pass of the main loop.
// No raw reference: building widgets from a layout is the framework's own
// work, and the full redraw is the reference the other drawing paths use.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "app/framework/DialogAdgC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/WidgetFactoryC.h"

namespace fs = std::filesystem;

namespace {
bool colour()
{
    return true;
}

// The language file the build laid out.
fs::path builtLanguage()
{
    const fs::path file = fs::path(ORLA_RESOURCE_DIR) / "Internal Memory" / "System" / "Korvex_English.lay";
    return fs::exists(file) ? file : fs::path();
}

// A field that shows a fixed text.
class FieldC : public LeafAdgC
{
public:
    FieldC(std::int16_t id, const char* text) : LeafAdgC(6, id, LeafAdgC::MAX_TEXT, nullptr, 0)
    {
        FixStringT t;
        t.assignNarrow(text);
        setText(t);
    }
    const FixStringT* getDisplayText() const override { return &getText(); }
};

// The language, a display context and the gallery's field adgets.
struct SceneT
{
    SceneT()
    {
        setColourDisplayQuery(colour);
        std::ifstream in(builtLanguage(), std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        loadUiResources(image.data(), std::uint32_t(image.size()));
        dc.open();
        dc.addFont(Ansi16x9FntC::getInstance());
        DisplayContextIC::install(&dc);
        WidgetFactoryC::getInstance();
        for (std::int16_t id = 9872; id <= 9889; ++id)
            fields.push_back(std::make_unique<FieldC>(id, "12.3456"));
    }
    ~SceneT()
    {
        fields.clear();
        WidgetFactoryC::destroyInstance();
        DisplayContextIC::install(nullptr);
        shutdownUiSingletons();
        setColourDisplayQuery(nullptr);
    }
    std::vector<std::uint8_t> image;
    QuillColorTessmarkDcC dc;
    std::vector<std::unique_ptr<FieldC>> fields;
};

void BM_BuildDialogFromLayout(benchmark::State& state)
{
    SceneT scene;
    if (scene.image.empty()) {
        state.SkipWithError("Korvex_English.lay missing");
        return;
    }
    DialogAdgC dialog(9870);
    for (auto _ : state) {
        if (!dialog.show()) {
            state.SkipWithError("dialog 9870 not built");
            return;
        }
        dialog.hide();
    }
}
BENCHMARK(BM_BuildDialogFromLayout);

void BM_DrawDialog(benchmark::State& state)
{
    const bool full = state.range(0) != 0;
    SceneT scene;
    DialogAdgC dialog(9870);
    if (scene.image.empty() || !dialog.show()) {
        state.SkipWithError("dialog 9870 not built");
        return;
    }
    auto* tree = dynamic_cast<DialogWdgC*>(dialog.getWidget());
    for (auto _ : state) {
        if (full)
            scene.dc.setFullRedraw();
        CommandC* pass = nullptr;
        tree->passEvent(&scene.dc, pass);
    }
    dialog.hide();
}
BENCHMARK(BM_DrawDialog)->Arg(1)->Arg(0)->ArgNames({"full"});
} // namespace
