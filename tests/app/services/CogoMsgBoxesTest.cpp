// The coordinate-geometry boxes the plane method shows and the reference
// plane's box for identical points, one row each: the note that closes by
// itself after 800 ms without a beep, the others that beep once when built
// and wait for their one softkey (answer 1) or escape (answer 0).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "MsgBoxFixture.h"
#include "app/services/COGOBadCrdDlgC.h"
#include "app/services/COGOCalDlgC.h"
#include "app/services/COGORecordDlgC.h"
#include "app/services/CheckCal1DlgC.h"
#include "app/services/CheckDist1DlgC.h"
#include "app/services/CheckInputDlgC.h"
#include "app/services/CheckPtNDlgC.h"
#include "app/services/CheckPtDlgC.h"
#include "app/services/CheckValueDlgC.h"
#include "app/services/CogoMsgBoxTable.h"
#include "app/services/PosFocusDlgC.h"
#include "app/services/RepMsgPointIdenticalDlgC.h"

namespace
{
using namespace msgbox;

struct CogoBoxCaseT
{
    std::int16_t boxId;
    std::int16_t softkey;
    bool timed;
    std::function<std::unique_ptr<TableMsgBoxC>()> make;
};

template <class BoxT>
std::unique_ptr<TableMsgBoxC> cogoMake()
{
    return std::make_unique<BoxT>();
}

const CogoBoxCaseT COGO_BOXES[] = {
    {11095, 2, true, cogoMake<COGORecordDlgC>},     {11100, 11102, false, cogoMake<COGOBadCrdDlgC>},
    {11105, 11107, false, cogoMake<COGOCalDlgC>},   {11108, 11110, false, cogoMake<CheckPtDlgC>},
    {11111, 11113, false, cogoMake<CheckDist1DlgC>}, {11369, 11371, false, cogoMake<PosFocusDlgC>},
    {11372, 11374, false, cogoMake<CheckCal1DlgC>}, {11375, 11377, false, cogoMake<CheckInputDlgC>},
    {11378, 11380, false, cogoMake<CheckValueDlgC>}, {11385, 11387, false, cogoMake<CheckPtNDlgC>},
    {15711, 2, true, cogoMake<RepMsgPointIdenticalDlgC>},
};

class CogoMsgBoxesTest : public MsgBoxFixture
{};

TEST_F(CogoMsgBoxesTest, EachBoxBeepsAnswersAndClosesAsItsRowSays)
{
    EXPECT_EQ(cogoMsgBoxTable().count, std::size(COGO_BOXES));
    for (const CogoBoxCaseT& c : COGO_BOXES)
    {
        const int beeps = calls("beepAlarm");
        std::unique_ptr<TableMsgBoxC> box = c.make();
        EXPECT_EQ(box->getId(), c.boxId);
        EXPECT_EQ(box->getRow().softkeys[0], c.softkey) << c.boxId;
        // The recorded note and the reference plane's note are quiet.
        EXPECT_EQ(calls("beepAlarm"), beeps + (c.timed ? 0 : 1)) << c.boxId;
        if (c.timed)
        {
            const std::uint64_t start = m_clock.nowMs();
            int answer = -2;
            {
                entry::ClockPumpC pump(m_clock, 20);
                answer = box->run();
            }
            const std::uint64_t took = m_clock.nowMs() - start;
            EXPECT_EQ(answer, 0) << c.boxId;
            EXPECT_GE(took, 800u) << c.boxId;
            EXPECT_LT(took, 1000u) << c.boxId;
            continue;
        }
        // The one softkey stands in the fourth place.
        pushKey(KEY_SOFT4);
        EXPECT_EQ(box->run(), 1) << c.boxId;
        box.reset();
        std::unique_ptr<TableMsgBoxC> again = c.make();
        pushKey(KEY_ESC);
        EXPECT_EQ(again->run(), 0) << c.boxId;
    }
    EXPECT_TRUE(drainPending().empty());
}
} // namespace
