#pragma once
// The survey's fixture with the offset entry started from the survey's
// offset softkey: user keys from a double, the distance clears counted,
// the adgets of the shown dialog found by id and their commits sent.
#include <string>

#include "../survey/SurveyFixture.h"
#include "app/framework/AdgetC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/graphics/LeafWdgC.h"
#include "app/programs/height/CylinderOffsetMeasDlgC.h"
#include "app/programs/height/O3dApplC.h"
#include "app/programs/height/O3dEntryDlgC.h"
#include "app/programs/height/OffsetMeasureApplC.h"
#include "app/programs/height/OstResultsDlgC.h"

namespace heighttest
{
using namespace survey;

class HeightKeysD : public UserKeyFunctionsIC
{
public:
    std::int32_t getUserKeyFunction(std::int32_t) override { return function; }
    void runQuickFunction(std::int32_t f, std::int32_t code, CommandC*&) override
    {
        ran = f;
        ranCode = code;
    }
    std::int32_t function = 0;
    std::int32_t ran = -1;
    std::int32_t ranCode = -1;
};

// Counts the clears of the last distance (program 3) and keeps stored
// target offsets in the pools, as the device services do.
class HeightTmcD : public SurveyTmcD
{
public:
    using SurveyTmcD::SurveyTmcD;
    short offsetDist(bool store, double a, double b, double c) override
    {
        if (store)
        {
            devSetSysValue(570, a, false);
            devSetSysValue(571, b, false);
            devSetSysValue(572, c, false);
            devSetStatus(168, 1);
        }
        return 0;
    }
    short measDist(TMC_MEASURE_PRG program, bool wait) override
    {
        if (program == 3)
            ++clears;
        return SurveyTmcD::measDist(program, wait);
    }
    int clears = 0;
};

class HeightFixture : public SurveyFixture
{
protected:
    static constexpr std::int16_t SURVEY_OFFSET = 2659;
    static constexpr std::int16_t SURVEY_ALL = 2653;

    void SetUp() override
    {
        SurveyFixture::SetUp();
        TMCMgrIC::install(&m_heightTmc);
        m_realKeys = UserKeyFunctionsIC::instance();
        UserKeyFunctionsIC::install(&m_keys);
        for (unsigned short id : {570, 571, 572})
            ASSERT_EQ(devSetSysValue(id, 0.0, false), 0);
        ASSERT_EQ(devSetStatus(160, 0), 0);
    }
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        UserKeyFunctionsIC::install(m_realKeys);
        TMCMgrIC::install(&m_tmc);
        SurveyFixture::TearDown();
    }
    // The survey, then its offset softkey: the offset entry on top.
    O3dEntryDlgC* openEntry()
    {
        if (m_quill == nullptr)
            startSurvey();
        EXPECT_TRUE(pressSoftkey(SURVEY_OFFSET));
        return entry();
    }
    O3dEntryDlgC* entry() const { return dynamic_cast<O3dEntryDlgC*>(top()); }
    CylinderOffsetMeasDlgC* measuring() const { return dynamic_cast<CylinderOffsetMeasDlgC*>(top()); }
    OstResultsDlgC* results() const { return dynamic_cast<OstResultsDlgC*>(top()); }
    OffsetMeasureApplC* cylinder() const
    {
        return dynamic_cast<OffsetMeasureApplC*>(m_quill->getTopApplication());
    }
    // The entry, then its cylinder softkey: the measuring dialog on top.
    CylinderOffsetMeasDlgC* openCylinder()
    {
        openEntry();
        EXPECT_TRUE(pressSoftkey(O3dEntryDlgC::KEY_CYLINDER));
        return measuring();
    }
    AdgetC* findAdget(std::int16_t id)
    {
        draw();
        auto* tree = top() != nullptr ? dynamic_cast<DialogWdgC*>(top()->getWidget()) : nullptr;
        PageWdgC* page = tree != nullptr ? tree->getCurrentPage() : nullptr;
        for (int i = 0; page != nullptr && i < page->getChildCount(); ++i)
            if (page->getChild(i)->getAdgetId() == id && page->getChild(i)->getAdget() != nullptr)
                return page->getChild(i)->getAdget();
        return nullptr;
    }
    // The commit of a field of the entry, as its editor sends it.
    void commitOffset(std::int16_t field)
    {
        AdgetC* adget = findAdget(field);
        ASSERT_NE(adget, nullptr) << field;
        CommandC* command = new UserCmdC(CMD_KIND_USER, O3dEntryDlgC::DIALOG_ID);
        command->setTarget(adget);
        top()->filterCommand(command);
        delete command;
    }
    void measurementEvent() { deliver(new MeasurementEvtC()); }
    // The boxes the call raised (the dialogs of the programs left out),
    // the clock stepping while a box waits: the quiet check boxes close
    // only by their timer.
    template <class F>
    std::vector<int> boxesTimed(F call)
    {
        entry::ClockPumpC pump(m_clock, 20);
        std::vector<int> out;
        for (int id : boxesOf(call))
            if (id != O3dEntryDlgC::DIALOG_ID && id != CylinderOffsetMeasDlgC::DIALOG_ID &&
                id != OstResultsDlgC::DIALOG_ID && id != 2600)
                out.push_back(id);
        return out;
    }
    static std::string narrow(const FixStringT& text)
    {
        char buffer[64] = {};
        text.toNarrow(buffer, sizeof buffer);
        return buffer;
    }
    static std::string textOf(TEXT_ID id)
    {
        FixStringT text;
        text.loadText(id);
        return narrow(text);
    }

    HeightTmcD m_heightTmc{m_doubles.log};
    HeightKeysD m_keys;
    UserKeyFunctionsIC* m_realKeys = nullptr;
};
} // namespace heighttest
