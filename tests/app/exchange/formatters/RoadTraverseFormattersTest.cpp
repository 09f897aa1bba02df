// The formatters of the road, traverse and underground survey records:
// the texts they make from codes, the ratios, the records in force, in both
// modes, on records stored in a real job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatterFixture.h"
#include "app/exchange/formatters/RecordDispatchC.h"
#include "app/exchange/formatters/RoadFormatters.h"
#include "app/exchange/formatters/TraverseFormatters.h"
#include "app/storage/FSR2dCurveEnterC.h"
#include "app/storage/FSR2dSpiralEnterC.h"
#include "app/storage/FSR3dEnterC.h"
#include "app/storage/FSR3dSlopeResultC.h"
#include "app/storage/FSR3dStakeCheckResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSTolTraverseC.h"
#include "app/storage/FSTraAdjParametersC.h"
#include "app/storage/FSTraCalcResultC.h"
#include "app/storage/FSTraConfigC.h"
#include "app/storage/FSUgtOffsetC.h"
#include "app/storage/FSUgtTargetPointC.h"

namespace
{
using namespace formattertest;

class RoadTraverseFormattersTest : public FormatterFixture
{
};

// Runs both road formatters over the same code pairs, since they must agree on the texts in 593
// and 592. The records are passed by pointer and are not stored first.
TEST_F(RoadTraverseFormattersTest, RoadTextsFromTheirCodes)
{
    // Kinds 3 and 4 share one text. The out-of-range codes, kind 9 and side 7, must give an empty
    // text, which differs from the "---" of side 3.
    const struct
    {
        int kind;
        int side;
        const char* kindText;
        const char* sideText;
    } cases[] = {{4, 7, "CHECK SLOPE", ""}, {3, 3, "CHECK SLOPE", "---"}, {0, 0, "STAKE", "LEFT"},
                 {2, 1, "CHECK", "CENTER"}, {9, 2, "", "RIGHT"}};
    for (const auto& c : cases)
        for (bool gsi : {false, true})
        {
            FSR3dStakeCheckResultC check;
            check.setName("S1");
            check.setFirstMode(static_cast<std::uint8_t>(c.kind));
            check.setSecondMode(static_cast<std::uint8_t>(c.side));
            check.setValue(4, 120.0);
            EXPECT_EQ(formatR3dStakeCheckResult(&check, gsi), 0);
            expectEntries({text(593, c.kindText), text(592, c.sideText), text(11, "S1"), number(1518, 120.0, 4, 2)},
                          gsi, "stake check " + std::to_string(c.kind) + "/" + std::to_string(c.side));
            FSR3dSlopeResultC slope;
            slope.setFirstMode(static_cast<std::uint8_t>(c.kind));
            slope.setSecondMode(static_cast<std::uint8_t>(c.side));
            // The slope at index 6 is stored as a fraction and shown as a percentage, so 0.04
            // becomes 4.0 in 588. The value at index 8 is copied unchanged to 83.
            slope.setSlopeValue(6, 0.04);
            slope.setSlopeValue(8, 101.5);
            EXPECT_EQ(formatR3dSlopeResult(&slope, gsi), 0);
            expectEntries({text(593, c.kindText), text(592, c.sideText), number(588, 4.0, 4, 2),
                           number(83, 101.5, 4, 5)},
                          gsi, "slope " + std::to_string(c.kind));
        }
    // A new record holds kind 4 and side 3.
    FSR3dStakeCheckResultC fresh;
    EXPECT_EQ(formatR3dStakeCheckResult(&fresh, false), 0);
    expectEntries({text(593, "CHECK SLOPE"), text(592, "---")}, false, "new record");
}

// Covers three records that need no storing. Curve and spiral both write entry 1276 but with a
// different last argument in the expectation, so each has to be checked straight after its own
// call, before the other overwrites it.
TEST_F(RoadTraverseFormattersTest, RoadEntriesSlopeDirectionGradeAndThe1276Units)
{
    FSR3dEnterC road;
    road.setAlignmentName("AL");
    road.setProfileName("PR");
    road.setMode(4);
    // Another fraction shown as a percentage: 0.025 becomes 2.5 in 585.
    road.setValue(5, 0.025);
    FSR2dCurveEnterC curve;
    curve.setValue(0.5);
    curve.setText("C");
    FSR2dSpiralEnterC spiral;
    spiral.setValue1(80.0);
    spiral.setText("SP");
    for (bool gsi : {false, true})
    {
        EXPECT_EQ(formatR3dEnter(&road, gsi), 0);
        expectEntries({text(573, "AL"), text(574, "PR"), text(584, "---"), number(585, 2.5, 4, 2)}, gsi, "entry");
        EXPECT_EQ(formatR2dCurveEnter(&curve, gsi), 0);
        expectEntries({text(1523, "C"), number(1276, 0.5, 4, 1)}, gsi, "curve");
        EXPECT_EQ(formatR2dSpiralEnter(&spiral, gsi), 0);
        expectEntries({text(1733, "SP"), number(1276, 80.0, 4, 2)}, gsi, "spiral");
    }
    // The slope types: 0 and 1 on the right, 2 and 3 on the left.
    const char* const words[] = {"RIGHT DOWN", "RIGHT UP", "LEFT DOWN", "LEFT UP", "---", ""};
    // The code is the index into words, so the order of that array is part of the expectation.
    // Code 4 gives "---", and 5, the first code past the known ones, gives an empty text.
    for (int code = 0; code <= 5; ++code)
    {
        road.setMode(static_cast<std::int16_t>(code));
        EXPECT_EQ(formatR3dEnter(&road, false), 0);
        EXPECT_EQ(entry(584).text, words[code]) << code;
    }
}

// Fixes how the ratio text keeps within 17 characters. 12500 has room for four decimals; 1e12 with
// decimals would take 20 characters, so they are dropped. 1e14 has 15 digits and with "1/" fills
// the 17 exactly, while 1e15 would need 18 and becomes "---", as does an unset ratio.
TEST_F(RoadTraverseFormattersTest, RatioTexts)
{
    const struct
    {
        double ratio;
        const char* text;
    } cases[] = {{INVALID_DOUBLE, "---"},
                 {12500.0, "1/12500.0000"},
                 {1e12, "1/1000000000000"},
                 {1e14, "1/100000000000000"},
                 {1e15, "---"}};
    for (const auto& c : cases)
    {
        // The text is compared through the returned pointer and then measured in this buffer, so
        // makeRatioText must have filled the buffer itself.
        char text[64];
        EXPECT_STREQ(makeRatioText(c.ratio, text), c.text) << c.ratio;
        EXPECT_LE(std::string(text).size(), 17u);
    }
}

// Formats a result before and after adjustment parameters exist in the job. The order of the
// stored() calls decides which parameters apply, so the first half must finish before the
// parameters are stored.
TEST_F(RoadTraverseFormattersTest, TraverseResultWithTheParametersInForce)
{
    FSTraCalcResultC noRatio;
    noRatio.setText3("TRV");
    noRatio.setHeightPrecision(INVALID_DOUBLE);
    noRatio.setPlanPrecision(INVALID_DOUBLE);
    stored(noRatio, 89);
    RecordDispatchC dispatch;
    for (bool gsi : {false, true})
    {
        const FormattedRecordT out = dispatch.format(noRatio.getRecordRef(), gsi);
        EXPECT_EQ(out.result, 0);
        EXPECT_EQ(out.kind, 154);
        // With no parameters stored, the formatter still writes their three texts, using "---",
        // "NO DISTRIBUTION" and "YES". Unset precisions give "---" too.
        expectEntries({text(79, "TRV"), text(1503, "---"), text(1504, "---"), text(779, "---"),
                       text(780, "NO DISTRIBUTION"), text(2084, "YES")},
                      gsi, "without parameters");
    }
    // Each value differs from the case without parameters, so all three texts must change: method
    // 1 gives "TRANSIT", distribution 2 gives "BY DISTANCE" and scale 0 gives "NO".
    FSTraAdjParametersC parameters;
    parameters.setAdjustmentMethod(1);
    parameters.setHeightDistribution(2);
    parameters.setApplyScale(0);
    stored(parameters, 89);
    FSTraCalcResultC ratios;
    // The two precisions differ so that a swap would show: the height precision belongs in 1504
    // and the plan precision in 1503.
    ratios.setHeightPrecision(12500.0);
    ratios.setPlanPrecision(1e12);
    stored(ratios, 89);
    const FormattedRecordT out = dispatch.format(ratios.getRecordRef(), false);
    EXPECT_EQ(out.result, 0);
    expectEntries({text(1504, "1/12500.0000"), text(1503, "1/1000000000000"), text(779, "TRANSIT"),
                   text(780, "BY DISTANCE"), text(2084, "NO")},
                  false, "with parameters");
}

// The same code 2 means "BF" in a configuration and "BFBF" in a tolerance record, so the two can't
// share one table of texts. Both land in entry 204, and the configuration is therefore checked
// before the tolerance is dispatched.
TEST_F(RoadTraverseFormattersTest, OrderCodesOfTheTwoNumberings)
{
    FSTraConfigC config;
    config.setMeasurementOrder(2);
    config.setTraverseId("T1");
    stored(config, 89);
    FSTolTraverseC tolerance;
    tolerance.setOptionSetting(2);
    tolerance.setName("TOL");
    stored(tolerance, 89);
    RecordDispatchC dispatch;
    const FormattedRecordT out = dispatch.format(config.getRecordRef(), false);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.kind, 152);
    // The traverse id and the order were set above; the job name in 211 and the "NO" in 2083 are
    // expected although the test sets neither on the record.
    expectEntries({text(204, "BF"), text(211, JOB), text(79, "T1"), text(2083, "NO")}, false, "configuration");
    EXPECT_EQ(dispatch.format(tolerance.getRecordRef(), false).result, 0);
    expectEntries({text(204, "BFBF"), text(205, "TOL")}, false, "tolerance record");
}

// A target takes its station from the records before it. With none stored, the dispatcher must
// return 10 and report the record as not printed; once a station precedes the target, its id
// appears in 246.
TEST_F(RoadTraverseFormattersTest, UndergroundTargetNeedsItsStationAndOffsetKinds)
{
    // Must be stored ahead of the station below, or it would no longer be without one.
    FSUgtTargetPointC orphan;
    orphan.setPointId("U1");
    stored(orphan, 120);
    RecordDispatchC dispatch;
    const FormattedRecordT alone = dispatch.format(orphan.getRecordRef(), false);
    EXPECT_EQ(alone.result, 10);
    EXPECT_FALSE(alone.printed);
    FSStationC station;
    station.setPointId("ST");
    stored(station, 120);
    FSUgtTargetPointC target;
    target.setPointId("U2");
    target.setFourthValue(1.75);
    stored(target, 120);
    const FormattedRecordT out = dispatch.format(target.getRecordRef(), true);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.kind, 23);
    expectEntries({text(666, "U2"), text(246, "ST"), number(245, 1.75, 4, 5)}, true, "underground target");

    // Kinds 1 and 4 must give some text in 72, and kind 5 an empty one. An unknown kind is not an
    // error: the formatter returns 0 for it as well.
    for (int kind : {1, 4, 5})
    {
        FSUgtOffsetC offset;
        offset.setPointId("O");
        offset.setByteValue(static_cast<std::uint8_t>(kind));
        EXPECT_EQ(formatUgtOffset(&offset, false), 0);
        if (kind == 5)
            EXPECT_EQ(entry(72).text, "") << kind;
        else
            EXPECT_FALSE(entry(72).text.empty()) << kind;
    }
}
} // namespace
