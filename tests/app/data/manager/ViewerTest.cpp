// The seven viewers of station, set-up and height-transfer records: what each
// line shows of the stored record, the lines of a record that does not load
// or has no station, and the frames of the viewers as the operator sees them.
#include <gtest/gtest.h>

#include "DataManagerFixture.h"
#include "app/data/manager/viewers/DamEvd361DlgC.h"
#include "app/data/manager/viewers/DamEvd361HgtDlgC.h"
#include "app/data/manager/viewers/DamEvd362DlgC.h"
#include "app/data/manager/viewers/DamEvd371DlgC.h"
#include "app/data/manager/viewers/DamEvd371HgtDlgC.h"
#include "app/data/manager/viewers/DamEvd372DlgC.h"
#include "app/data/manager/viewers/DamEvd38DlgC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/DialogWdgC.h"
#include "platform/CoreTypes.h"

#include <stdexcept>

namespace dam
{
namespace
{
// Stores station, set-up and height-transfer records, opens the data manager's record list on one
// of them and checks the texts, values and drawn pages of the viewer that comes up. writeSetUp
// stores the records and keeps their references in members; showKey turns such a reference into an
// open viewer, whose class follows from the type of the record. Records have to be stored before
// showKey opens the list on them. Line texts and line values are numbered apart: text 2 of the
// orientation viewer is the target count, while value 2 is 0.75. Use the viewer that showKey
// returns only until the next showKey or until the manager goes.
class ViewerTest : public DataManagerFixture
{
protected:
    // The list opened on every record, standing on the record with the key.
    DamEvd3XDlgC& showKey(const FSRecordRefT& ref)
    {
        // A test that has started the manager itself keeps it; the others get one here, after they
        // have stored their records.
        if (manager() == nullptr)
            startManager();
        // Job and filters are set before the list opens, and "*" lets records of any station and
        // point in, so that seekKey can find the key whatever its record belongs to.
        manager()->setJobName(wide("SITE"));
        manager()->setStationFilter(wide("*"));
        manager()->setPointFilter(wide("*"));
        EXPECT_TRUE(manager()->openRecordList(false));
        EXPECT_TRUE(manager()->getRecordList().seekKey(ref.key));
        CommandC* command = nullptr;
        // This call only hands out a command. The viewer is not on top until run has carried the
        // command out.
        EXPECT_TRUE(manager()->showCurrentRecord(command));
        run(command);
        DamEvd3XDlgC* open = viewer();
        // The method returns a reference, so a missing viewer has to end the test by an exception:
        // gtest's ASSERT macros work only in functions that return void.
        if (open == nullptr)
            throw std::runtime_error("no viewer");
        return *open;
    }
    // A free station's records: station, result, two residuals; then an
    // orientation residual and a height transfer with its residual.
    void writeSetUp()
    {
        // The station is stored before its results because the result viewers show its name, FS1,
        // which is not set on the result records below.
        station("FS1");
        FSStationResultC result;
        result.setSigmaEasting(0.003);
        result.setSigmaNorthing(0.004);
        result.setSigmaHeight(0.006);
        result.setSigmaPosition(0.005);
        m_stationResult = storeIn(result);
        FSStationResidualC residual;
        residual.setPointId("T1");
        residual.setHzResidual(0.0001);
        residual.setDistanceResidual(-0.002);
        residual.setHeightResidual(0.001);
        // Values the set-up does not have are stored as INVALID_DOUBLE, not zero, so that the
        // tests can tell an absent value from a residual of 0.
        residual.setFourthValue(INVALID_DOUBLE);
        residual.setFifthValue(INVALID_DOUBLE);
        residual.setSixthValue(INVALID_DOUBLE);
        m_stationResidual = storeIn(residual);
        FSOrientationResidualC orientationResidual;
        orientationResidual.setPointId("T2");
        orientationResidual.setAngleResidual(-0.0002);
        orientationResidual.setDistanceResidual(0.004);
        orientationResidual.setHeightResidual(INVALID_DOUBLE);
        m_orientationResidual = storeIn(orientationResidual);
        FSHeightTransferResultC height;
        height.setSigmaHeight(0.002);
        // A negative change, so that a viewer that lost the sign would be noticed.
        height.setHeightChange(-0.012);
        m_heightResult = storeIn(height);
        FSHeightTransferResidualC heightResidual;
        heightResidual.setPointId("H1");
        heightResidual.setResidual(0.003);
        heightResidual.setSecondValue(INVALID_DOUBLE);
        m_heightResidual = storeIn(heightResidual);
    }

    // Filled by writeSetUp; before that call they refer to no stored record of the test.
    FSRecordRefT m_stationResult;
    FSRecordRefT m_stationResidual;
    FSRecordRefT m_orientationResidual;
    FSRecordRefT m_heightResult;
    FSRecordRefT m_heightResidual;
};

// Stores an orientation for each case and reads it back through its viewer. The flag is shown as a
// number, true as "1" and false as "2", and a count of 0 is shown as "0", not as an empty line.
TEST_F(ViewerTest, OrientationResultShowsCountFlagAndStation)
{
    struct CaseT
    {
        std::int16_t targets;
        bool flagOne;
        bool stationFirst;
        const char* count;
        const char* flag;
        const char* station;
    };
    const CaseT cases[] = {
        {0, true, true, "0", "1", "ST9"},
        {12, true, true, "12", "1", "ST9"},
        {3, false, true, "3", "2", "ST9"},
        // Stored before any station: the line is empty, the rest is shown.
        {4, true, false, "4", "1", ""},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.count);
        // Each case starts without the records of the one before. The fourth case depends on it:
        // an ST9 left over from the third would fill the station line that has to be empty.
        FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_MEASUREMENT);
        if (c.stationFirst)
            station("ST9");
        const FSRecordRefT ref = orientation("BS", c.targets, c.flagOne);
        DamEvd3XDlgC& open = showKey(ref);
        ASSERT_EQ(open.getId(), DamEvd362DlgC::DIALOG_ID);
        EXPECT_EQ(str(open.getLineText(2)), c.count);
        EXPECT_EQ(str(open.getLineText(3)), c.flag);
        EXPECT_EQ(str(open.getLineText(1)), c.station);
        EXPECT_EQ(str(open.getLineText(4)), "BS");
        EXPECT_DOUBLE_EQ(open.getLineValue(2), 0.75);
        EXPECT_FALSE(str(open.getLineText(0)).empty());
    }
}

TEST_F(ViewerTest, ARecordThatNoLongerLoadsEmptiesTheHeaderAndAFailedFillEveryLine)
{
    station("ST9");
    const FSRecordRefT ref = orientation("BS", 5, true);
    // The station was stored just before the orientation, so its row id is one lower. This gives a
    // reference to a record that exists but is of another class than the open viewer shows.
    const FSRecordRefT stationRef = FSRecordRefT::make(ref.jobId(), ref.rowId() - 1, 2);
    DamEvd3XDlgC& open = showKey(ref);
    ASSERT_EQ(str(open.getLineText(2)), "5");
    // The row goes while its viewer is open, so the next refresh finds nothing to load.
    ASSERT_TRUE(FSStorageC::getInstance()->deleteRow(ref, ref.type));
    // The header empties; the viewer's own lines are not touched.
    open.refresh();
    EXPECT_EQ(str(open.getPositionText()), "");
    EXPECT_EQ(str(open.getJobText()), "");
    EXPECT_FALSE(open.getRecordTime().isValid());
    EXPECT_EQ(str(open.getLineText(2)), "5");
    // A fill whose record does not load as the viewer's class empties and
    // unsets every line.
    open.showRecord(stationRef);
    for (int member = 0; member < 5; ++member)
        EXPECT_EQ(str(open.getLineText(member)), "") << member;
    for (int member = 0; member < 5; ++member)
        EXPECT_EQ(open.getLineValue(member), INVALID_DOUBLE) << member;
}

// Checks one viewer after another on the same stored set-up. Each block has its own reference,
// since the next showKey brings up another dialog.
TEST_F(ViewerTest, EachViewerCopiesItsRecordAsStored)
{
    writeSetUp();
    startManager();
    {
        DamEvd3XDlgC& open = showKey(m_stationResult);
        ASSERT_EQ(open.getId(), DamEvd361DlgC::DIALOG_ID);
        EXPECT_EQ(str(open.getLineText(1)), "FS1");
        // The plan deviation is the stored fourth double, not computed.
        EXPECT_DOUBLE_EQ(open.getLineValue(3), 0.005);
        EXPECT_DOUBLE_EQ(open.getLineValue(0), 0.003);
    }
    {
        DamEvd3XDlgC& open = showKey(m_stationResidual);
        ASSERT_EQ(open.getId(), DamEvd371DlgC::DIALOG_ID);
        EXPECT_EQ(str(open.getLineText(1)), "T1");
        // Values are counted from 0 in the order of the record: 0 is the horizontal residual, 1
        // the distance residual of -0.002, and 3 to 5 are the fourth to sixth values, stored as
        // invalid.
        EXPECT_DOUBLE_EQ(open.getLineValue(1), -0.002);
        for (int member : {3, 4, 5})
            EXPECT_EQ(open.getLineValue(member), INVALID_DOUBLE);
    }
    {
        DamEvd3XDlgC& open = showKey(m_heightResidual);
        ASSERT_EQ(open.getId(), DamEvd371HgtDlgC::DIALOG_ID);
        EXPECT_EQ(str(open.getLineText(1)), "H1");
        EXPECT_EQ(open.getLineValue(1), INVALID_DOUBLE);
    }
    {
        DamEvd3XDlgC& open = showKey(m_heightResult);
        ASSERT_EQ(open.getId(), DamEvd361HgtDlgC::DIALOG_ID);
        EXPECT_EQ(str(open.getLineText(1)), "FS1");
        EXPECT_DOUBLE_EQ(open.getLineValue(1), -0.012);
    }
}

TEST_F(ViewerTest, ViewerFramesOfAFreeStationAndAHeightTransfer)
{
    writeSetUp();
    startManager();
    // Points to the fixture's references, so the table is built after writeSetUp has filled them.
    struct FrameT
    {
        FSRecordRefT* ref;
        const char* golden;
    };
    const FrameT frames[] = {
        {&m_stationResult, "dam_viewer_7350"},       {&m_stationResidual, "dam_viewer_7485"},
        {&m_orientationResidual, "dam_viewer_7500"}, {&m_heightResult, "dam_viewer_7840"},
        {&m_heightResidual, "dam_viewer_7860"},
    };
    for (const FrameT& frame : frames)
    {
        SCOPED_TRACE(frame.golden);
        DamEvd3XDlgC& open = showKey(*frame.ref);
        auto* tree = dynamic_cast<DialogWdgC*>(open.getWidget());
        ASSERT_NE(tree, nullptr);
        // Every page: the header, then the record's lines.
        for (int page = tree->countPages() - 1; page >= 0; --page)
        {
            // Pages count from 0 but the golden names from 1, so page 0 of the station result is
            // compared with dam_viewer_7350_page1. The walk goes from the last page down and
            // leaves the first one selected.
            tree->selectPage(page);
            expectGoldenFrame(std::string(frame.golden) + "_page" + std::to_string(page + 1));
        }
    }
}

TEST_F(ViewerTest, GermanFramesOfTheSelectionAndTheLongestViewers)
{
    station("ST9");
    const FSRecordRefT ref = orientation("BS", 2, true);
    // This buffer has to outlive the dialogs, whose texts point into it, and it is loaded before
    // the manager starts so that the first dialog is already German.
    std::vector<std::uint8_t> german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(german.empty());
    loadUiResources(german.data(), static_cast<std::uint32_t>(german.size()));
    startManager();
    expectGoldenFrame("dam_selection_7200_de");
    // The station viewer first, then the orientation viewer, both found from the one reference as
    // the station lies one row below.
    for (const FSRecordRefT& shown : {FSRecordRefT::make(ref.jobId(), ref.rowId() - 1, 2), ref})
    {
        DamEvd3XDlgC& open = showKey(shown);
        auto* tree = dynamic_cast<DialogWdgC*>(open.getWidget());
        ASSERT_NE(tree, nullptr);
        for (int page = tree->countPages() - 1; page >= 0; --page)
        {
            tree->selectPage(page);
            // The id in the golden name is read from the open dialog, so a wrong viewer class asks
            // for another frame and fails.
            expectGoldenFrame("dam_viewer_" + std::to_string(open.getId()) + "_de_page" + std::to_string(page + 1));
        }
    }
    // The dialogs go before the language data they point into.
    m_quill.reset();
    QuillIC::install(nullptr);
    // Puts the fixture's own language back before the German buffer is destroyed at the end of the
    // test.
    loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
}

} // namespace
} // namespace dam
