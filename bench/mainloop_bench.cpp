// CQelmInterface::Init (language scan and load) and one pass of the main
// loop on an idle screen: the redraw, then one key from AddEvent through the
// event source and the main object to the dialog and back.
// No raw reference: Init's file work is language_bench's (beside a plain file
// read); the pass is the framework's own work.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/framework/ApplicationC.h"
#include "app/assembly/CQelmInterface.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/GraphicsServicesIC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/LanguageManagerC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/TamselC.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/WidgetFactoryIC.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

namespace
{
namespace fs = std::filesystem;

// Times two things: loading the language files through a CQelmInterface, and a redraw plus one key
// event sent through the application stack. RootT gives the first a throwaway instrument root. For
// the second, FactoryB and GraphicsB are installed as shared services before the application
// starts. A key queued with AddEvent is dispatched by MainB and reaches DialogB through its
// WidgetB; DialogB counts it and answers with a command, which WidgetB addresses to the dialog if
// it has no target. The services are uninstalled only after MainB is gone.
fs::path resourceTree()
{
    return ORLA_RESOURCE_DIR;
}

// An instrument root holding the built language files.
struct RootT
{
    RootT()
    {
        dir = fs::temp_directory_path() / "mainloop-bench-root";
        // Clears what an aborted run may have left behind; copy_file throws when its target
        // already exists.
        fs::remove_all(dir);
        fs::create_directories(dir / "Internal Memory" / "System");
        for (const char* name : {"Korvex_English.lay", "Korvex_Deutsch.lay"})
        {
            const fs::path file = resourceTree() / "Internal Memory" / "System" / name;
            // A language file that is absent from the resource tree is passed over, since
            // copy_file would throw on it.
            if (fs::exists(file))
                fs::copy_file(file, dir / "Internal Memory" / "System" / name);
        }
        ok = plat::setInstrumentRoot(dir.string()) == plat::Rc::Ok;
    }
    ~RootT()
    {
        // The root is given up before its directory is deleted, so the platform layer is not left
        // pointing at a path that is gone.
        plat::clearInstrumentRoot();
        fs::remove_all(dir);
    }
    fs::path dir;
    bool ok = false;
};

void BM_QelmInit(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    RootT root;
    if (!root.ok)
    {
        state.SkipWithError("no instrument root");
        return;
    }
    // Declared after root, so it is destroyed first, while the directory still exists.
    CQelmInterface qelm;
    for (auto _ : state)
    {
        if (!qelm.Init())
        {
            state.SkipWithError("the language did not load");
            break;
        }
        // Unloading stays off the clock, but each pass needs it: the next Init must load from
        // scratch, not meet an interface that is already loaded.
        state.PauseTiming();
        qelm.Cleanup();
        state.ResumeTiming();
    }
    // Covers the exit by break after a failed Init. After a full run it is the second Cleanup in a
    // row, so Cleanup must accept being repeated.
    qelm.Cleanup();
}
BENCHMARK(BM_QelmInit)->Unit(benchmark::kMicrosecond);

class WidgetB : public DialogWidgetIC
{
public:
    explicit WidgetB(AdgetC& adget) : m_adget(adget) { adget.setWidget(this); }
    ~WidgetB() override { m_adget.setWidget(nullptr); }
    void handleEvent(EventC* event, CommandC*& command) override
    {
        // The dialog handles the event first and may fill in command. A command without a target
        // then gets this dialog as its target, and filterCommand comes last; it is called with a
        // null command too.
        m_adget.handleEvent(event, command);
        if (command != nullptr && command->getTarget() == nullptr)
            command->setTarget(&m_adget);
        m_adget.filterCommand(command);
    }
    bool isValid() const override { return true; }
    void setFollowsAdget(bool) override {}
    bool followsAdget() const override { return false; }
    PointT getPosition() const override { return {}; }
    RectT getRect() const override { return {}; }
    DialogWdgMementoIC* saveState() const override { return nullptr; }
    void restoreState(const DialogWdgMementoIC&) override {}
    int getPageCount() const override { return 1; }
    std::int32_t getShownPageKind() const override { return 0; }
    bool isFocusedChild(const AdgetC&) const override { return false; }
    void moveFocus(int, int) override {}
    bool focusAdget(const AdgetC&) override { return false; }
    bool focusById(std::int16_t) override { return false; }

private:
    AdgetC& m_adget;
};

class FactoryB : public WidgetFactoryIC
{
public:
    bool createDialogWidgets(DialogAdgC& dialog) override
    {
        // The pointer is not kept here: the constructor registers the widget with the dialog, and
        // the destructor takes it out again.
        new WidgetB(dialog);
        return true;
    }
};

// The redraw of an idle screen: the status icons and the dialog, which the
// graphics layer will draw; counted here.
class GraphicsB : public GraphicsServicesIC
{
public:
    bool drawDialog(DialogAdgC&) override
    {
        ++draws;
        return true;
    }
    void setUserFlag() override {}
    void setScreenOverlay(std::int32_t) override {}
    void startStatusBar() override {}
    void drawStatusIcons() override {}
    void handleStatusBarTouch(const PointT&) override {}
    void deleteStatusBar() override {}
    void loadStatusBitmaps() override {}
    void releaseBitmaps() override {}
    void createBusyAnimation() override {}
    void deleteBusyAnimation() override {}
    void beginBusyState(std::int16_t, std::int32_t) override {}
    void endBusyState() override {}
    long draws = 0;
};

class DialogB : public UserDialogAdgC
{
public:
    DialogB() : UserDialogAdgC(800) {}
    void handleEvent(EventC* event, CommandC*& command) override
    {
        if (KeyEvtC::fromEvent(event) != nullptr)
        {
            ++keys;
            // The command leaves through the reference and is not deleted here. Events other than
            // keys leave command as it came.
            command = new UserCmdC(CMD_KIND_USER, 1);
        }
    }
    long keys = 0;
};

// The main object with one loop pass made callable.
class MainB : public TamselC
{
public:
    bool pass()
    {
        refreshDisplay();
        return dispatchNextEvent();
    }
};

void BM_MainLoopPass(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    CDunvInterface* dunv = CDunvInterface::GetInstance();
    EventMgrC::getInstance()->init();
    FactoryB factory;
    GraphicsB graphics;
    WidgetFactoryIC::install(&factory);
    GraphicsServicesIC::install(&graphics);
    long keys = 0;
    {
        // This scope ends the main object while factory and graphics are still installed, so its
        // teardown can still reach them.
        MainB main;
        auto* app = new ApplicationC();
        auto* dialog = new DialogB();
        app->pushDialog(dialog);
        main.startApplication(app);
        main.setRunning(QuillC::RUNNING);
        for (auto _ : state)
        {
            // One key goes in and one event is dispatched per pass, so the queue does not grow
            // with the iteration count.
            dunv->AddEvent(ADD_EVENT_KEY, 60, 0, 0);
            if (!main.pass())
            {
                state.SkipWithError("no event came");
                break;
            }
        }
        keys = dialog->keys;
        // A pass also returns true for an event that is not a key, so the count is compared as
        // well: 1,000 iterations must give exactly 1,000 keys.
        if (keys != static_cast<long>(state.iterations()))
            state.SkipWithError("a key did not reach the dialog");
    }
    state.counters["redraws"] = static_cast<double>(graphics.draws);
    // Both objects are locals of this function, which the benchmark library may call several times
    // with rising iteration counts. Without these calls the installed pointers would dangle after
    // the return.
    WidgetFactoryIC::install(nullptr);
    GraphicsServicesIC::install(nullptr);
    RegistryC::destroyInstance();
    EventMgrC::getInstance()->cleanup();
}
BENCHMARK(BM_MainLoopPass);
} // namespace
