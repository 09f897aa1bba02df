// Drawing a dialog's twelve value fields (angles, differences, distances,
// coordinates and grades in the display units: status reads, conversion and
// formatting at every draw) against twelve text fields, as a ratio in one
// run. Each draw is a full redraw, so every field paints.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/GradeAdgC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/AngleDifferenceWdgC.h"
#include "app/graphics/AngleWdgC.h"
#include "app/graphics/CoordinateWdgC.h"
#include "app/graphics/DistanceWdgC.h"
#include "app/graphics/PercentWdgC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/StringWdgC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SystemUtility/UnitConversionIC.h"
#include "devices/Units/UnitConversionC.h"

namespace fs = std::filesystem;

namespace {
// A plain function, because the display query is installed by its address; SceneT withdraws it
// again at the end.
bool colour()
{
    return true;
}

// Goes two levels up from the running program, so build/bench/program gives build, and takes the
// first of the two trees that holds the language file. Returns an empty path if neither does. The
// link under /proc exists on Linux only.
fs::path builtLanguage()
{
    const fs::path top = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    for (const char* tree : {"instrument-tree", "resources"}) {
        const fs::path file = top / tree / "Internal Memory" / "System" / "Korvex_English.lay";
        if (fs::exists(file))
            return file;
    }
    return {};
}

// The settings: gon to four decimals, metres to three, grades in percent.
class StatusC : public StatusPoolIC
{
public:
    // Absent ids read as 0 and report success, so a field asking for a setting not listed below
    // gets zero and no error.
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
    // Gives the same answer for every id: readable, writable, not fixed, and a maximum of 32767,
    // the largest value a 16-bit short holds.
    short getStatusInfo(unsigned short, unsigned short& maximum, bool& readable, bool& writable, bool& fixed) override
    {
        maximum = 32767;
        readable = writable = true;
        fixed = false;
        return 0;
    }
    std::map<unsigned short, short> m_values{{40, 0}, {41, 0}, {50, 4}, {51, 3}, {55, 1}, {300, 1}};
};

// The baseline: it hands out its stored text unchanged, with no status read, conversion or
// formatting at draw time.
class TextFieldC : public LeafAdgC
{
public:
    TextFieldC(std::int16_t id, const char* text) : LeafAdgC(6, id, LeafAdgC::MAX_TEXT, nullptr, 0)
    {
        FixStringT t;
        t.assignNarrow(text);
        setText(t);
    }
    const FixStringT* getDisplayText() const override { return &getText(); }
};

// Builds both dialogs in full whichever one is drawn, so the setup is the same for each run. The
// display context, the settings and the conversions are installed before any field is made, and
// the destructor takes the scene apart in a fixed order.
struct SceneT
{
    SceneT()
    {
        setColourDisplayQuery(colour);
        std::ifstream in(builtLanguage(), std::ios::binary);
        // With an empty path the stream does not open and image stays empty. The constructor still
        // finishes, so the benchmarks must test image before they draw.
        image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        loadUiResources(image.data(), std::uint32_t(image.size()));
        dc.open();
        dc.addFont(Ansi16x9FntC::getInstance());
        DisplayContextIC::install(&dc);
        StatusPoolIC::install(&pool);
        UnitConversionIC::install(UnitConversionC::getInstance());
        // Distinct values from 0.1 to 4.17. The value adgets are given the addresses of these
        // elements, so the array has to live as long as they do.
        for (int i = 0; i < 12; ++i)
            values[i] = 0.1 + i * 0.37;
        // Twelve value fields: three of each angle kind, three distances,
        // two coordinates and one grade.
        for (int i = 0; i < 12; ++i) {
            // Value fields get the ids 9900 to 9911 and text fields 9920 to 9931, so the two sets
            // do not overlap.
            const auto id = static_cast<std::int16_t>(9900 + i);
            std::unique_ptr<LeafAdgC> adget;
            std::unique_ptr<LeafWdgC> widget;
            if (i < 3) {
                adget = std::make_unique<AngleAdgC>(id, &values[i], nullptr, 21);
                widget = std::make_unique<AngleWdgC>(12);
            } else if (i < 6) {
                adget = std::make_unique<AngleDifferenceAdgC>(id, &values[i], nullptr, 0);
                widget = std::make_unique<AngleDifferenceWdgC>(12);
            } else if (i < 9) {
                adget = std::make_unique<DistanceAdgC>(id, &values[i], nullptr, 0, 0.0);
                widget = std::make_unique<DistanceWdgC>(12);
            } else if (i < 11) {
                adget = std::make_unique<CoordinateAdgC>(id, &values[i], nullptr, 0, 0.0);
                widget = std::make_unique<CoordinateWdgC>();
            } else {
                adget = std::make_unique<GradeAdgC>(id, &values[i], nullptr, true);
                widget = std::make_unique<PercentWdgC>();
            }
            // Binding uses the objects' addresses. Moving the unique_ptr into the vector
            // afterwards changes only the owner, so the links stay valid.
            bind(*adget, *widget, i);
            valueAdgets.push_back(std::move(adget));
            valueWidgets.push_back(std::move(widget));
        }
        for (int i = 0; i < 12; ++i) {
            // The text is twelve characters long, and its widget is built with the same 12 as the
            // angle and distance widgets.
            auto adget = std::make_unique<TextFieldC>(static_cast<std::int16_t>(9920 + i), "   12.3456 g");
            auto widget = std::make_unique<StringWdgC>(12);
            bind(*adget, *widget, i);
            textAdgets.push_back(std::move(adget));
            textWidgets.push_back(std::move(widget));
        }
    }
    // The widgets are members and outlive this body, while the adgets are destroyed in it, so
    // every widget lets go of its adget first. The pool and the display context are then
    // uninstalled while they still exist, before the members are destroyed.
    ~SceneT()
    {
        for (auto& w : valueWidgets)
            w->setAdget(nullptr);
        for (auto& w : textWidgets)
            w->setAdget(nullptr);
        valueAdgets.clear();
        textAdgets.clear();
        StatusPoolIC::install(nullptr);
        DisplayContextIC::install(nullptr);
        shutdownUiSingletons();
        setColourDisplayQuery(nullptr);
    }
    // Links both ways, since the widget needs its adget and the adget its widget. Rows are 17
    // apart: row 0 lies at y = 24 and row 11 at 211. Value and text fields of the same row share a
    // position.
    static void bind(LeafAdgC& adget, LeafWdgC& widget, int row)
    {
        widget.setPositionXY(10, 24 + row * 17);
        widget.setAdget(&adget);
        adget.attachWidget(1, &widget);
    }
    void draw(std::vector<std::unique_ptr<LeafWdgC>>& widgets)
    {
        // Requested again at every draw; with nothing changed between passes, later draws might
        // otherwise have little to paint and the times would say nothing about a full redraw.
        dc.setFullRedraw();
        CommandC* pass = nullptr;
        for (auto& w : widgets) {
            w->clearContent(0);
            w->draw(&dc, pass);
        }
    }
    // Declared first and so destroyed last: the resources were loaded from this buffer, which
    // outlasts the other members.
    std::vector<std::uint8_t> image;
    QuillColorTessmarkDcC dc;
    StatusC pool;
    double values[12] = {};
    std::vector<std::unique_ptr<LeafAdgC>> valueAdgets;
    std::vector<std::unique_ptr<LeafWdgC>> valueWidgets;
    std::vector<std::unique_ptr<LeafAdgC>> textAdgets;
    std::vector<std::unique_ptr<LeafWdgC>> textWidgets;
};

void BM_DrawTwelveFields(benchmark::State& state)
{
    // Argument 1 draws the value fields and 0 the text fields. The scene is built before the loop
    // and is not part of the measured time.
    const bool valueFields = state.range(0) != 0;
    SceneT scene;
    if (scene.image.empty()) {
        state.SkipWithError("Korvex_English.lay missing");
        return;
    }
    for (auto _ : state)
        scene.draw(valueFields ? scene.valueWidgets : scene.textWidgets);
}
BENCHMARK(BM_DrawTwelveFields)->Arg(1)->Arg(0)->ArgNames({"value"});

// Both dialogs in alternating rounds of one run; the counter is the value
// fields' time over the text fields'.
void BM_ValueOverTextRatio(benchmark::State& state)
{
    SceneT scene;
    if (scene.image.empty()) {
        state.SkipWithError("Korvex_English.lay missing");
        return;
    }
    using clock = std::chrono::steady_clock;
    // Sums over all rounds. Alternating the two dialogs within a round spreads slow changes in
    // machine speed over both sums instead of favouring one.
    clock::duration valueTime{};
    clock::duration textTime{};
    for (auto _ : state) {
        auto t0 = clock::now();
        scene.draw(scene.valueWidgets);
        // Ends the value part and starts the text part with one reading, so no time falls between
        // the two.
        auto t1 = clock::now();
        scene.draw(scene.textWidgets);
        auto t2 = clock::now();
        valueTime += t1 - t0;
        textTime += t2 - t1;
    }
    // A ratio of total times, not a mean of ratios per round: 300 ms against 200 ms gives 1.5. It
    // stays 0 if the clock measured no text time.
    state.counters["value_over_text"] =
        textTime.count() > 0 ? static_cast<double>(valueTime.count()) / static_cast<double>(textTime.count()) : 0.0;
}
BENCHMARK(BM_ValueOverTextRatio);
} // namespace
