// Golden frames of the alignment editors in English and in German (whose
// longer words must fit the same layouts): the start and continuation, the
// four element dialogs new and in review (both pages where they have two),
// the measure dialog, the profile's start and its three element dialogs
// new and in review, and the boxes the editors raise over their dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Road3DEditorFixture.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/DialogWdgC.h"
#include "app/programs/roads/road3d/DefVerticalAlgnDlgC.h"
#include "app/programs/roads/road3d/EqualPointsDlgC.h"
#include "app/programs/roads/road3d/HorCurveDlgC.h"
#include "app/programs/roads/road3d/HorSpiralDlgC.h"
#include "app/programs/roads/road3d/HorStraightDlgC.h"
#include "app/programs/roads/road3d/InvalidChainageDlgC.h"
#include "app/programs/roads/road3d/ParabolaDlgC.h"
#include "app/programs/roads/road3d/PartialSpiralDlgC.h"
#include "app/programs/roads/road3d/Road3DEndHorAlignDlgC.h"
#include "app/programs/roads/road3d/Road3DEndVertAlignDlgC.h"
#include "app/programs/roads/road3d/Road3DMeaDlgC.h"
#include "app/programs/roads/road3d/Road3DOnlyPosValuesDlgC.h"
#include "app/programs/roads/road3d/Road3DSureToTerminateDlgC.h"
#include "app/programs/roads/road3d/StartPointDlgC.h"
#include "app/programs/roads/road3d/VertCurveDlgC.h"
#include "app/programs/roads/road3d/VertStraightDlgC.h"

namespace editorframes
{
using namespace road3dtest;

// Drives the running program through its alignment dialogs and compares the screen with stored
// pictures. allFrames holds the whole walk; the language loaded before it and m_tag decide which
// set of pictures it is compared with. The walk is one sequence: the paths stored at its start are
// reviewed later, and several steps rely on the dialog the step before left on top. TearDown takes
// the program down before it loads m_language again.
class Road3DEditorFrames : public Road3DEditorFixture
{
protected:
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        // m_german goes with the fixture, so the resources must leave it for m_language before
        // then.
        loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
        Road3DEditorFixture::TearDown();
    }
    void loadGerman()
    {
        m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
        ASSERT_FALSE(m_german.empty());
        loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
        m_tag = "_de";
    }
    std::string golden(const std::string& name) const { return "w171_road3d_" + name + m_tag; }
    // The dialog's pages one after the other.
    void pages(const std::string& name)
    {
        auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
        ASSERT_NE(tree, nullptr);
        const int count = tree->getPageCount();
        for (int page = 0; page < count; ++page)
        {
            tree->selectPage(page);
            // A single page keeps the bare name; with two pages 12000 becomes 12000_p1 and
            // 12000_p2, counted from 1 while selectPage counts from 0.
            expectGoldenFrame(golden(count > 1 ? name + "_p" + std::to_string(page + 1) : name));
        }
        tree->selectPage(0);
    }
    void allFrames()
    {
        // The chords must agree with the radii and lengths of the spirals below. With the
        // parameter 120, radius times length is 120 * 120 = 14400: radius 240 lies at 14400 / 240
        // = 60 along the clothoid, radius 120 at 14400 / 120 = 120. The full spiral thus runs from
        // 0 to 60 and the partial one from 60 to 120, both 60 long.
        const double chord = clothoidChord(0.0, 60.0, 120.0);
        const double partChord = clothoidChord(60.0, 120.0, 120.0);
        {
            Road3DDataC writer;
            std::vector<std::unique_ptr<SegmentC>> elements;
            // The review steps through the elements in this order. They need not join: the curve
            // ends at 1180, the spirals start at 2000 and 3000.
            elements.push_back(line(1000, 5000, 1100, 5000));
            elements.push_back(curve(1100, 5000, 1180, 4990, 300.0));
            elements.push_back(spiral(2000, 5000, 2000 + chord, 5000, INVALID_DOUBLE, -240.0, 60.0));
            elements.push_back(spiral(3000, 5000, 3000 + partChord, 5000, 240.0, 120.0, 60.0));
            ASSERT_TRUE(storePath(writer, "ALN_FRAME", PATH_HORIZONTAL, std::move(elements), 1000.0));
            std::vector<std::unique_ptr<SegmentC>> profile;
            profile.push_back(line(1000, 100, 1100, 102));
            profile.push_back(curve(1100, 102, 1200, 101.5, -3000.0));
            profile.push_back(parabola(1200, 101.5, 1400, 101, 8000.0));
            ASSERT_TRUE(storePath(writer, "PRF_FRAME", PATH_VERTICAL, std::move(profile), 1000.0));
        }
        setText(11, "P100");
        startRoad();

        // Horizontal: start, an element of each kind new, continuation.
        newPath(horizontal(), "ALN_NEW", PATH_HORIZONTAL);
        working().clear();
        auto* start = open(new StartPointDlgC(StartPointDlgC::START_ID));
        start->setChainage(1000.0);
        start->setPoint("P100", 1000.0, 5000.0);
        expectGoldenFrame(golden("12120"));
        {
            // The box is built here and drawn over the dialog, not raised by an entry. Its block
            // ends before the next key, so it is gone when the program goes on.
            Road3DEndHorAlignDlgC box;
            expectGoldenBoxFrame(golden("12120_box_12520"), box);
        }
        press(StartPointDlgC::START_ID + StartPointDlgC::KEY_CONTINUE);
        auto* straight = topAs<HorStraightDlgC>();
        ASSERT_NE(straight, nullptr);
        straight->setEndPoint("P101", 1100.0, 5000.0);
        pages("12000");
        {
            EqualPointsDlgC box;
            expectGoldenBoxFrame(golden("12000_box_12175"), box);
        }
        {
            Road3DSureToTerminateDlgC box;
            expectGoldenBoxFrame(golden("12000_box_12505"), box);
        }
        press(HorStraightDlgC::DIALOG_ID + SegmentDlgC::KEY_OK);
        // Start and continuation are one class, so the id has to tell that OK led on to the
        // continuation.
        ASSERT_EQ(topId(), StartPointDlgC::CONTINUE_ID);
        topAs<StartPointDlgC>()->chooseNext(StartPointDlgC::NEXT_CURVE);
        expectGoldenFrame(golden("12650"));
        // From here the element dialogs are opened directly instead of through the continuation,
        // and none is confirmed with OK.
        auto* arc = open(new HorCurveDlgC(HorCurveDlgC::DIALOG_ID, SegmentDlgC::MODE_NEW));
        arc->setEndPoint("P102", 1180.0, 4990.0);
        arc->setRadius(300.0);
        pages("12060");
        {
            Road3DOnlyPosValuesDlgC box;
            expectGoldenBoxFrame(golden("12060_box_12515"), box);
        }
        auto* full = open(new HorSpiralDlgC(HorSpiralDlgC::DIALOG_ID, SegmentDlgC::MODE_NEW));
        full->setEndPoint("P103", 1240.0, 4975.0);
        full->setRadius(240.0);
        full->setValue(120.0);
        pages("12180");
        auto* part = open(new PartialSpiralDlgC(PartialSpiralDlgC::DIALOG_ID, SegmentDlgC::MODE_NEW));
        part->setEndPoint("P104", 1300.0, 4950.0);
        part->setRadii(240.0, 120.0);
        part->setValue(120.0);
        pages("12360");
        auto* measure = open(new Road3DMeaDlgC());
        (void)measure;
        pages("12630");

        // The reviews of the stored alignment.
        setText(1005, "ALN_FRAME");
        // Both names are set now because the profile's review further down opens the same
        // selection without setting them again.
        setText(1006, "PRF_FRAME");
        open(new SelAlignFilesDlg());
        press(SelAlignFilesDlg::KEY_REVIEW);
        ASSERT_EQ(topId(), HorStraightDlgC::REVIEW_ID);
        pages("12030");
        // KEY_RIGHT steps to the next stored element: curve, full spiral, partial spiral. The ids
        // are text because they also name the pictures; checking them first keeps a wrong step
        // from showing up as a changed picture.
        for (const char* id : {"12090", "12210", "12390"})
        {
            deliverKey(KEY_RIGHT);
            ASSERT_EQ(std::to_string(topId()), id);
            pages(id);
        }

        // The profile.
        newPath(vertical(), "PRF_NEW", PATH_VERTICAL);
        working().clear();
        auto* begin = open(new DefVerticalAlgnDlgC());
        begin->setStart(1000.0, 100.0);
        expectGoldenFrame(golden("12240"));
        {
            Road3DEndVertAlignDlgC box;
            expectGoldenBoxFrame(golden("12240_box_12525"), box);
        }
        press(DefVerticalAlgnDlgC::KEY_CONTINUE);
        auto* grade = topAs<VertStraightDlgC>();
        ASSERT_NE(grade, nullptr);
        grade->setEnd(1100.0, 102.0);
        // The height is committed like an operator's edit, so that the frame shows the dialog with
        // the entry taken: 2 up over 100.
        commit(grade, grade->fieldAt(VertStraightDlgC::END_HEIGHT_FIELD));
        expectGoldenFrame(golden("12250"));
        {
            InvalidChainageDlgC box;
            expectGoldenBoxFrame(golden("12250_box_12535"), box);
        }
        auto* vcurve = open(new VertCurveDlgC(VertCurveDlgC::DIALOG_ID, VerticalSegmentDlgC::MODE_NEW));
        vcurve->setEnd(1200.0, 101.5, 3000.0);
        expectGoldenFrame(golden("12280"));
        auto* para = open(new ParabolaDlgC(ParabolaDlgC::DIALOG_ID, VerticalSegmentDlgC::MODE_NEW));
        // Item 1, counted from 0, is chosen before the grades are given. They go from 0.5 percent
        // down to 0.25 percent up over a length of 200.
        para->getInputList().setSelectionAndInitial(1);
        para->setGrades(-0.005, 0.0025, 200.0);
        commit(para, para->fieldAt(ParabolaDlgC::LENGTH_FIELD));
        expectGoldenFrame(golden("12320"));
        open(new SelAlignFilesDlg());
        // The review key follows the focused list: with the focus here it opens the profile, while
        // above, without this step, it opened the alignment.
        ASSERT_TRUE(top()->focusById(SelAlignFilesDlg::VERTICAL_LIST));
        press(SelAlignFilesDlg::KEY_REVIEW);
        ASSERT_EQ(topId(), VertStraightDlgC::REVIEW_ID);
        expectGoldenFrame(golden("12265"));
        for (const char* id : {"12300", "12340"})
        {
            deliverKey(KEY_RIGHT);
            ASSERT_EQ(std::to_string(topId()), id);
            expectGoldenFrame(golden(id));
        }
    }

    std::vector<std::uint8_t> m_german;
    std::string m_tag;
};

TEST_F(Road3DEditorFrames, EditorsReviewsAndBoxes)
{
    allFrames();
}

TEST_F(Road3DEditorFrames, EditorsReviewsAndBoxesInGerman)
{
    loadGerman();
    allFrames();
}
} // namespace editorframes
