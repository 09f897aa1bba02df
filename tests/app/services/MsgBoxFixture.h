#pragma once
// The fixture of the message-box tests: the modal loop of the real boxes on
// the widget tests' language file, display context, pending queue and pools
// (EntryFixture), a widget factory that notes every dialog shown with the
// first field of a table box, and device doubles for the values, the EDM's
// error number and the distance clearing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EntryFixture.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/MirtEvtC.h"
#include "app/framework/WidgetFactoryIC.h"
#include "app/menus/MenuBoxesC.h"
#include "app/services/TableMsgBoxC.h"
#include "devices/interface/DunvDoubles.h"

namespace msgbox
{
inline KeyEvtC* keyEvent(std::int32_t code)
{
    return new KeyEvtC(code, char16_t(0xFFFF));
}

inline std::string narrow(const FixStringT& text)
{
    char buffer[64] = {};
    text.toNarrow(buffer, sizeof buffer);
    return buffer;
}

// Notes the id of every dialog shown and the first field of a table box
// (every field in lines).
class RecordingFactoryD : public WidgetFactoryIC
{
public:
    bool createDialogWidgets(DialogAdgC& dialog) override
    {
        shown.push_back(dialog.getId());
        if (onShow)
            onShow(dialog.getId());
        const auto* box = dynamic_cast<const TableMsgBoxC*>(&dialog);
        fields.push_back(box != nullptr ? narrow(box->getFieldText(0)) : std::string());
        std::vector<std::string> texts;
        for (int i = 0; box != nullptr && i < MsgBoxRowT::FIELDS; ++i)
            texts.push_back(narrow(box->getFieldText(i)));
        lines.push_back(texts);
        return real != nullptr && real->createDialogWidgets(dialog);
    }
    WidgetFactoryIC* real = nullptr;
    // Runs as each dialog is shown, with its id.
    std::function<void(int)> onShow;
    std::vector<int> shown;
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> lines;
};

// Every read answers the code of the test.
class ValuesD : public doubles::SPLMgrD
{
public:
    using doubles::SPLMgrD::SPLMgrD;
    short getSysValue(unsigned short, double& display, double& system, int, VALUE_RELATION) override
    {
        ++reads;
        display = 1.5;
        system = 2.5;
        return code;
    }
    short code = 0;
    int reads = 0;
};

class DeviceErrorD : public doubles::SensorErrorsD
{
public:
    using doubles::SensorErrorsD::SensorErrorsD;
    short getDeviceError(TMC_SENSOR_DEVICE device, unsigned short& code) override
    {
        asked = static_cast<int>(device);
        code = number;
        return result;
    }
    unsigned short number = 0;
    short result = 0;
    int asked = -1;
};

// Clearing the distance clears the target-offset switch, as the device
// services do.
class ClearingTmcD : public doubles::TMCMgrD
{
public:
    using doubles::TMCMgrD::TMCMgrD;
    short measDist(TMC_MEASURE_PRG program, bool wait) override
    {
        programs.push_back(static_cast<int>(program));
        (void)wait;
        devSetStatus(168, 0);
        return 0;
    }
    std::vector<int> programs;
};

class MsgBoxFixture : public entry::EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        m_factory.real = WidgetFactoryIC::instance();
        WidgetFactoryIC::install(&m_factory);
        // The level dialog, prism note and connection boxes the services raise.
        MenuBoxesC::installIfEmpty();
    }
    void TearDown() override
    {
        MenuBoxesC::destroyInstance();
        WidgetFactoryIC::install(m_factory.real);
        while (EventC* event = m_pending.pop())
            delete event;
        EntryFixture::TearDown();
    }
    std::string describeInputWait() override
    {
        std::string out = EntryFixture::describeInputWait();
        if (!m_factory.shown.empty())
            out += ", the last dialog shown " + std::to_string(m_factory.shown.back());
        return out;
    }
    void push(EventC* event) { m_pending.push(event); }
    void pushKey(std::int32_t code) { m_pending.push(keyEvent(code)); }
    // The codes of the events still pending (keys as themselves, others as
    // minus their type), emptying the queue.
    std::vector<std::int32_t> drainPending()
    {
        std::vector<std::int32_t> codes;
        while (EventC* event = m_pending.pop())
        {
            if (const KeyEvtC* k = KeyEvtC::fromEvent(event))
                codes.push_back(k->getKeyCode());
            else if (const MirtEvtC* m = MirtEvtC::fromEvent(event))
                codes.push_back(1000 + m->getCode());
            else
                codes.push_back(-event->getType());
            delete event;
        }
        return codes;
    }

    RecordingFactoryD m_factory;
};
} // namespace msgbox
