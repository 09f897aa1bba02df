// The reference plane's result dialog over real job files: the offsets it
// computes on construction, the record it writes (a whole record, so a
// swapped value fails), and with status 76 no record and the serial
// interface's box in place of the recorded box.
#include <gtest/gtest.h>

#include "../survey/SurveyFixture.h"
#include "app/framework/UiServices.h"
#include "app/programs/reference/RLIStationC.h"
#include "app/programs/reference/plane/RefPlaneStateT.h"
#include "app/programs/reference/plane/RepMsgBoxes.h"
#include "app/programs/reference/plane/RepResDlgC.h"
#include "app/storage/FSRefPlaneResultC.h"

namespace
{
using namespace survey;

class RefPlaneResultTest : public SurveyFixture
{
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        // Clockwise in plan: a point above the plane has positive d.
        const double points[4][3] = {{100, 200, 10}, {100, 210, 10}, {110, 200, 10}, {103, 204, 12}};
        for (int i = 0; i < 4; ++i)
        {
            m_state.points[i].easting = points[i][0];
            m_state.points[i].northing = points[i][1];
            m_state.points[i].height = points[i][2];
        }
    }
    std::vector<FSRefPlaneResultC> results()
    {
        std::vector<FSRefPlaneResultC> out;
        for (const RecordingRowT& row : rows())
            if (row.type == 98)
            {
                FSRefPlaneResultC record;
                EXPECT_TRUE(record.load(refOf(row)));
                out.push_back(record);
            }
        return out;
    }
    std::vector<int> store(RepResDlgC& dialog, std::int32_t& answer)
    {
        entry::ClockPumpC pump(m_clock, 20);
        return boxesOf([&] { answer = dialog.storeResult(); });
    }
    RefPlaneStateT m_state;
    std::vector<std::uint8_t> m_german;
};

TEST_F(RefPlaneResultTest, TheResultIsRecordedWholeAndSaidSo)
{
    RepResDlgC dialog(&m_state);
    EXPECT_DOUBLE_EQ(dialog.getOffset(), 2.0);
    dialog.pointId().assignNarrow("Q17");
    std::int32_t answer = -1;
    EXPECT_EQ(store(dialog, answer), std::vector<int>({RepMsgRecDlgC::BOX_ID}));
    EXPECT_EQ(answer, 1);
    const std::vector<FSRefPlaneResultC> stored = results();
    ASSERT_EQ(stored.size(), 1u);
    const FSRefPlaneResultC& r = stored[0];
    EXPECT_STREQ(r.getPointId(), "Q17");
    const double expected[6] = {2.0, 3.0, 4.0, 103.0, 204.0, 10.0}; // d, y, x, foot E, N, H
    const double got[6] = {r.getValue1(), r.getValue2(), r.getValue3(),
                           r.getValue4(), r.getValue5(), r.getValue6()};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-9) << i;
    EXPECT_EQ(r.getAppId(), 91);
    EXPECT_STREQ(r.getJobName(), "SITE");
}

TEST_F(RefPlaneResultTest, RecordingToTheInterfaceWritesNothingAndSaysSo)
{
    ASSERT_EQ(devSetStatus(76, 1), 0);
    RepResDlgC dialog(&m_state);
    dialog.pointId().assignNarrow("Q18");
    std::int32_t answer = -1;
    // The interface box waits for its button (an escape here), then the
    // program goes on as after a record.
    EXPECT_EQ(store(dialog, answer), std::vector<int>({6250}));
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(results().empty());
}
} // namespace

namespace
{
TEST_F(RefPlaneResultTest, TheResultShowsItsFrameInBothLanguages)
{
    m_quill = std::make_unique<QuillC>();
    QuillIC::install(m_quill.get());
    auto* appl = new UserApplicationC();
    ASSERT_EQ(m_quill->startApplication(appl), 0);
    for (const char* tag : {"", "_de"})
    {
        if (std::string(tag) == "_de")
        {
            m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
            ASSERT_FALSE(m_german.empty());
            loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
        }
        auto* dialog = new RepResDlgC(&m_state);
        ASSERT_TRUE(appl->pushDialog(dialog));
        dialog->pointId().assignNarrow("Q17");
        expectGoldenFrame(std::string("w155_refplane_15675") + tag);
        delete appl->popDialog();
    }
}
} // namespace

namespace
{
// The station point is built empty and reads the instrument station only
// when cleared; a value that cannot be read stays without value.
TEST_F(RefPlaneResultTest, TheStationPointReadsTheStationWhenCleared)
{
    RLIStationC station;
    EXPECT_EQ(station.easting, INVALID_DOUBLE);
    station.setId("S1");
    station.clear();
    EXPECT_STREQ(station.id, "");
    EXPECT_DOUBLE_EQ(station.easting, 1000.0);
    EXPECT_DOUBLE_EQ(station.northing, 2000.0);
    EXPECT_DOUBLE_EQ(station.height, 100.0);
    // Through the base class, as the shared states clear their points.
    ASSERT_EQ(devSetSysValue(85, 2345.5, false), 0);
    RLICoordPointC& point = station;
    point.clear();
    EXPECT_DOUBLE_EQ(station.northing, 2345.5);
}
} // namespace
