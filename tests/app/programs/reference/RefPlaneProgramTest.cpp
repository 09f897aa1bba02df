// The reference plane program through the real main object, dialogs,
// softkeys, boxes, pools and job files: the set-up, three plane points
// measured and recorded, the plane test, a measured point and its result,
// the escapes and the keys the set-up and result steps refuse.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../survey/SurveyFixture.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/UiServices.h"
#include "app/menus/InitDlgC.h"
#include "app/menus/ProgramTable.h"
#include "app/programs/FieldProgramsC.h"
#include "app/programs/reference/plane/RefPlaneApplC.h"
#include "app/programs/reference/plane/RefPlaneStateT.h"
#include "app/programs/reference/plane/RepBasePtDlgC.h"
#include "app/programs/reference/plane/RepMsgBoxes.h"
#include "app/programs/reference/plane/RepResDlgC.h"
#include "app/storage/FSRefPlaneResultC.h"

namespace
{
using namespace survey;

struct PlaneXyzT
{
    double e, n, h;
};

class RefPlaneProgramTest : public SurveyFixture
{
protected:
    RefPlaneApplC& startPlane()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        auto* appl = new RefPlaneApplC();
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        m_appl = appl;
        return *appl;
    }
    void toPlanePoints()
    {
        startPlane();
        ASSERT_EQ(topId(), RefPlaneApplC::SETUP_DIALOG);
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        ASSERT_EQ(topId(), RepBasePtDlgC::PLANE_POINTS);
    }
    void aimAt(const PlaneXyzT& p)
    {
        m_observation->values[81] = p.e;
        m_observation->values[82] = p.n;
        m_observation->values[83] = p.h;
        m_observation->values[33] = p.h - 100.0;
    }
    // Aimed at the point, key 26 (measure and record): the boxes shown.
    std::vector<int> measure(const PlaneXyzT& p)
    {
        aimAt(p);
        entry::ClockPumpC pump(m_clock, 20);
        std::vector<int> out;
        for (int id : boxesOf([&] { deliverKey(KEY_TRIGGER_1); }))
            if (id != RepBasePtDlgC::PLANE_POINTS && id != RepBasePtDlgC::MEASURED_POINTS &&
                id != RepResDlgC::DIALOG_ID)
                out.push_back(id);
        return out;
    }
    std::vector<int> escape()
    {
        entry::ClockPumpC pump(m_clock, 20);
        // The exit question answered yes (its first softkey).
        pushKey(KEY_SOFT1);
        std::vector<int> out;
        for (int id : boxesOf([&] { deliverKey(KEY_ESC); }, 0))
            if (id != RepBasePtDlgC::PLANE_POINTS && id != RepBasePtDlgC::MEASURED_POINTS &&
                id != RepResDlgC::DIALOG_ID && id != RefPlaneApplC::SETUP_DIALOG)
                out.push_back(id);
        return out;
    }
    RefPlaneStateT& state() { return m_appl->state(); }
    std::vector<FSRefPlaneResultC> results()
    {
        std::vector<FSRefPlaneResultC> out;
        const std::string job = text(913);
        for (const RecordingRowT& row : rows(job.c_str()))
            if (row.type == 98)
            {
                FSRefPlaneResultC record;
                EXPECT_TRUE(record.load(refOf(row, job.c_str())));
                out.push_back(record);
            }
        return out;
    }
    RefPlaneApplC* m_appl = nullptr;
    std::vector<std::uint8_t> m_german;
};

TEST_F(RefPlaneProgramTest, ThreePointsAPlaneAMeasuredPointAndItsResultRecordedOnce)
{
    toPlanePoints();
    EXPECT_EQ(state().pointIndex, 0);
    EXPECT_TRUE(measure({100, 200, 10}).empty());
    EXPECT_EQ(state().pointIndex, 1);
    EXPECT_EQ(topId(), RepBasePtDlgC::PLANE_POINTS);
    // The same point again: identical, the slot asked for again.
    EXPECT_EQ(measure({100.0005, 200, 10}), std::vector<int>({15711}));
    EXPECT_EQ(state().pointIndex, 1);
    EXPECT_TRUE(measure({100, 210, 10}).empty());
    EXPECT_EQ(measure({110, 200, 10}), std::vector<int>({RepMsgDefDlgC::BOX_ID}));
    ASSERT_EQ(topId(), RepBasePtDlgC::MEASURED_POINTS);
    EXPECT_EQ(state().pointIndex, 3);
    EXPECT_TRUE(measure({103, 204, 12}).empty());
    ASSERT_EQ(topId(), RepResDlgC::DIALOG_ID);
    auto* result = dynamic_cast<RepResDlgC*>(top());
    ASSERT_NE(result, nullptr);
    EXPECT_DOUBLE_EQ(result->getOffset(), 2.0); // clockwise, above
    EXPECT_DOUBLE_EQ(result->getAlong(), 4.0);
    EXPECT_DOUBLE_EQ(result->getAcross(), 3.0);
    // Next point: the result recorded as the step is left.
    {
        entry::ClockPumpC pump(m_clock, 20);
        EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RepResDlgC::KEY_NEXT_POINT)); }),
                  std::vector<int>({RepMsgRecDlgC::BOX_ID, RepBasePtDlgC::MEASURED_POINTS}));
    }
    const std::vector<FSRefPlaneResultC> stored = results();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NEAR(stored[0].getValue1(), 2.0, 1e-9);
    EXPECT_NEAR(stored[0].getValue4(), 103.0, 1e-9);
    EXPECT_EQ(stored[0].getAppId(), 91);
    EXPECT_STREQ(state().points[3].id, "");
    EXPECT_TRUE(state().points[2].isComplete());
}

TEST_F(RefPlaneProgramTest, PointsOnALineSendTheOperatorBackToTheThirdPoint)
{
    toPlanePoints();
    EXPECT_TRUE(measure({0, 0, 0}).empty());
    EXPECT_TRUE(measure({1, 0, 0}).empty());
    EXPECT_EQ(measure({0, 0.2, 0}), std::vector<int>({RepMsgNotDefDlgC::BOX_ID}));
    EXPECT_EQ(topId(), RepBasePtDlgC::PLANE_POINTS);
    EXPECT_EQ(state().step, 3);
    EXPECT_EQ(state().pointIndex, 2);
    EXPECT_TRUE(state().points[0].isComplete());
    EXPECT_TRUE(state().points[1].isComplete());
}

TEST_F(RefPlaneProgramTest, EscapeGoesBackOnePointThenToTheSetUp)
{
    toPlanePoints();
    EXPECT_TRUE(measure({0, 0, 0}).empty());
    EXPECT_TRUE(measure({10, 0, 0}).empty());
    ASSERT_EQ(state().pointIndex, 2);
    EXPECT_EQ(escape(), std::vector<int>({RepMsgExitDlgC::BOX_ID}));
    EXPECT_EQ(state().pointIndex, 1);
    EXPECT_EQ(topId(), RepBasePtDlgC::PLANE_POINTS);
    EXPECT_EQ(escape(), std::vector<int>({RepMsgExitDlgC::BOX_ID}));
    EXPECT_EQ(state().pointIndex, 0);
    EXPECT_EQ(escape(), std::vector<int>({RepMsgExitDlgC::BOX_ID}));
    EXPECT_EQ(topId(), RefPlaneApplC::SETUP_DIALOG);
    EXPECT_EQ(state().step, 2);
}
} // namespace

namespace
{
TEST_F(RefPlaneProgramTest, ThePointDialogsShowTheirFrames)
{
    startPlane();
    expectGoldenFrame("w155_refplane_2400");
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    expectGoldenFrame("w155_refplane_15600_1");
    EXPECT_TRUE(measure({100, 200, 10}).empty());
    expectGoldenFrame("w155_refplane_15600_2");
    EXPECT_TRUE(measure({100, 210, 10}).empty());
    expectGoldenFrame("w155_refplane_15600_3");
    deliverKey(KEY_63); // the page key: the current relation's values
    expectGoldenFrame("w155_refplane_15600_3_current");
    measure({110, 200, 10});
    ASSERT_EQ(topId(), RepBasePtDlgC::MEASURED_POINTS);
    expectGoldenFrame("w155_refplane_15635");
    // The German texts on the same dialog (drawn anew with the page): the
    // kept values.
    m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(m_german.empty());
    loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
    for (int page = 0; page < 3; ++page)
        deliverKey(KEY_63);
    expectGoldenFrame("w155_refplane_15635_kept_de");
}
} // namespace


namespace
{
// Page 3 of the colour programs menu, position 18: the real programs slot
// starts the reference plane on its set-up panel, titled 281.
TEST_F(RefPlaneProgramTest, TheProgramsMenuPlaceStartsTheProgram)
{
    FieldProgramsC programs;
    FieldProgramsIC* real = FieldProgramsIC::instance();
    FieldProgramsIC::install(&programs);
    ProgramListT list;
    buildColourProgramList(list);
    const std::int32_t programCase = findProgramCase(list, 18);
    EXPECT_EQ(getProgramId(programCase), 319);
    ApplicationC* created = createProgramApplication(programCase, nullptr);
    FieldProgramsIC::install(real);
    auto* plane = dynamic_cast<RefPlaneApplC*>(created);
    ASSERT_NE(plane, nullptr);
    m_quill = std::make_unique<QuillC>();
    QuillIC::install(m_quill.get());
    EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
    EXPECT_EQ(m_quill->startApplication(plane), 0);
    EXPECT_EQ(topId(), RefPlaneApplC::SETUP_DIALOG);
    EXPECT_EQ(plane->state().step, 2);
}
} // namespace
