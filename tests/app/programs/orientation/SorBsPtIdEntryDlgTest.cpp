// The backsight entry (2100): where the typed id is found in the job
// decides between taking the point and the point search (no point search
// is installed here: its "not available" box, and the dialog stays).
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "OrientationFixture.h"
#include "OrientationScene.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/programs/station/SorBsPtIdEntryDlgC.h"
#include "app/services/JobRecording.h"

namespace
{
using namespace orientationtest;

class SorBsPtIdEntryDlgTest : public OrientationFixture
{
protected:
    void SetUp() override
    {
        OrientationFixture::SetUp();
        m_data->loadSystemValues();
        recordFixedPoint("F1", "SITE", 1100.0, 2050.0, 101.0, "PEG");
        recordFixedPoint("F2", "SITE", 1.0, 2.0, 3.0, "");
        recordFixedPoint("F2", "SITE", 1200.0, 2100.0, 102.0, "NEW");
        recordFixedPoint("FS", "SITE", 5.0, 6.0, 7.0, "");
        ASSERT_TRUE(storeStationRecord("SITE", "S1", 900.0, 1900.0, 99.0));
        ASSERT_TRUE(storeStationRecord("SITE", "FS", 5.0, 6.0, 7.0));
        recordIds({"M1"});
    }
    void TearDown() override
    {
        m_quill.reset();
        OrientationFixture::TearDown();
    }
    void frame(const std::string& name) { expectGoldenFrame("w54_orientation_" + name); }
    // Types the id into 2101 and commits it; the boxes shown.
    std::vector<int> commitId(SorBsPtIdEntryDlgC& dialog, const char* id, CommandC*& command)
    {
        dialog.getPointId().assignNarrow(id);
        command = new UserCmdC(CMD_KIND_USER, SorBsPtIdEntryDlgC::DIALOG_ID);
        command->setTarget(&dialog.getPointIdField());
        return boxesOf([&] { dialog.filterCommand(command); });
    }
};

TEST_F(SorBsPtIdEntryDlgTest, WhereTheIdIsFoundDecides)
{
    struct RowT
    {
        const char* id;
        std::int32_t result;
        double easting;
        std::vector<int> boxes;
    };
    const RowT rows[] = {
        {"F1", SorBsPtIdEntryDlgC::RESULT_TAKEN, 1100.0, {}},
        {"S1", SorBsPtIdEntryDlgC::RESULT_TAKEN, 900.0, {}},
        // The newest of several fixed points.
        {"F2", SorBsPtIdEntryDlgC::RESULT_TAKEN, 1200.0, {}},
        {"M1", SorBsPtIdEntryDlgC::RESULT_SEARCH, INVALID_DOUBLE, {6755}},
        {"FS", SorBsPtIdEntryDlgC::RESULT_SEARCH, INVALID_DOUBLE, {6755}},
        {"ZZ", SorBsPtIdEntryDlgC::RESULT_SEARCH_COORDINATES, INVALID_DOUBLE, {6120, 6755}},
    };
    for (const RowT& r : rows)
    {
        m_data = std::make_unique<SetOrientationDataT>(107);
        m_data->loadSystemValues();
        auto* dialog = new SorBsPtIdEntryDlgC(m_data.get());
        host(dialog);
        // As typed into 2102 after the dialog read 87 at activation.
        m_data->reflectorHeight = 1.75;
        CommandC* command = nullptr;
        EXPECT_EQ(commitId(*dialog, r.id, command), r.boxes) << r.id;
        EXPECT_EQ(dialog->getResult(), r.result) << r.id;
        const bool taken = r.result == SorBsPtIdEntryDlgC::RESULT_TAKEN;
        const DlgCmdC* close = DlgCmdC::fromCommand(command);
        EXPECT_EQ(close != nullptr && close->getOperation() == DLG_OP_CLOSE, taken) << r.id;
        if (taken)
        {
            ASSERT_EQ(m_data->enteredTargets, 1) << r.id;
            EXPECT_STREQ(m_data->targets[0].point.pointId, r.id);
            EXPECT_EQ(m_data->targets[0].point.easting, r.easting) << r.id;
            EXPECT_DOUBLE_EQ(value(87), 1.75);
        }
        else
        {
            // No point search here: its box (above), the dialog stays.
            EXPECT_EQ(m_data->enteredTargets, 0) << r.id;
        }
        delete command;
        m_quill.reset();
    }
}

// An id with "*" is refused before any search; softkey 2105 searches with
// "*" and keeps the typed id.
TEST_F(SorBsPtIdEntryDlgTest, WildcardsAndTheSearchAllSoftkey)
{
    auto* dialog = new SorBsPtIdEntryDlgC(m_data.get());
    host(dialog);
    CommandC* command = nullptr;
    const std::vector<int> shown = commitId(*dialog, "F*", command);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(dialog->getResult(), 0);
    EXPECT_EQ(m_data->enteredTargets, 0);
    delete command;
    dialog->getPointId().assignNarrow("F1");
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(SorBsPtIdEntryDlgC::KEY_SEARCH_ALL)); }), std::vector<int>{6755});
    EXPECT_EQ(dialog->getResult(), SorBsPtIdEntryDlgC::RESULT_SEARCH_ALL);
    EXPECT_EQ(msgbox::narrow(dialog->getSavedPointId()), "F1");
    EXPECT_EQ(msgbox::narrow(dialog->getPointId()), "*");
    frame("2100");
}
}  // namespace
