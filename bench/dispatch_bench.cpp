// Dispatch of one key: CDunvInterface::AddEvent, the event source, the
// handler chain of an application and its dialog's widget, the dialog's
// answer, its execution and deletion. Reports the median and the 99th
// percentile of one whole pass.
// No raw reference: the pass is the framework's own work; its device part
// (AddEvent to WaitOnEvent) is event_bench's, beside a plain thread hand-over.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/framework/ApplicationC.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/EventSource.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/WidgetFactoryIC.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/DebugOutput.h"

namespace
{
using ClockT = std::chrono::steady_clock;

// The smallest dialog widget: hands events to its dialog.
class WidgetB : public DialogWidgetIC
{
public:
    explicit WidgetB(AdgetC& adget) : m_adget(adget) { adget.setWidget(this); }
    ~WidgetB() override { m_adget.setWidget(nullptr); }
    void handleEvent(EventC* event, CommandC*& command) override
    {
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
        new WidgetB(dialog);
        return true;
    }
};

// A program dialog answering every key with its action code.
class DialogB : public UserDialogAdgC
{
public:
    DialogB() : UserDialogAdgC(100) {}
    void handleEvent(EventC* event, CommandC*& command) override
    {
        if (const KeyEvtC* key = KeyEvtC::fromEvent(event))
        {
            ++keys;
            command = new UserCmdC(CMD_KIND_USER, static_cast<std::uint16_t>(key->getKeyCode()));
        }
    }
    long keys = 0;
};

void BM_KeyDispatch(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    CDunvInterface* dunv = CDunvInterface::GetInstance();
    EventMgrC::getInstance()->init();
    FactoryB factory;
    WidgetFactoryIC::install(&factory);
    {
        ApplicationC app;
        auto* dialog = new DialogB();
        app.pushDialog(dialog);

        std::vector<double> passes;
        passes.reserve(1 << 20);
        for (auto _ : state)
        {
            const auto start = ClockT::now();
            dunv->AddEvent(ADD_EVENT_KEY, 60, 0, 0);
            EventC* event = getNextEvent();
            CommandC* command = nullptr;
            app.handleEvent(event, command);
            delete event;
            if (command != nullptr)
            {
                command->execute();
                delete command;
            }
            passes.push_back(std::chrono::duration<double, std::nano>(ClockT::now() - start).count());
        }
        if (!passes.empty())
        {
            std::sort(passes.begin(), passes.end());
            state.counters["median_ns"] = passes[passes.size() / 2];
            state.counters["p99_ns"] = passes[std::min(passes.size() - 1, passes.size() * 99 / 100)];
        }
        if (dialog->keys != static_cast<long>(passes.size()))
            state.SkipWithError("a key did not reach the dialog");
    }
    WidgetFactoryIC::install(nullptr);
    RegistryC::destroyInstance();
    EventMgrC::getInstance()->cleanup();
}
BENCHMARK(BM_KeyDispatch);
} // namespace
