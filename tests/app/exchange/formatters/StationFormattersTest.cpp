// The formatters of stations, orientations, height transfers and the
// corrections record, on records stored in a real job, in both modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatterFixture.h"
#include "app/exchange/formatters/RecordDispatchC.h"
#include "app/exchange/formatters/StationFormatters.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSFreeStationTargetPointC.h"
#include "app/storage/FSHeightTransferResidualC.h"
#include "app/storage/FSHeightTransferResultC.h"
#include "app/storage/FSOrientationResidualC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStationResidualC.h"
#include "app/storage/FSStationResultC.h"

namespace
{
using namespace formattertest;
// A row that expects INV checks that the formatter hands an invalid value on as invalid and does
// not turn it into zero or leave the entry out.
const double INV = INVALID_DOUBLE;

class StationFormattersTest : public FormatterFixture
{
};

// The point id is the one value here whose entry depends on the mode, so a single list of rows
// serves both calls and the id is checked apart from it. The entry of the other mode must keep its
// mark, which shows that the formatter does not fill both.
TEST_F(StationFormattersTest, StationIdGoesTo11InGsiModeAnd16Otherwise)
{
    FSStationC station;
    station.setPointId("ST1");
    station.setCode("PILLAR");
    station.setEasting(100.0);
    station.setNorthing(200.0);
    // An invalid height must reach 86 as invalid while the coordinates beside it are written as
    // usual.
    station.setHeight(INV);
    station.setInstrumentHeight(1.6);
    stored(station, 116);
    const std::vector<ExpectT> rows = {number(604, INV, 3, 3), number(84, 100.0, 4, 5), number(85, 200.0, 4, 5),
                                       number(86, INV, 4, 5),  number(88, 1.6, 4, 2),    text(620, "PILLAR"),
                                       number(121, 12, 3, 3)};
    // Marking comes before the call, because untouched() can recognise an entry that was left
    // alone by its mark.
    mark({11, 16});
    EXPECT_EQ(formatStation(&station, true), 0);
    expectEntries(rows, true, "station");
    EXPECT_EQ(entry(11).text, "ST1");
    EXPECT_TRUE(untouched(16));
    // Marked again since the first call has filled 11; without this the last check would meet the
    // value of the GSI run.
    mark({11, 16});
    EXPECT_EQ(formatStation(&station, false), 0);
    expectEntries(rows, false, "station");
    EXPECT_EQ(entry(16).text, "ST1");
    EXPECT_TRUE(untouched(11));
}

// The five formatters called here use the same ids in both modes, so one set of rows is run with
// gsi off and on.
TEST_F(StationFormattersTest, ResultAndResidualRowsInBothModes)
{
    FSFreeStationTargetPointC target;
    target.setPointId("T1");
    target.setCode("C1");
    target.setEasting(1.0);
    target.setNorthing(2.0);
    target.setHeight(3.0);
    stored(target);
    FSStationResultC result;
    result.setSigmaEasting(0.001);
    result.setSigmaNorthing(0.002);
    result.setSigmaHeight(0.003);
    result.setSigmaPosition(0.004);
    stored(result);
    FSStationResidualC residual;
    residual.setPointId("T1");
    // One degree in radians: 609 keeps the radians, and the split into degrees, minutes and
    // seconds gives 1, 0 and 0 in 624, 625 and 626.
    residual.setHzResidual(3.14159265358979323846 / 180.0);
    residual.setDistanceResidual(0.005);
    residual.setHeightResidual(-0.006);
    // Three different values make a mix-up visible, because the ids do not follow the setters: 610
    // takes the fourth, 612 the fifth (0.5) and 611 the sixth (0.6).
    residual.setFourthValue(INV);
    residual.setFifthValue(0.5);
    residual.setSixthValue(0.6);
    stored(residual);
    FSHeightTransferResultC transfer;
    transfer.setSigmaHeight(0.007);
    transfer.setHeightChange(-0.25);
    stored(transfer);
    FSHeightTransferResidualC transferResidual;
    transferResidual.setPointId("T2");
    transferResidual.setResidual(0.008);
    transferResidual.setSecondValue(INV);
    stored(transferResidual);
    for (bool gsi : {false, true})
    {
        EXPECT_EQ(formatFreeStationTarget(&target, gsi), 0);
        expectEntries({text(666, "T1"), number(667, 1.0, 4, 5), number(668, 2.0, 4, 5), number(669, 3.0, 4, 5),
                       text(670, "C1")},
                      gsi, "target");
        // 604 is expected invalid after the call, so it is marked first; a value left by an
        // earlier call could otherwise satisfy the row.
        mark({604});
        EXPECT_EQ(formatStationResult(&result, gsi), 0);
        // The height comes before the northing in the ids: 614 takes 0.003 and 615 takes 0.002.
        // The four sigmas differ so that a swap cannot pass.
        expectEntries({number(604, INV, 3, 3), number(613, 0.001, 4, 5), number(614, 0.003, 4, 5),
                       number(615, 0.002, 4, 5), number(617, 0.004, 4, 5)},
                      gsi, "station result");
        EXPECT_EQ(formatStationResidual(&residual, gsi), 0);
        expectEntries({text(628, "T1"), number(607, 0.005, 4, 2), number(608, -0.006, 4, 5),
                       number(609, 3.14159265358979323846 / 180.0, 4, 1), number(610, INV, 4, 5),
                       number(611, 0.6, 4, 5), number(612, 0.5, 4, 5), number(624, 1, 3, 3), number(625, 0, 3, 3),
                       seconds(626, 0)},
                      gsi, "station residual");
        // The station result has just written 604, so it needs a new mark before the next
        // formatter is judged by it.
        mark({604});
        EXPECT_EQ(formatHeightTransferResult(&transfer, gsi), 0);
        // 614 is shared with the station result. It held 0.003 a moment ago, so 0.007 can come
        // from this call alone.
        expectEntries({number(604, INV, 3, 3), number(614, 0.007, 4, 5), number(690, -0.25, 4, 5)}, gsi,
                      "height transfer result");
        EXPECT_EQ(formatHeightTransferResidual(&transferResidual, gsi), 0);
        // The residual shares 608 with the height residual of a station, and the invalid second
        // value goes to 611.
        expectEntries({text(628, "T2"), number(608, 0.008, 4, 5), number(611, INV, 4, 5)}, gsi,
                      "height transfer residual");
    }
}

TEST_F(StationFormattersTest, OrientationTargetInGsiModeWritesTheGsiWordsOnly)
{
    FSOrientationTargetPointC target;
    target.setPointId("BS1");
    target.setCode("NAIL");
    target.setEasting(5.0);
    target.setNorthing(6.0);
    target.setHeight(7.0);
    // The second height and the code have no GSI entry; they appear in 245 and 670 when gsi is
    // off.
    target.setSecondHeight(1.2);
    stored(target);
    mark({666, 667, 668, 669, 670, 245});
    EXPECT_EQ(formatOrientationTarget(&target, true), 0);
    expectEntries({text(11, "BS1"), number(81, 5.0, 4, 5), number(82, 6.0, 4, 5), number(83, 7.0, 4, 5)}, true,
                  "orientation target");
    // The ids are those the other mode fills, so this loop catches a formatter that writes both
    // sets. Streaming the id names the entry that failed.
    for (unsigned short id : {666, 667, 668, 669, 670, 245})
        EXPECT_TRUE(untouched(id)) << id;
    EXPECT_EQ(formatOrientationTarget(&target, false), 0);
    expectEntries({text(666, "BS1"), number(667, 5.0, 4, 5), number(668, 6.0, 4, 5), number(669, 7.0, 4, 5),
                   text(670, "NAIL"), number(245, 1.2, 4, 5)},
                  false, "orientation target");
}

TEST_F(StationFormattersTest, OrientationResultNeedsItsStation)
{
    // This record is stored while the test has not yet stored a station, and the dispatcher
    // answers 10 and prints nothing. Storing the station first would take away the case being
    // tested.
    FSOrientationResultC orphan;
    orphan.setTargetCount(1);
    stored(orphan);
    RecordDispatchC dispatch;
    const FormattedRecordT alone = dispatch.format(orphan.getRecordRef(), false);
    EXPECT_EQ(alone.result, 10);
    EXPECT_FALSE(alone.printed);

    // From here the job has a station. Its id ST9 is expected in 11, although the orientation
    // result itself carries BS1.
    FSStationC station;
    station.setPointId("ST9");
    stored(station);
    FSOrientationResultC result;
    result.setPointId("BS1");
    result.setTargetCount(1);
    result.setAzimuth(3.14159265358979323846 / 2.0);
    result.setResultValue(3.14159265358979323846);
    result.setSecondResultValue(INV);
    result.setOrientationFlag(false);
    stored(result);
    for (bool gsi : {false, true})
    {
        const FormattedRecordT out = dispatch.format(result.getRecordRef(), gsi);
        EXPECT_EQ(out.result, 0);
        EXPECT_TRUE(out.printed);
        EXPECT_EQ(out.kind, 19);
        EXPECT_STREQ(out.mark, "#OriResults&#");
        // Angles appear twice, in radians and split: pi / 2 in 658 with 90 degrees in 662, and pi
        // in 25 or 901, depending on the mode, with 180 degrees in 917. An invalid angle must stay
        // invalid in its parts as well, as 616 and 621 to 623 show.
        expectEntries({number(604, 1, 3, 3), number(616, INV, 4, 1), number(621, INV, 3, 3),
                       number(622, INV, 3, 3), seconds(623, INV), text(619, "II"), text(630, "BS1"),
                       number(658, 3.14159265358979323846 / 2.0, 4, 1), number(662, 90, 3, 3),
                       number(gsi ? 25 : 901, 3.14159265358979323846, 4, 1), number(917, 180, 3, 3),
                       text(11, "ST9")},
                      gsi, "orientation result");
    }
    FSOrientationResidualC residual;
    residual.setPointId("BS1");
    // Minus 30 seconds of arc: pi / 180 / 3600 is one second in radians.
    residual.setAngleResidual(-3.14159265358979323846 / 180.0 / 3600.0 * 30.0);
    residual.setDistanceResidual(0.01);
    residual.setHeightResidual(INV);
    stored(residual);
    EXPECT_EQ(formatOrientationResidual(&residual, false), 0);
    // The seconds come out as plain 30, so the sign has to be carried by 624, which is left out of
    // these rows and checked below. That check needs a value strictly under zero; a negative zero
    // compares equal to 0.0 and would fail it.
    expectEntries({text(628, "BS1"), number(607, 0.01, 4, 2), number(608, INV, 4, 5), number(625, 0, 3, 3),
                   seconds(626, 30)},
                  false, "orientation residual");
    // Under one degree, the degrees keep the sign.
    EXPECT_LT(entry(624).value, 0.0);
}

TEST_F(StationFormattersTest, CorrectionsRecord)
{
    FSCorrectionsC c;
    c.setIndividualPpm(2.5);
    c.setAtmosphericPpm(-7.0);
    c.setProjectionPpm(1.25);
    c.setHeightReductionPpm(-3.0);
    c.setPressure(1013.25);
    c.setDryTemperature(12.0);
    c.setRelativeHumidity(60.0);
    c.setScaleFactorCentralMeridian(0.9996);
    c.setOffsetCentralMeridian(500000.0);
    c.setPressureHeight(120.0);
    c.setReductionHeight(400.0);
    c.setRefractionCoefficient(0.13);
    stored(c);
    for (bool gsi : {false, true})
    {
        EXPECT_EQ(formatCorrections(&c, gsi), 0);
        // Two rows are sums: 59 is the individual plus the atmospheric ppm, 2.5 - 7.0 = -4.5, and
        // 629 is projection plus height reduction, 1.25 - 3.0 = -1.75. Their parts are also
        // expected singly in 1365, 522, 524 and 523.
        expectEntries({number(59, -4.5, 4, 4), number(1365, 2.5, 4, 4), number(629, -1.75, 4, 4),
                       number(524, 1.25, 4, 4), number(523, -3.0, 4, 4), number(522, -7.0, 4, 4),
                       number(531, 1013.25, 4, 7), number(532, 12.0, 4, 6), number(654, 60.0, 3, 3),
                       number(536, 0.9996, 4, 4), number(535, 500000.0, 4, 5), number(627, 120.0, 4, 5),
                       number(534, 400.0, 4, 2), number(538, 0.13, 4, 4), text(920, "OFF")},
                      gsi, "corrections");
    }
}
} // namespace
