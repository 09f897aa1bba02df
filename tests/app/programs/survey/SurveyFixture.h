#pragma once
// The fixture of the survey tests: real job files, pools, boxes and
// temporary pool (the recording fixture), the field-programs provider that
// keeps the check-tie points, a scripted distance measurement whose result
// the observation double gives, and a main object running the survey.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "RecordingFixture.h"
#include "app/adgets/MsgBoxAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/QuillC.h"
#include "app/framework/WidgetIC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/SoftkeysWdgC.h"
#include "app/programs/FieldProgramsC.h"
#include "app/programs/survey/TacApplC.h"
#include "app/programs/survey/TacBaseDlgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/CodelistIteratorC.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "devices/TMCMgr/TMCMgrIC.h"
#include "devices/Units/UnitConversionC.h"

namespace survey
{
using namespace recording;

// Each distance measurement answers the next wait result of the script
// (then 0); clearing the distance (program 3) clears the target offset.
class SurveyTmcD : public doubles::TMCMgrD
{
public:
    using doubles::TMCMgrD::TMCMgrD;
    short measDist(TMC_MEASURE_PRG program, bool) override
    {
        if (program == 3)
        {
            ++clears;
            devSetStatus(168, 0);
        }
        if (program == 14)
            ++measurements;
        return 0;
    }
    short waitOnDist(long) override
    {
        if (waits.empty())
            return 0;
        const short result = waits.front();
        waits.pop_front();
        return result;
    }
    short measAngle() override { return 0; }
    std::deque<short> waits;
    int measurements = 0;
    int clears = 0;
};

class SurveyFixture : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        // The value fields show system values in display units.
        m_realUnits = UnitConversionIC::instance();
        UnitConversionIC::install(UnitConversionC::getInstance());
        m_realTmc = TMCMgrIC::instance();
        TMCMgrIC::install(&m_tmc);
        FieldProgramsIC::install(nullptr);
        FieldProgramsC::installIfEmpty();
        m_observation->values = {{21, 0.5}, {22, 1.5}, {31, 25.0}, {32, 24.9}, {33, 1.2},
                                 {81, 1010.0}, {82, 2020.0}, {83, 101.0}};
        ASSERT_EQ(devSetStatus(174, 0), 0);
        ASSERT_EQ(devSetStatus(167, 0), 0);
        setText(11, "1");
    }
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        FieldProgramsC::destroyInstance();
        CodeListManagerC::destroyInstance();
        CodelistIteratorC::destroyInstance();
        TMCMgrIC::install(m_realTmc);
        UnitConversionIC::install(m_realUnits);
        RecordingFixture::TearDown();
    }
    // The main object running the survey; with setupDue as the programs
    // menu starts it, behind the set-up panel.
    TacApplC& startSurvey(std::int16_t dialogId = 2600, bool setupDue = false)
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        auto* appl = new TacApplC(dialogId, setupDue);
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        return *appl;
    }
    // The dialog on top of the running program, none without one.
    DialogAdgC* top() const
    {
        ApplicationC* appl = m_quill != nullptr ? m_quill->getTopApplication() : nullptr;
        return appl != nullptr ? appl->getTopDialog() : nullptr;
    }
    // Its id, 0 for none.
    std::int16_t topId() const { return top() != nullptr ? top()->getId() : 0; }
    TacBaseDlgC* dialog() const
    {
        ApplicationC* top = m_quill != nullptr ? m_quill->getTopApplication() : nullptr;
        return top != nullptr ? dynamic_cast<TacBaseDlgC*>(top->getTopDialog()) : nullptr;
    }
    // As the main loop does: one user action, ended after its command.
    void deliver(EventC* event) { m_quill->dispatchEvent(event); }
    void deliverKey(std::int32_t code)
    {
        draw();
        deliver(keyEvent(code));
    }
    // Presses the softkey with the id, paging the bar of the top dialog's
    // page to the level that shows it; false when no level does.
    bool pressSoftkey(std::int16_t id)
    {
        for (int turn = 0; turn < 5; ++turn)
        {
            draw();
            DialogAdgC* top = m_quill->getTopApplication()->getTopDialog();
            auto* tree = dynamic_cast<DialogWdgC*>(top->getWidget());
            PageWdgC* page = tree != nullptr ? tree->getCurrentPage() : nullptr;
            SoftkeysWdgC* bar = nullptr;
            for (int i = 0; page != nullptr && i < page->getChildCount() && bar == nullptr; ++i)
                bar = dynamic_cast<SoftkeysWdgC*>(page->getChild(i));
            if (bar == nullptr)
                return false;
            for (std::int32_t key = KEY_SOFT1; key <= KEY_SOFT4; ++key)
                if (bar->getSoftkeyIdAt(key) == id)
                {
                    deliver(keyEvent(key));
                    return true;
                }
            deliver(keyEvent(KEY_SOFT4)); // "More": the next level
        }
        return false;
    }
    void draw()
    {
        ApplicationC* top = m_quill != nullptr ? m_quill->getTopApplication() : nullptr;
        DialogAdgC* shown = top != nullptr ? top->getTopDialog() : nullptr;
        if (shown == nullptr || shown->getWidget() == nullptr)
            return;
        CommandC* pass = nullptr;
        shown->getWidget()->passEvent(DisplayContextIC::instance(), pass);
        delete pass;
    }
    // Draws the shown dialog and compares the frame with the golden frame.
    void expectGoldenFrame(const std::string& golden)
    {
        draw();
        const std::string diff = gfx::compareGolden(golden, gfx::frameCodes(m_dc, false, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }
    // The same with the box drawn over the dialog (and hidden again).
    void expectGoldenBoxFrame(const std::string& golden, MsgBoxAdgC& box)
    {
        draw();
        ASSERT_TRUE(box.show());
        CommandC* pass = nullptr;
        box.getWidget()->passEvent(&m_dc, pass);
        delete pass;
        box.hide();
        const std::string diff = gfx::compareGolden(golden, gfx::frameCodes(m_dc, false, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }
    // The measurements of the job in record order.
    static std::vector<FSMeasurementC> measurements(const char* job = "SITE")
    {
        std::vector<FSMeasurementC> out;
        for (const RecordingRowT& row : rows(job))
            if (row.type == 10)
            {
                FSMeasurementC m;
                EXPECT_TRUE(m.load(refOf(row, job)));
                out.push_back(m);
            }
        return out;
    }
    static std::vector<std::string> measuredIds(const char* job = "SITE")
    {
        std::vector<std::string> out;
        for (const FSMeasurementC& m : measurements(job))
            if (m.getAppSubId() != 5)
                out.push_back(m.getPointId());
        return out;
    }
    // Records measurements under the ids, as another survey did.
    static void recordIds(std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
        {
            FixStringT point = wide(id);
            recordMeasurement(107, 0, false, point, nullptr, true, true);
        }
    }
    // A direction-only orientation target (no coordinates), then its result
    // with the azimuth, as the orientation writers store them; the target's
    // reference, invalid when a store failed.
    static FSRecordRefT recordDirectionTarget(const char* job, const char* id, double azimuth)
    {
        FSOrientationTargetPointC target;
        target.setJobName(job);
        target.setPointId(id);
        target.setEasting(INVALID_DOUBLE);
        target.setNorthing(INVALID_DOUBLE);
        target.setHeight(INVALID_DOUBLE);
        FSOrientationResultC result;
        result.setJobName(job);
        result.setAzimuth(azimuth);
        if (!target.store() || !result.store())
            return FSRecordRefT::empty();
        return target.getRecordRef();
    }

    SurveyTmcD m_tmc{m_doubles.log};
    TMCMgrIC* m_realTmc = nullptr;
    UnitConversionIC* m_realUnits = nullptr;
    std::unique_ptr<QuillC> m_quill;
};
} // namespace survey
