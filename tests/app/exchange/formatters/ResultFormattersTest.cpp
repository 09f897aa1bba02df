// The formatters of the program results: stake-out, area, remote height,
// tie distance, reference line and arc, COGO and the point projection, on
// records stored in a real job, in GSI and in user mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatterFixture.h"
#include "app/exchange/formatters/CogoFormatters.h"
#include "app/exchange/formatters/RecordDispatchC.h"
#include "app/exchange/formatters/ReferenceFormatters.h"
#include "app/exchange/formatters/ResultFormatters.h"
#include "app/storage/FSAreaResultC.h"
#include "app/storage/FSDOEntC.h"
#include "app/storage/FSInvResultC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSProjectionGivenPointC.h"
#include "app/storage/FSRefArcCenterPointResultC.h"
#include "app/storage/FSRefArcStkAngleC.h"
#include "app/storage/FSRefLineGivenPointC.h"
#include "app/storage/FSRemoteHeightResultC.h"
#include "app/storage/FSStakeoutResultC.h"
#include "app/storage/FSTieDistanceResultC.h"

namespace
{
using namespace formattertest;
// Stands for a value that was not set: the tests put it into records and also expect it back in
// entries, so an unset value still has to be written as a row.
const double NO_VALUE = INVALID_DOUBLE;

class ResultFormattersTest : public FormatterFixture
{
protected:
    // Writes a time stamp the record after must not change.
    static void stampOf2011()
    {
        // The value passed in is the one the stake-out and centre-point checks expect to find
        // again in 124 after formatting. A failed ASSERT leaves just this helper, so the calling
        // test goes on with its own checks.
        ASSERT_EQ(devSetTempPoolData(124, "", 2011.0, SPL_UNIT_NUMBER, char(255), false), 0);
        ASSERT_EQ(devSetTempPoolData(111, "", 42.0, SPL_UNIT_NUMBER, char(255), false), 0);
    }
};

// Seeds entries 124 and 111, formats, and expects the seeded 2011 and 42 to survive. A formatter
// that wrote a time would replace them, so the absence of a write becomes visible as an unchanged
// value.
TEST_F(ResultFormattersTest, StakeoutAndCentrePointResultsHaveNoTimeStamp)
{
    FSStakeoutResultC result;
    result.setDeltaEasting(0.012);
    result.setDeltaNorthing(-0.034);
    // The unset height must come out as a no-value entry 641, not be skipped, or a height left by
    // an earlier record would stay in the pool.
    result.setDeltaHeight(NO_VALUE);
    stored(result);
    FSRefArcCenterPointResultC centre;
    centre.setEasting(1.5);
    centre.setNorthing(2.5);
    centre.setHeight(-0.5);
    stored(centre);
    for (bool gsi : {false, true})
    {
        stampOf2011();
        EXPECT_EQ(formatStakeoutResult(&result, gsi), 0);
        expectEntries({number(639, 0.012, 4, 2), number(640, -0.034, 4, 2), number(641, NO_VALUE, 4, 2),
                       number(124, 2011, 3, 3), number(111, 42, 3, 3)},
                      gsi, "stake-out result");
        // Seeded again so that this half starts from known values whatever the stake-out formatter
        // did. Both formatters write 639 to 641, which is why each result is checked before the
        // next call.
        stampOf2011();
        EXPECT_EQ(formatRefArcCenterPointResult(&centre, gsi), 0);
        expectEntries({number(639, 1.5, 4, 2), number(640, 2.5, 4, 2), number(641, -0.5, 4, 2),
                       number(124, 2011, 3, 3)},
                      gsi, "centre-point result");
    }
}

// Checks values the formatter derives as well as those it copies. The volume is area times height
// without its sign: 200.0 x 2.0 = 400.0 in 540, and 210.0 x 2.0 = 420.0 in 1969. The perimeter of
// -61.0 likewise comes out as 61.0 in 1970.
TEST_F(ResultFormattersTest, AreaResultPrintsWithPositiveVolumesAndNoValueRows)
{
    FSAreaResultC area;
    area.setPointCount(5);
    area.setArea(200.0);
    area.setPerimeter(60.0);
    area.setVolumeHeight(-2.0);
    area.setAreaWithHeights(210.0);
    area.setPerimeterWithHeights(-61.0);
    stored(area);
    RecordDispatchC dispatch;
    for (bool gsi : {false, true})
    {
        // The dispatcher gets a record reference, not the object, so the area has to be stored
        // before this call.
        const FormattedRecordT out = dispatch.format(area.getRecordRef(), gsi);
        EXPECT_EQ(out.result, 0);
        EXPECT_TRUE(out.printed);
        EXPECT_EQ(out.kind, 20);
        EXPECT_STREQ(out.mark, "#Results&#");
        std::vector<ExpectT> rows = {number(600, 200.0, 4, 4),  number(601, 60.0, 4, 4),   number(604, 5, 3, 3),
                                     number(540, 400.0, 4, 4),  number(1872, 210.0, 4, 4), number(1969, 420.0, 4, 4),
                                     number(1970, 61.0, 4, 4),  number(124, 2008, 3, 3)};
        // The record sets nothing for the six ids 2214 to 2219, yet they must be written as no
        // value. The upper bound is inclusive.
        for (unsigned short id = 2214; id <= 2219; ++id)
            rows.push_back(number(id, NO_VALUE, 4, 4));
        expectEntries(rows, gsi, "area");
    }
}

// Formats one remote height with no measurement before it and one with. The order in which the
// records are stored is the test itself: moving the measurement above the first record would
// change what that record finds.
TEST_F(ResultFormattersTest, RemoteHeightUsesTheMeasurementBeforeItWhenThereIsOne)
{
    FSRemoteHeightResultC alone;
    alone.setPointId("R1");
    alone.setBasePointId("B1");
    alone.setRemoteHeight(12.5);
    alone.setBaseEasting(10.0);
    alone.setBaseNorthing(20.0);
    alone.setBaseHeight(1.0);
    alone.setDeltaEasting(0.5);
    alone.setDeltaNorthing(-0.5);
    stored(alone);
    // Marks the three entries beforehand so that untouched() can tell "not written" from "written
    // as no value". Without a measurement they must be left alone; with one they must be written,
    // even if as no value.
    mark({2121, 2122, 2123});
    EXPECT_EQ(formatRemoteHeightResult(&alone, false), 0);
    for (unsigned short id : {2121, 2122, 2123})
        EXPECT_TRUE(untouched(id)) << id;
    expectEntries({text(2116, "R1"), text(2117, "B1"), number(2118, 10.0, 4, 5), number(2119, 20.0, 4, 5),
                   number(2120, 1.0, 4, 5), number(2124, 12.5, 4, 2), number(2125, 0.5, 4, 2),
                   number(2126, -0.5, 4, 2)},
                  false, "remote height");

    // Stored between the two remote heights, so it comes before the second one and after the
    // first.
    FSMeasurementC measurement;
    stored(measurement);
    FSRemoteHeightResultC linked;
    linked.setPointId("R2");
    stored(linked);
    mark({2121, 2122, 2123});
    EXPECT_EQ(formatRemoteHeightResult(&linked, true), 0);
    // The measurement has no station: its coordinates have no value (0.0).
    expectEntries({number(2121, NO_VALUE, 4, 5), number(2122, NO_VALUE, 4, 5), number(2123, NO_VALUE, 4, 5)}, true,
                  "remote height with its measurement");
}

// Both records have a horizontal distance of 0.0 and a height difference of 3.0, so a grade would
// divide by zero. Entry 539 must then hold the text "----" in place of a number.
TEST_F(ResultFormattersTest, GradeTextOfPointsOfOneHorizontalPosition)
{
    FSTieDistanceResultC tie;
    tie.setFromPointId("A");
    tie.setToPointId("B");
    tie.setSlopeDistance(3.0);
    tie.setHorizontalDistance(0.0);
    tie.setHeightDifference(3.0);
    // Pi radians, which the tie distance shows as 180 degrees in 671.
    tie.setAzimuth(3.14159265358979323846);
    stored(tie);
    FSInvResultC inverse;
    inverse.setFromPointId("A");
    inverse.setToPointId("B");
    inverse.setHorizontalDistance(0.0);
    inverse.setSlopeDistance(3.0);
    inverse.setHeightDifference(3.0);
    // An eighth of a circle plus seven arc seconds, in radians: pi / 180 / 3600 is one second. It
    // must split into 45 in 62, 0 in 63 and about 7 in 64.
    inverse.setAzimuth(3.14159265358979323846 / 4.0 + 3.14159265358979323846 / 180.0 / 3600.0 * 7.0);
    stored(inverse);
    for (bool gsi : {false, true})
    {
        EXPECT_EQ(formatTieDistanceResult(&tie, gsi), 0);
        expectEntries({text(539, "----"), number(659, 3.0, 4, 2), number(660, 0.0, 4, 2), number(636, 3.0, 4, 2),
                       text(637, "A"), text(638, "B"), number(671, 180, 3, 3)},
                      gsi, "tie distance");
        EXPECT_EQ(formatInvResult(&inverse, gsi), 0);
        expectEntries({text(539, "----"), text(59, "A"), text(60, "B"), number(62, 45, 3, 3), number(63, 0, 3, 3),
                       number(32, 0.0, 4, 2), number(31, 3.0, 4, 2), number(33, 3.0, 4, 2)},
                      gsi, "inverse");
        // The inverse's seconds are a plain number, unlike the other tables'.
        EXPECT_EQ(entry(64).unit, 3);
        // Compared with a tolerance because the seconds are what remains after converting from
        // radians, so an exact 7.0 can't be relied on.
        EXPECT_NEAR(entry(64).value, 7.0, 0.011);
    }
    RecordDispatchC dispatch;
    EXPECT_EQ(dispatch.format(inverse.getRecordRef(), false).kind, 87);
}

// An unset angle must give no value in 489 and also in 1757, 1758 and 1759. Treating
// INVALID_DOUBLE as a real angle would fill those entries with meaningless numbers, while the two
// shared values must still be written.
TEST_F(ResultFormattersTest, ArcStakeByAnUnsetAngle)
{
    FSRefArcStkAngleC stake;
    stake.setPointId("P1");
    stake.setSecondId("P2");
    stake.setAngle(NO_VALUE);
    stake.setSharedValue1(1.25);
    stake.setSharedValue2(2.5);
    stored(stake);
    FSRefLineGivenPointC given;
    given.setPointId("G1");
    given.setEasting(1.0);
    stored(given);
    for (bool gsi : {false, true})
    {
        // Marked so that the empty text expected in 670 has to come from formatRefLineGivenPoint
        // and can't be a leftover.
        mark({670});
        EXPECT_EQ(formatRefArcStkAngle(&stake, gsi), 0);
        expectEntries({text(277, "P1"), text(1729, "P2"), number(489, NO_VALUE, 4, 1), number(1757, NO_VALUE, 3, 3),
                       number(1758, NO_VALUE, 3, 3), number(1759, NO_VALUE, 4, 4), number(1728, 1.25, 4, 2),
                       number(75, 2.5, 4, 2)},
                      gsi, "arc stake by angle");
        EXPECT_EQ(formatRefLineGivenPoint(&given, gsi), 0);
        expectEntries({text(666, "G1"), number(667, 1.0, 4, 5), text(670, "")}, gsi, "given point");
    }
}

// Routes the pool writes through a logging manager to compare the full list of ids, in order. An
// extra, missing or reordered write fails the test, which a check of single entries would not
// notice.
TEST_F(ResultFormattersTest, DistanceOffsetInputWritesItsIdsAndTimeOnly)
{
    FSDOEntC entry1;
    entry1.setLineStartId("L1");
    entry1.setLineEndId("L2");
    entry1.setPointId("P");
    stored(entry1);
    TPLMgrIC* real = TPLMgrIC::instance();
    WriteLogD log(real);
    TPLMgrIC::install(&log);
    const short result = formatDOEnt(&entry1, false);
    // The real manager is put back before the checks, since log is a local object and must not
    // stay installed once the test ends. The entries read below are found in the real manager, so
    // the log passes writes on.
    TPLMgrIC::install(real);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(log.ids, (std::vector<unsigned short>{1741, 1742, 1753, 111, 112, 114, 121, 122, 123, 124}));
    expectEntries({text(1741, "L1"), text(1742, "L2"), text(1753, "P")}, false, "distance-offset input");
}

// The record counts as printed, with kind 23, although the formatter writes no entry at all. The
// empty log proves this; a look at the pool could not tell old values from new ones.
TEST_F(ResultFormattersTest, ProjectionRecordsPrintAsPointsWithoutValues)
{
    FSProjectionGivenPointC given;
    stored(given);
    TPLMgrIC* real = TPLMgrIC::instance();
    WriteLogD log(real);
    TPLMgrIC::install(&log);
    RecordDispatchC dispatch;
    const FormattedRecordT out = dispatch.format(given.getRecordRef(), true);
    TPLMgrIC::install(real);
    EXPECT_EQ(out.result, 0);
    EXPECT_TRUE(out.printed);
    EXPECT_EQ(out.kind, 23);
    EXPECT_TRUE(log.ids.empty());
    // The three item types share one kind, looked up from the type alone without a stored record.
    for (std::uint8_t type : {113, 114, 115})
        EXPECT_EQ(RecordDispatchC::kindOfItemType(type), 23);
}
} // namespace
