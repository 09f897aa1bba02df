// The backsight check over the survey's fixture: the target list built from
// the newest orientation result whatever the writer's sub-id, the measuring
// dialog before and after a distance, ALL and its records, the serial
// interface, a direction-only target, a full list and a searched point
// without coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "OrientationFixture.h"
#include "PointSearchDouble.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DialogAdgC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/PointSearchIC.h"
#include "app/programs/FieldProgramsC.h"
#include "app/programs/station/BacksightCheckApplC.h"
#include "app/programs/station/BacksightCheckCoordViewDlgC.h"
#include "app/programs/station/BscMeasDlgC.h"
#include "app/programs/station/BscTargetListC.h"
#include "app/services/StakeoutCalcC.h"
#include "app/services/JobRecording.h"
#include "app/services/PointLookupC.h"
#include "app/storage/FSFieldbookItemC.h"
#include "app/storage/FSItemFactory.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSStakeoutGivenPointC.h"

namespace
{
using namespace orientationtest;

class BacksightCheckTest : public OrientationFixture
{
protected:
    void SetUp() override
    {
        OrientationFixture::SetUp();
        PointSearchIC::install(&m_search);
    }
    void TearDown() override
    {
        m_quill.reset();
        PointSearchIC::install(nullptr);
        OrientationFixture::TearDown();
    }
    // A target as an orientation writer stores it: before its result.
    static FSRecordRefT target(const char* id, std::uint8_t subId, double e, double n)
    {
        FSOrientationTargetPointC t;
        t.setJobName("SITE");
        t.setPointId(id);
        t.setAppId(107);
        t.setAppSubId(subId);
        t.setEasting(e);
        t.setNorthing(n);
        t.setHeight(100.0);
        EXPECT_TRUE(t.store());
        return t.getRecordRef();
    }
    static FSRecordRefT result(double azimuth = 0.5)
    {
        FSOrientationResultC r;
        r.setJobName("SITE");
        r.setAppId(107);
        r.setAzimuth(azimuth);
        EXPECT_TRUE(r.store());
        return r.getRecordRef();
    }
    static std::vector<std::string> ids(BscTargetListC& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.getCount(); ++i)
        {
            FSOrientationTargetPointC t;
            t.load(list.getCurrentRef());
            out.push_back(t.getPointId());
            list.next();
        }
        return out;
    }
    BacksightCheckApplC& startCheck()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        FieldProgramsC::installIfEmpty();
        ApplicationC* appl = FieldProgramsIC::instance()->createBacksightCheckAppl();
        FieldProgramsC::destroyInstance();
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        return *static_cast<BacksightCheckApplC*>(appl);
    }
    BscMeasDlgC* dialog() const
    {
        ApplicationC* top = m_quill->getTopApplication();
        return top != nullptr ? dynamic_cast<BscMeasDlgC*>(top->getTopDialog()) : nullptr;
    }
    void frame(const std::string& name)
    {
        draw();
        const std::string diff =
            gfx::compareGolden("w57_backsight_" + name, gfx::frameCodes(m_dc, false, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }
    PointSearchD m_search;
};

TEST_F(BacksightCheckTest, TheListHoldsTheTargetsOfTheNewestResultWhateverTheirSubId)
{
    // An older orientation, then one by set orientation (5), free station
    // (0) and the sub-id 6.
    target("OLD", 6, 900.0, 2000.0);
    result();
    target("A", 5, 1010.0, 2020.0);
    target("B", 0, 1020.0, 2010.0);
    target("C", 6, 990.0, 2030.0);
    result();
    BscTargetListC list;
    EXPECT_EQ(ids(list), (std::vector<std::string>{"A", "B", "C"}));
    // From the last, right wraps to the first; left from the first to the last.
    list.next();
    list.next();
    list.next();
    EXPECT_EQ(list.getPosition(), 0);
    list.previous();
    EXPECT_EQ(list.getPosition(), 2);
}

TEST_F(BacksightCheckTest, ANewestTargetOfAnOlderResultGivesAnEmptyList)
{
    // The newest result (an orientation without targets) follows the
    // older result of the newest target.
    target("A", 5, 1010.0, 2020.0);
    result();
    result();
    BscTargetListC list;
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_FALSE(list.getCurrentRef().isValid());
    list.next();
    list.previous();
    EXPECT_EQ(list.getPosition(), 0);
}

// Before a distance the station-target distance; DIST then the
// differences; ALL records the given point, the measurement and the result
// with application id 86 and shows the record box; to the serial interface
// nothing is stored and the box still shows.
TEST_F(BacksightCheckTest, DistanceFieldsAndTheRecordsOfAll)
{
    const SOR_CoordPointC t1 = targetAt("T1", 0.5 - ORIENTATION);
    target("T1", 5, t1.easting, t1.northing);
    result();
    aim(0.5 - ORIENTATION, false);
    startCheck();
    BscMeasDlgC* d = dialog();
    ASSERT_NE(d, nullptr);
    draw();
    StakeoutCalcC& calc = static_cast<BacksightCheckApplC*>(m_quill->getTopApplication())->getTargets().getCalc();
    EXPECT_TRUE(d->isBeforeDistance());
    EXPECT_NEAR(d->getDistanceField(), calc.m_stationTargetDist, 1e-12);
    EXPECT_LT(calc.m_stationTargetDist, INVALID_DOUBLE);

    deliverKey(KEY_TRIGGER_2);
    deliver(new MeasurementEvtC());
    EXPECT_FALSE(d->isBeforeDistance());
    EXPECT_NEAR(d->getDistanceField(), calc.m_deltaHorizDist, 1e-12);
    EXPECT_NEAR(d->getHeightField(), calc.m_deltaHeight, 1e-12);

    const std::size_t before = rows().size();
    std::vector<int> boxes = boxesOf([&] { deliverKey(KEY_TRIGGER_1); });
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 4310), 1);
    const std::vector<recording::RecordingRowT> all = rows();
    std::vector<int> added;
    for (std::size_t i = before; i < all.size(); ++i)
        added.push_back(all[i].type);
    EXPECT_EQ(added, (std::vector<int>{14, 10, 15}));
    for (std::size_t i = before; i < all.size(); ++i)
    {
        std::unique_ptr<FSItemC> item = createItemFromRef(refOf(all[i]));
        auto* record = dynamic_cast<FSFieldbookItemC*>(item.get());
        ASSERT_NE(record, nullptr) << all[i].type;
        EXPECT_EQ(record->getAppId(), 86) << all[i].type;
    }

    // To the serial interface: nothing stored in the job; here no output
    // format answers, so the failed transfer shows the memory box and no
    // record box.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    const std::size_t serialBefore = rows().size();
    boxes = boxesOf([&] { deliverKey(KEY_TRIGGER_1); });
    EXPECT_EQ(rows().size(), serialBefore);
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 6700), 1) << ::testing::PrintToString(boxes);
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 4310), 0);
    ASSERT_EQ(devSetStatus(76, 0), 0);
}

TEST_F(BacksightCheckTest, Frames)
{
    const SOR_CoordPointC t1 = targetAt("T1", 0.5 - ORIENTATION);
    target("T1", 5, t1.easting, t1.northing);
    result();
    aim(0.52 - ORIENTATION, false);
    startCheck();
    ASSERT_NE(dialog(), nullptr);
    deliver(new MeasurementEvtC());
    frame("21000_before");
    deliverKey(KEY_TRIGGER_2);
    deliver(new MeasurementEvtC());
    // Round the three pages: the whole dialog drawn again, without the
    // measuring's busy picture.
    auto* tree = dynamic_cast<DialogWdgC*>(dialog()->getWidget());
    ASSERT_NE(tree, nullptr);
    for (int page = 0; page < 3; ++page)
    {
        tree->nextPage();
        draw();
    }
    frame("21000_after");
    ASSERT_TRUE(pressSoftkey(BscMeasDlgC::KEY_VIEW));
    ASSERT_NE(dynamic_cast<BacksightCheckCoordViewDlgC*>(m_quill->getTopApplication()->getTopDialog()), nullptr);
    frame("21030");
    deliverKey(KEY_ESC);
    EXPECT_NE(dialog(), nullptr);
}

// A direction-only target: the angle to its result's azimuth, no
// distances, ALL only beeps and REC records nothing.
TEST_F(BacksightCheckTest, ADirectionOnlyTargetOnlyTurns)
{
    target("AZ", 5, INVALID_DOUBLE, INVALID_DOUBLE);
    result(1.2);
    aim(1.0, false);
    startCheck();
    BscMeasDlgC* d = dialog();
    ASSERT_NE(d, nullptr);
    StakeoutCalcC& calc = static_cast<BacksightCheckApplC*>(m_quill->getTopApplication())->getTargets().getCalc();
    EXPECT_TRUE(calc.m_azimuthGiven);
    EXPECT_LT(calc.m_deltaHz, INVALID_DOUBLE);
    EXPECT_EQ(d->getDistanceField(), INVALID_DOUBLE);
    const std::size_t records = rows().size();
    const int beeps = calls("beepAlarm");
    deliverKey(KEY_TRIGGER_1);
    EXPECT_GT(calls("beepAlarm"), beeps);
    EXPECT_FALSE(d->recordCheck());
    EXPECT_EQ(rows().size(), records);
}

// 21 targets: the search only beeps. A searched point without easting or
// northing: the box, the list unchanged.
TEST_F(BacksightCheckTest, AFullListAndAPointWithoutCoordinates)
{
    const FSRecordRefT noxy = recordFixedPoint("NOXY", "SITE", INVALID_DOUBLE, INVALID_DOUBLE, 10.0, "");
    BacksightCheckApplC& appl = startCheck();
    ASSERT_NE(dialog(), nullptr);
    m_search.answerId = "NOXY";
    m_search.answerRef = noxy;
    ASSERT_TRUE(pressSoftkey(BscMeasDlgC::KEY_SEARCH));
    EXPECT_EQ(m_search.searches(), 1);
    std::vector<int> boxes;
    boxes = boxesOf([&] { m_quill->endApplication(); });
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 6110), 1);
    EXPECT_EQ(appl.getTargets().getCount(), 0);

    for (int i = 0; i < 21; ++i)
        appl.getTargets().addTarget(noxy);
    const int beeps = calls("beepAlarm");
    ASSERT_TRUE(pressSoftkey(BscMeasDlgC::KEY_SEARCH));
    EXPECT_EQ(m_search.searches(), 1);
    EXPECT_GT(calls("beepAlarm"), beeps);
}
}  // namespace
