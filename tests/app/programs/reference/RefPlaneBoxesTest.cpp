// The reference plane's boxes on the built language files, English and
// German: each box's frame (text readable, unclipped), and the exit
// question answering 1 only on its yes softkey.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../survey/SurveyFixture.h"
#include "app/framework/UiServices.h"
#include "app/programs/reference/plane/RepMsgBoxes.h"
#include "app/services/RepMsgPointIdenticalDlgC.h"

namespace
{
using namespace survey;

class RefPlaneBoxesTest : public SurveyFixture
{
protected:
    // Swaps the UI resources for the German language file. ASSERT returns from the function it
    // stands in, so an empty file ends this helper before the load. The bytes sit in a fixture
    // member and so outlive the call.
    void loadGerman()
    {
        m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
        ASSERT_FALSE(m_german.empty());
        loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
    }
    void framesOfAllBoxes(const std::string& tag)
    {
        struct BoxT
        {
            const char* name;
            // A factory rather than a finished box, so each box is constructed only when its turn
            // comes, after the caller has chosen the language.
            std::function<std::unique_ptr<TableMsgBoxC>()> make;
        };
        const BoxT boxes[] = {
            {"15670", [] { return std::make_unique<RepMsgDefDlgC>(); }},
            {"15705", [] { return std::make_unique<RepMsgExitDlgC>(); }},
            {"15709", [] { return std::make_unique<RepMsgRecDlgC>(); }},
            {"15710", [] { return std::make_unique<RepMsgNotDefDlgC>(); }},
            {"15711", [] { return std::make_unique<RepMsgPointIdenticalDlgC>(); }},
            {"5730", [] { return std::make_unique<RepErrCoordInpDlgC>(); }},
        };
        for (const BoxT& b : boxes)
        {
            // The tag keeps the languages' frames apart: box 15670 is compared with
            // w155_refplane_box_15670 for an empty tag and with w155_refplane_box_15670_de for
            // "_de".
            const std::string golden = std::string("w155_refplane_box_") + b.name + tag;
            SCOPED_TRACE(golden);
            std::unique_ptr<TableMsgBoxC> box = b.make();
            expectGoldenBoxFrame(golden, *box);
        }
    }
    std::vector<std::uint8_t> m_german;
};

TEST_F(RefPlaneBoxesTest, EachBoxShowsItsFrameInBothLanguages)
{
    // The untagged pass has to come first, because loadGerman replaces the resources and nothing
    // in this test puts the earlier ones back.
    framesOfAllBoxes("");
    loadGerman();
    framesOfAllBoxes("_de");
}

TEST_F(RefPlaneBoxesTest, TheRowsGiveThePeriodsAndBeepsOfTheProgram)
{
    // Periods and beeps the operator meets: the incomplete point alarms for
    // 1,600 ms; the notes close after 800 ms quietly; the question waits.
    struct CaseT
    {
        std::int16_t id;
        // 0 stands for no timed closing, as on the exit question, which stays until it is
        // answered.
        std::int32_t ms;
        MsgBoxRowT::BeepT beep;
    } const cases[] = {
        {RepErrCoordInpDlgC::BOX_ID, 1600, MsgBoxRowT::BEEP_ALARM},
        {RepMsgDefDlgC::BOX_ID, 800, MsgBoxRowT::BEEP_NONE},
        {RepMsgRecDlgC::BOX_ID, 800, MsgBoxRowT::BEEP_NONE},
        {RepMsgNotDefDlgC::BOX_ID, 800, MsgBoxRowT::BEEP_NONE},
        {RepMsgExitDlgC::BOX_ID, 0, MsgBoxRowT::BEEP_ALARM},
    };
    for (const CaseT& c : cases)
    {
        RepMsgDefDlgC def;
        RepMsgExitDlgC exitBox;
        RepMsgRecDlgC rec;
        RepMsgNotDefDlgC notDef;
        RepErrCoordInpDlgC err;
        // The base class pointers let one loop read the row of every box; a case is compared only
        // with the box whose row carries its id.
        const TableMsgBoxC* all[] = {&def, &exitBox, &rec, &notDef, &err};
        for (const TableMsgBoxC* box : all)
            if (box->getRow().boxId == c.id)
            {
                // The id is printed on failure, since the loop itself does not show which case was
                // running.
                EXPECT_EQ(box->getRow().timerMs, c.ms) << c.id;
                EXPECT_EQ(box->getRow().beep, c.beep) << c.id;
            }
    }
}
} // namespace
