/*
 * Builds a table that pairs stored survey records with the lines their viewers are expected to
 * show. A caller takes the rows from viewerRows(), runs a row's prepare step if it has one, stores
 * the record, and passes the returned reference with the same full flag to the expectation. The
 * steps must run in that order on one job, because some viewers show data from records stored
 * earlier. Small helpers turn the flag into either a value or its unset form, so storing and
 * expecting follow the same rule. The rows share no state except the job they write to.
 */
#pragma once
// The records of the viewers of points, program results, corrections,
// traverse, mining and road records, one row per record class: what a record
// refers to (a design point, a station, a measurement), the record with
// distinct values in every field or with its values unset, and what each
// line of its viewer then shows. The viewer tests walk them in process; the
// headless run's job writer stores the full ones on an instrument root.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/services/UnitTexts.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSAreaResultC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSFreeStationTargetPointC.h"
#include "app/storage/FSGradeResultC.h"
#include "app/storage/FSHeightTransferTargetPointC.h"
#include "app/storage/FSHipTargetC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSProjectionGivenPointC.h"
#include "app/storage/FSProjectionProPointC.h"
#include "app/storage/FSR2dCenterPointC.h"
#include "app/storage/FSR2dCenterPointResultC.h"
#include "app/storage/FSR2dChainEnterC.h"
#include "app/storage/FSR2dCurveEnterC.h"
#include "app/storage/FSR2dMerEnterC.h"
#include "app/storage/FSR2dSpiralEnterC.h"
#include "app/storage/FSR2dStakeEnterC.h"
#include "app/storage/FSR2dStakeResultC.h"
#include "app/storage/FSR3dCenterPointC.h"
#include "app/storage/FSR3dCenterPointResultC.h"
#include "app/storage/FSR3dEnterC.h"
#include "app/storage/FSR3dSlopeResultC.h"
#include "app/storage/FSR3dStakeCheckResultC.h"
#include "app/storage/FSRefArcCenterPointC.h"
#include "app/storage/FSRefArcCenterPointResultC.h"
#include "app/storage/FSRefArcGivenPointC.h"
#include "app/storage/FSRefLineGivenPointC.h"
#include "app/storage/FSRemoteHeightResultC.h"
#include "app/storage/FSStakeoutGivenPointC.h"
#include "app/storage/FSStakeoutResultC.h"
#include "app/storage/FSTieDistanceResultC.h"
#include "app/storage/FSTolTraverseC.h"
#include "app/storage/FSTraAdjParametersC.h"
#include "app/storage/FSTraCalcResultC.h"
#include "app/storage/FSTraCheckPointResultC.h"
#include "app/storage/FSTraConfigC.h"
#include "app/storage/FSTraToleranceC.h"
#include "app/storage/FSUgtOffsetC.h"
#include "app/storage/FSUgtResidualC.h"
#include "app/storage/FSUgtResultC.h"
#include "app/storage/FSUgtTargetPointC.h"
#include "platform/CoreTypes.h"

namespace viewerrows
{
// The buffer starts zeroed and its size is passed on, so an empty text gives an empty string.
// Expected texts here are short; a longer one has to fit into 64 bytes with its terminator.
inline std::string narrow(const FixStringT& text)
{
    char buffer[64] = {};
    text.toNarrow(buffer, sizeof buffer);
    return buffer;
}

// The unset mark for doubles, used both as the value stored and as the value expected in a line,
// so an unset field must come back from the job as the same mark.
constexpr double NONE = INVALID_DOUBLE;

// A value of the full record, or unset in the record whose values are unset.
inline double v(bool full, double value)
{
    return full ? value : NONE;
}
// Texts have no separate unset mark: the empty string stands for it in the record and in the
// expected line alike.
inline const char* t(bool full, const char* text)
{
    return full ? text : "";
}
// Expected lines name a language text by its number and not by its wording, so id(7881) is
// "#7881". Whoever collects the lines of a viewer has to write its language texts in the same form
// for the comparison to work.
inline std::string id(int textId)
{
    return "#" + std::to_string(textId);
}
// Runs one of the application's own formatters, chosen at compile time, and returns what it wrote.
// Expectations built this way follow the formatter's output instead of repeating it as a literal,
// but they cannot notice a mistake inside the formatter itself.
template <void (*FormatT)(double, FixStringT&)>
std::string formatted(double value)
{
    FixStringT text;
    FormatT(value, text);
    return narrow(text);
}

// Every text and double a viewer binds, in the order of its lines.
struct LinesT
{
    // The title comes first in every row of this table, then the other text lines. Numbers that a
    // viewer shows as ready-made text belong here too, as in the corrections row.
    std::vector<std::string> texts;
    // Lines bound to a double, compared as numbers. Counts and short values shown this way are
    // widened to double, so a station count of 9 is expected as 9.0.
    std::vector<double> values;
};

// The record stored in the job; an empty reference when it was not.
template <class RecordT>
FSRecordRefT keep(RecordT& record, const char* job)
{
    // The job name has to be set before store(), and the reference is read only after store() has
    // succeeded. The record is taken by non-const reference because both calls work on it.
    record.setJobName(job);
    return record.store() ? record.getRecordRef() : FSRecordRefT::empty();
}

// Fixed coordinates are enough here, since the rows only need a station to exist, either for its
// name or as the origin of a measurement. The row functions ignore the returned reference and rely
// on the order of storing.
inline FSRecordRefT stationRecord(const char* pointId, const char* job)
{
    FSStationC record;
    record.setPointId(pointId);
    record.setEasting(1000.0);
    record.setNorthing(2000.0);
    record.setHeight(100.0);
    record.setInstrumentHeight(1.5);
    return keep(record, job);
}
// Only angles and a slope distance are set, no coordinates. A test that wants coordinates from
// this record must store a station in the same job first, as the remote height row does.
inline FSRecordRefT measurementRecord(const char* pointId, const char* job)
{
    FSMeasurementC record;
    record.setPointId(pointId);
    record.setHz(1.0);
    record.setV(1.5);
    record.setSlopeDistance(10.0);
    return keep(record, job);
}

// Stores a complete point of any of the point classes, used here as the design point that a result
// refers to. The easting argument goes into X for classes that have X and Y, and the other
// coordinates are fixed.
template <class PointT>
FSRecordRefT point(const char* job, const char* pointId, double easting = 100.25)
{
    PointT record;
    record.setPointId(pointId);
    // Inside a template the branch not taken is not instantiated, so a class needs only one of the
    // two setter pairs. A class that has setX must also have setY.
    if constexpr (requires { record.setX(1.0); })
    {
        record.setX(easting);
        record.setY(200.5);
    }
    else
    {
        record.setEasting(easting);
        record.setNorthing(200.5);
    }
    record.setHeight(30.75);
    return keep(record, job);
}

// One row per record class of the viewers: what it refers to, the record
// with distinct values or with its values unset, and what the lines show.
struct RowT
{
    // Tells the rows apart. Neither the dialog number nor the title can do that: all rows made by
    // pointRow share dialog 7220, and two of them also share title 7906.
    const char* name;
    std::int16_t dialogId;
    // Stores what the record refers to and must run before store. It is empty for rows that need
    // nothing, and calling an empty std::function throws, so test it first.
    std::function<void(const char* job)> prepare;
    // Writes one record and returns its reference, which is the empty one when storing failed.
    // With full false, doubles become NONE and texts become empty, while integers get 0 or a code
    // for which an empty or a different line is expected.
    std::function<FSRecordRefT(bool full, const char* job)> store;
    // Must get the same full flag that store was given, and the reference store returned. Most
    // rows ignore the reference; the remote height row uses it to find the measurement stored
    // before the result.
    std::function<LinesT(bool full, const FSRecordRefT& ref)> expect;
};

// Makes the row for a record that is a single point. withCode says whether the viewer is expected
// to show the code, independently of whether the record class has one. A full orientation target,
// for example, expects the texts #7882, P1, OAK, AUX7 and the values 10.5, 20.5, 3.25, 1.875.
template <class PointT>
RowT pointRow(const char* name, int title, bool withCode)
{
    return {name, 7220, nullptr,
            [](bool full, const char* job) {
                PointT record;
                record.setPointId(t(full, "P1"));
                if constexpr (requires { record.setX(1.0); })
                {
                    record.setX(v(full, 10.5));
                    record.setY(v(full, 20.5));
                }
                else
                {
                    record.setEasting(v(full, 10.5));
                    record.setNorthing(v(full, 20.5));
                }
                record.setHeight(v(full, 3.25));
                // The code is stored wherever the class can hold one, even if withCode is false.
                // In that case the code line is still expected to be empty, also for the full
                // record.
                if constexpr (requires { record.setCode(""); })
                    record.setCode(t(full, "OAK"));
                // Only the orientation target has a remark and a second height here. The test is
                // on the type itself, so another class with the same setters would not be filled
                // without a change to this line.
                if constexpr (std::is_same_v<PointT, FSOrientationTargetPointC>)
                {
                    record.setRemark(t(full, "AUX7"));
                    record.setSecondHeight(v(full, 1.875));
                }
                return keep(record, job);
            },
            [title, withCode](bool full, const FSRecordRefT&) {
                // Must agree with the type test in the store step. For the other point classes the
                // viewer still has these two lines, and they are expected as an empty text and
                // NONE in both variants.
                const bool aux = std::is_same_v<PointT, FSOrientationTargetPointC>;
                return LinesT{{id(title), t(full, "P1"), withCode ? t(full, "OAK") : "", aux ? t(full, "AUX7") : ""},
                              {v(full, 10.5), v(full, 20.5), v(full, 3.25), aux ? v(full, 1.875) : NONE}};
            }};
}

// Makes the row for a stake-out style result with its design point. The prepare step stores D1 as
// a DesignT record; the result is told nothing about D1, so the viewer can find it only through
// the order in which the two were stored. Storing another design point in between would change the
// second line.
template <class ResultT, class DesignT>
RowT stakeRow(const char* name, int title)
{
    return {name, 7390, [](const char* job) { point<DesignT>(job, "D1"); },
            [](bool full, const char* job) {
                ResultT record;
                // The result classes name their differences in three ways: delta easting and
                // northing, delta X and Y, or plain easting and northing. The delta forms are
                // tried first, so a class that has both a delta setter and a plain one gets the
                // delta filled.
                if constexpr (requires { record.setDeltaEasting(1.0); })
                {
                    record.setDeltaEasting(v(full, 0.012));
                    record.setDeltaNorthing(v(full, -0.021));
                }
                else if constexpr (requires { record.setDeltaX(1.0); })
                {
                    record.setDeltaX(v(full, 0.012));
                    record.setDeltaY(v(full, -0.021));
                }
                else
                {
                    record.setEasting(v(full, 0.012));
                    record.setNorthing(v(full, -0.021));
                }
                // Height is chosen separately from the plane differences, because a class may name
                // the two in different ways.
                if constexpr (requires { record.setDeltaHeight(1.0); })
                    record.setDeltaHeight(v(full, 0.003));
                else
                    record.setHeight(v(full, 0.003));
                return keep(record, job);
            },
            [title](bool full, const FSRecordRefT&) {
                // The design point is a link, not a value of the result.
                return LinesT{{id(title), "D1"}, {v(full, 0.012), v(full, -0.021), v(full, 0.003)}};
            }};
}

// Builds a fresh vector on each call, so a caller may change or filter its copy freely. To add a
// record class, append a row whose store and expect steps use the same literals; distinct numbers
// within a row are what reveal two swapped lines.
inline std::vector<RowT> viewerRows()
{
    std::vector<RowT> out = {
        pointRow<FSFreeStationTargetPointC>("free-station target", 7881, true),
        pointRow<FSOrientationTargetPointC>("orientation target", 7882, true),
        pointRow<FSStakeoutGivenPointC>("stake-out design point", 7886, false),
        pointRow<FSRefLineGivenPointC>("reference-line given point", 7906, false),
        pointRow<FSRefArcGivenPointC>("reference-arc given point", 7913, false),
        pointRow<FSRefArcCenterPointC>("reference-arc centre", 7920, false),
        pointRow<FSHeightTransferTargetPointC>("height-transfer target", 7903, true),
        pointRow<FSHipTargetC>("hidden-point target", 7910, true),
        pointRow<FSR3dCenterPointC>("road 3D centre", 7924, false),
        pointRow<FSR2dCenterPointC>("road 2D centre", 7922, false),
        pointRow<FSProjectionGivenPointC>("projection given point", 7906, false),
        pointRow<FSProjectionProPointC>("projected point", 7999, false),
        stakeRow<FSStakeoutResultC, FSStakeoutGivenPointC>("stake-out result", 7885),
        stakeRow<FSRefArcCenterPointResultC, FSRefArcCenterPointC>("reference-arc centre result", 7921),
        stakeRow<FSR3dCenterPointResultC, FSR3dCenterPointC>("road 3D centre result", 7925),
        stakeRow<FSR2dCenterPointResultC, FSR2dCenterPointC>("road 2D centre result", 7923),
    };
    // The second number is not stored: 9 is the projection ppm 12 plus the height reduction ppm
    // -3. The two parts follow it in the order -3, 12, which is the reverse of the order in which
    // they are set.
    out.push_back({"corrections", 7250, nullptr,
                   [](bool full, const char* job) {
                       FSCorrectionsC record;
                       record.setAtmosphericPpm(v(full, 15.0));
                       record.setProjectionPpm(v(full, 12.0));
                       record.setHeightReductionPpm(v(full, -3.0));
                       record.setIndividualPpm(v(full, 4.0));
                       record.setPressure(v(full, 1013.25));
                       record.setPressureHeight(v(full, 120.0));
                       record.setDryTemperature(v(full, 20.5));
                       record.setRelativeHumidity(v(full, 60.0));
                       record.setRefractionCoefficient(v(full, 0.13));
                       record.setReductionHeight(v(full, 250.0));
                       record.setOffsetCentralMeridian(v(full, 500000.0));
                       record.setScaleFactorCentralMeridian(v(full, 0.9996));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       // Every line is empty when nothing is set, including the sum, and there are
                       // as many lines as for the full record. The value list stays empty in both
                       // variants because this viewer shows its numbers as text.
                       if (!full)
                           return LinesT{{id(7887), "", "", "", "", "", "", "", "", "", "", "", "", ""}, {}};
                       FixStringT pressure;
                       // Pressure and temperature go through the application's formatters, so the
                       // expected text is whatever these produce for the same input. The ppm
                       // values, humidity and coefficient are compared with literals instead.
                       formatPressureText(1013.25, pressure);
                       FixStringT temperature;
                       formatTemperatureText(20.5, temperature, true);
                       // The literals are exact, so the unit after 60 and the two leading blanks
                       // before 0.9996 are part of the expected text.
                       return LinesT{{id(7887), "15", "9", "-3", "12", "4", narrow(pressure),
                                      formatted<formatWholeFeetText>(120.0), narrow(temperature), "60 %",
                                      "0.13", formatted<formatWholeFeetText>(250.0),
                                      formatted<formatWholeFeetText>(500000.0), "  0.9996"},
                                     {}};
                   }});
    // The two volumes are computed for display and not stored: area times volume height gives 150
    // * 2 = 300, and the area with heights gives 160 * 2 = 320. Without an area and a height both
    // volume lines are empty.
    out.push_back({"area", 7410, nullptr,
                   [](bool full, const char* job) {
                       FSAreaResultC record;
                       // A count has no unset form, so the record without values stores 0 and the
                       // viewer is expected to show "0", not an empty line.
                       record.setPointCount(full ? 3 : 0);
                       record.setArea(v(full, 150.0));
                       record.setPerimeter(v(full, 50.0));
                       record.setVolumeHeight(v(full, 2.0));
                       record.setAreaWithHeights(v(full, 160.0));
                       record.setPerimeterWithHeights(v(full, 52.0));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       FixStringT main;
                       FixStringT large;
                       FixStringT tsubo;
                       // One call yields three texts for the same area, and the viewer shows all
                       // three. The unset area is passed through the formatter as well, so the
                       // expected lines are what it writes for NONE.
                       formatAreaText(v(full, 150.0), main, large, tsubo);
                       FixStringT second[3];
                       // The area with heights is formatted in the same way, but only the first of
                       // its three texts has a line in the viewer.
                       formatAreaText(v(full, 160.0), second[0], second[1], second[2]);
                       return LinesT{{id(7892), full ? "3" : "0", narrow(main), narrow(large),
                                      narrow(tsubo), full ? formatted<formatVolumeText>(300.0) : "",
                                      narrow(second[0]), full ? formatted<formatVolumeText>(320.0) : ""},
                                     {v(full, 50.0), v(full, 52.0)}};
                   }});
    // The last three values come from the measurement, not from the result. The expectation finds
    // it by position, so prepare must run directly before store, with no other record stored
    // between the measurement and the result.
    out.push_back({"remote height", 7440,
                   [](const char* job) {
                       // A station first, so that the measurement has coordinates.
                       stationRecord("ST17", job);
                       measurementRecord("RH1", job);
                   },
                   [](bool full, const char* job) {
                       FSRemoteHeightResultC record;
                       record.setBasePointId(t(full, "BASE"));
                       record.setPointId(t(full, "RH1"));
                       record.setRemoteHeight(v(full, 12.5));
                       record.setDeltaEasting(v(full, 0.25));
                       record.setDeltaNorthing(v(full, -0.5));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT& ref) {
                       // The record without values names no point. Although the measurement was
                       // stored all the same, its coordinates are expected to be unset along with
                       // the three values of the result.
                       if (!full)
                           return LinesT{{id(7893), "", ""}, {NONE, NONE, NONE, NONE, NONE, NONE}};
                       // The measurement stored just before the result.
                       FSMeasurementC measured;
                       // Goes back one row from the result: if the result is row 3, row 2 is
                       // loaded. The coordinates are read from the loaded record because they
                       // follow from the station, the angles and the distance, and are not written
                       // down here.
                       measured.load(FSRecordRefT::make(ref.jobId(), ref.rowId() - 1, 10));
                       return LinesT{{id(7893), "BASE", "RH1"},
                                     {12.5, 0.25, -0.5, measured.getEasting(), measured.getNorthing(),
                                      measured.getHeight()}};
                   }});
    // The fifth value is derived by the viewer: the height difference divided by the horizontal
    // distance, 1.0 / 20.0 = 0.05. It is unset when its two inputs are.
    out.push_back({"tie distance", 7465, nullptr,
                   [](bool full, const char* job) {
                       FSTieDistanceResultC record;
                       record.setFromPointId(t(full, "A"));
                       record.setToPointId(t(full, "B"));
                       record.setSlopeDistance(v(full, 20.025));
                       record.setHorizontalDistance(v(full, 20.0));
                       record.setHeightDifference(v(full, 1.0));
                       record.setAzimuth(v(full, 1.25));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7894), t(full, "A"), t(full, "B")},
                                     {v(full, 20.025), v(full, 20.0), v(full, 1.0), v(full, 1.25), v(full, 0.05)}};
                   }});
    // Two settings appear as language texts. Measurement order 2 gives text 17005, and 7 gives an
    // empty line; the switch gives 17001 for 1 and 17002 for 0. The number of sets comes before
    // the angle in the values and is 0.0, not NONE, in the record without values.
    out.push_back({"traverse configuration", 14960, nullptr,
                   [](bool full, const char* job) {
                       FSTraConfigC record;
                       record.setTraverseId(t(full, "TR1"));
                       record.setDescription(t(full, "NORTH"));
                       record.setObserver(t(full, "ANNA"));
                       record.setAngle(v(full, 0.5));
                       record.setNumberOfSets(full ? 4 : 0);
                       record.setMeasurementOrder(full ? 2 : 7);
                       record.setSwitch(full ? 1 : 0);
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7966), t(full, "TR1"), t(full, "NORTH"), t(full, "ANNA"),
                                      full ? id(17005) : "", id(full ? 17001 : 17002)},
                                     {full ? 4.0 : 0.0, v(full, 0.5)}};
                   }});
    // The switch is 1 in both variants, so text 17001 is expected even when the five tolerances
    // are unset.
    out.push_back({"traverse tolerance", 14941, nullptr,
                   [](bool full, const char* job) {
                       FSTraToleranceC record;
                       record.setSwitch(1);
                       record.setValue1(v(full, 0.001));
                       record.setValue2(v(full, 0.02));
                       record.setValue3(v(full, 0.03));
                       record.setValue4(v(full, 0.04));
                       record.setValue5(v(full, 0.05));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7965), id(17001)},
                                     {v(full, 0.001), v(full, 0.02), v(full, 0.03), v(full, 0.04), v(full, 0.05)}};
                   }});
    // The texts are shown in another order than they are stored: the second, the third, then the
    // first. The four values keep their stored order.
    out.push_back({"traverse check point", 14980, nullptr,
                   [](bool full, const char* job) {
                       FSTraCheckPointResultC record;
                       record.setText1(t(full, "C1"));
                       record.setText2(t(full, "CHK"));
                       record.setText3(t(full, "C3"));
                       record.setValue1(v(full, -0.0004));
                       record.setValue2(v(full, 0.011));
                       record.setValue3(v(full, 0.012));
                       record.setValue4(v(full, 0.013));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7971), t(full, "CHK"), t(full, "C3"), t(full, "C1")},
                                     {v(full, -0.0004), v(full, 0.011), v(full, 0.012), v(full, 0.013)}};
                   }});
    // The third text is shown first, before the first and second. Both precisions become ratio
    // texts with four decimals, the height one ahead of the plan one, so 12345.678901 is expected
    // as 1/12345.6789. They are therefore missing from the values.
    out.push_back({"traverse result", 15000, nullptr,
                   [](bool full, const char* job) {
                       FSTraCalcResultC record;
                       record.setText1(t(full, "S1"));
                       record.setText2(t(full, "S9"));
                       record.setText3(t(full, "LOOP"));
                       record.setStationCount(full ? 9 : 0);
                       record.setLength(v(full, 812.5));
                       record.setHeightPrecision(v(full, 2500.0));
                       record.setPlanPrecision(v(full, 12345.678901));
                       record.setLinearMisclosure(v(full, 0.031));
                       record.setAngularMisclosure(v(full, 0.0002));
                       record.setEastingCorrection(v(full, 0.006));
                       record.setNorthingCorrection(v(full, 0.007));
                       record.setHeightCorrection(v(full, 0.008));
                       record.setRatio(v(full, 42.5));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       // Among the values the ratio 42.5 stands between the two misclosures and
                       // the three corrections, although it is stored last. The linear misclosure
                       // comes before the angular one.
                       return LinesT{{id(7972), t(full, "LOOP"), t(full, "S1"), t(full, "S9"),
                                      t(full, "1/2500.0000"), t(full, "1/12345.6789")},
                                     {full ? 9.0 : 0.0, v(full, 812.5), v(full, 0.031), v(full, 0.0002),
                                      v(full, 42.5), v(full, 0.006), v(full, 0.007), v(full, 0.008)}};
                   }});
    // No field here has an unset form, so the second variant uses other codes: method 2 and height
    // distribution 3 are expected to leave their lines empty, while method 1 gives text 17026 and
    // distribution 2 gives 17030. The start azimuth setting is 1 in both variants and has no line
    // in the expectation.
    out.push_back({"traverse adjustment", 15030, nullptr,
                   [](bool full, const char* job) {
                       FSTraAdjParametersC record;
                       record.setAdjustmentMethod(full ? 1 : 2);
                       record.setHeightDistribution(full ? 2 : 3);
                       record.setApplyScale(full ? 1 : 0);
                       record.setUseStartAzimuth(1);
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7973), full ? id(17026) : "", full ? id(17030) : "", id(full ? 17001 : 17002)},
                                     {}};
                   }});
    // The count is shown as text, so it is expected as "7" or "0" in the text list and not among
    // the values. Option 3 gives text 19382, and option 0 gives an empty line.
    out.push_back({"mining tolerance", 10820, nullptr,
                   [](bool full, const char* job) {
                       FSTolTraverseC record;
                       record.setFirstTolerance(v(full, 0.0003));
                       record.setSecondTolerance(v(full, 0.05));
                       record.setThirdTolerance(v(full, 0.06));
                       record.setCountSetting(full ? 7 : 0);
                       record.setOptionSetting(full ? 3 : 0);
                       record.setName(t(full, "FINE"));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7927), full ? "7" : "0", full ? id(19382) : "", t(full, "FINE")},
                                     {v(full, 0.0003), v(full, 0.05), v(full, 0.06)}};
                   }});
    // The station is stored first, and the target is never told its name. ST53 is therefore
    // expected in both variants, even when the target's own fields are all unset.
    out.push_back({"mining target", 10800, [](const char* job) { stationRecord("ST53", job); },
                   [](bool full, const char* job) {
                       FSUgtTargetPointC record;
                       record.setPointId(t(full, "U1"));
                       record.setCode(t(full, "WALL"));
                       record.setEasting(v(full, 501.5));
                       record.setNorthing(v(full, 602.5));
                       record.setHeight(v(full, -40.25));
                       record.setFourthValue(v(full, 1.125));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7926), t(full, "U1"), t(full, "WALL"), "ST53"},
                                     {v(full, 501.5), v(full, 602.5), v(full, -40.25), v(full, 1.125)}};
                   }});
    // The short value is shown as a number after the seven doubles, so 5 is expected as 5.0. In
    // the variant without values it is 0.0, while the doubles beside it are NONE.
    out.push_back({"mining residual", 10840, nullptr,
                   [](bool full, const char* job) {
                       FSUgtResidualC record;
                       record.setFirstText(t(full, "R1"));
                       record.setSecondText(t(full, "R2"));
                       record.setValue1(v(full, 0.0001));
                       record.setValue2(v(full, 0.0002));
                       record.setValue3(v(full, 0.0003));
                       record.setValue4(v(full, 0.004));
                       record.setValue5(v(full, 0.005));
                       record.setValue6(v(full, 0.006));
                       record.setValue7(v(full, 0.007));
                       record.setShortValue(full ? 5 : 0);
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7928), t(full, "R1"), t(full, "R2")},
                                     {v(full, 0.0001), v(full, 0.0002), v(full, 0.0003), v(full, 0.004), v(full, 0.005),
                                      v(full, 0.006), v(full, 0.007), full ? 5.0 : 0.0}};
                   }});
    out.push_back({"mining result", 10860, nullptr,
                   [](bool full, const char* job) {
                       FSUgtResultC record;
                       record.setFirstText(t(full, "M1"));
                       record.setSecondText(t(full, "M2"));
                       record.setValue1(v(full, 0.7));
                       record.setValue2(v(full, 1.1));
                       record.setValue3(v(full, 1.2));
                       record.setValue4(v(full, 1.3));
                       record.setValue5(v(full, 1.4));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7929), t(full, "M1"), t(full, "M2")},
                                     {v(full, 0.7), v(full, 1.1), v(full, 1.2), v(full, 1.3), v(full, 1.4)}};
                   }});
    // The short value sits between the second and third doubles in the viewer, as it does in the
    // order of storing. It is expected as -999.0, so the sign has to survive the widening to
    // double.
    out.push_back({"grade result", 10880, nullptr,
                   [](bool full, const char* job) {
                       FSGradeResultC record;
                       record.setText(t(full, "G1"));
                       record.setValue1(v(full, 2.1));
                       record.setValue2(v(full, 2.2));
                       record.setShortValue(full ? -999 : 0);
                       record.setValue3(v(full, 2.3));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7930), t(full, "G1")},
                                     {v(full, 2.1), v(full, 2.2), full ? -999.0 : 0.0, v(full, 2.3)}};
                   }});
    // The byte value selects a language text: 4 gives text 19683, and 5 gives an empty line. Of
    // the eight doubles, 3.0, 4.0 and 5.0 are the three that change places, and they appear as
    // 5.0, 3.0, 4.0.
    out.push_back({"mining offset", 10920, nullptr,
                   [](bool full, const char* job) {
                       FSUgtOffsetC record;
                       record.setPointId(t(full, "O1"));
                       record.setValue1(v(full, 0.1));
                       record.setValue2(v(full, 0.2));
                       record.setValue3(v(full, 3.0));
                       record.setValue4(v(full, 4.0));
                       record.setValue5(v(full, 5.0));
                       record.setValue6(v(full, 6.0));
                       record.setValue7(v(full, 7.0));
                       record.setValue8(v(full, 8.0));
                       record.setByteValue(full ? 4 : 5);
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       // Shown C, A, B of the stored A, B, C.
                       return LinesT{{id(7931), t(full, "O1"), full ? id(19683) : ""},
                                     {v(full, 0.1), v(full, 0.2), v(full, 5.0), v(full, 3.0), v(full, 4.0),
                                      v(full, 6.0), v(full, 7.0), v(full, 8.0)}};
                   }});
    out.push_back({"road 2D chainage", 14600, nullptr,
                   [](bool full, const char* job) {
                       FSR2dChainEnterC record;
                       record.setChainage(v(full, 1200.5));
                       record.setText1(t(full, "MAIN"));
                       record.setText2(t(full, "KM1"));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7911), t(full, "MAIN"), t(full, "KM1")}, {v(full, 1200.5)}};
                   }});
    // The chainage is the second value, between the first and second numbered ones. Its size,
    // 1250.25 against values below 5, makes a misplaced line easy to spot.
    out.push_back({"road 2D measured chainage", 14620, nullptr,
                   [](bool full, const char* job) {
                       FSR2dMerEnterC record;
                       record.setPointId(t(full, "CH1"));
                       record.setValue1(v(full, 1.5));
                       record.setChainage(v(full, 1250.25));
                       record.setValue2(v(full, 2.5));
                       record.setValue3(v(full, 3.5));
                       record.setValue4(v(full, 4.5));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7912), t(full, "CH1")},
                                     {v(full, 1.5), v(full, 1250.25), v(full, 2.5), v(full, 3.5), v(full, 4.5)}};
                   }});
    // This record has no text of its own, so the title is the only text expected, in both
    // variants.
    out.push_back({"road 2D stake-out entry", 14640, nullptr,
                   [](bool full, const char* job) {
                       FSR2dStakeEnterC record;
                       record.setChainage(v(full, 1300.0));
                       record.setStakeValue2(v(full, 2.25));
                       record.setStakeValue3(v(full, 3.25));
                       record.setStakeValue4(v(full, 4.25));
                       record.setStakeValue5(v(full, 5.25));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7911)},
                                     {v(full, 1300.0), v(full, 2.25), v(full, 3.25), v(full, 4.25), v(full, 5.25)}};
                   }});
    // Two of the six values are negative, which also checks that the viewer keeps their signs.
    out.push_back({"road 2D stake-out result", 14660, nullptr,
                   [](bool full, const char* job) {
                       FSR2dStakeResultC record;
                       record.setPointId(t(full, "SR1"));
                       record.setResultValue1(v(full, 1.6));
                       record.setResultValue2(v(full, 2.6));
                       record.setResultValue3(v(full, -0.003));
                       record.setResultValue4(v(full, 0.046));
                       record.setResultValue5(v(full, 5.6));
                       record.setResultValue6(v(full, -0.066));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7912), t(full, "SR1")},
                                     {v(full, 1.6), v(full, 2.6), v(full, -0.003), v(full, 0.046), v(full, 5.6),
                                      v(full, -0.066)}};
                   }});
    out.push_back({"road 2D curve", 14680, nullptr,
                   [](bool full, const char* job) {
                       FSR2dCurveEnterC record;
                       record.setValue(v(full, 350.0));
                       record.setText(t(full, "CURVE"));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7911), t(full, "CURVE")}, {v(full, 350.0)}};
                   }});
    out.push_back({"road 2D spiral", 14700, nullptr,
                   [](bool full, const char* job) {
                       FSR2dSpiralEnterC record;
                       record.setValue1(v(full, 60.0));
                       record.setValue2(v(full, 70.0));
                       record.setValue3(v(full, 80.0));
                       record.setText(t(full, "CLOTH"));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7911), t(full, "CLOTH")}, {v(full, 60.0), v(full, 70.0), v(full, 80.0)}};
                   }});
    // Mode 2 gives text 12827, while mode 4 stands for the variant without values and leaves the
    // line empty.
    out.push_back({"road 3D entry", 10440, nullptr,
                   [](bool full, const char* job) {
                       FSR3dEnterC record;
                       record.setAlignmentName(t(full, "AXIS"));
                       record.setProfileName(t(full, "GRAD"));
                       record.setMode(full ? 2 : 4);
                       // Values are numbered from 1. The factor 1.5 gives 1.5, 3.0, 4.5, 6.0 and
                       // 7.5, and the viewer shows them in that order.
                       for (int n = 1; n <= 5; ++n)
                           record.setValue(n, v(full, n * 1.5));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7911), t(full, "AXIS"), t(full, "GRAD"), full ? id(12827) : ""},
                                     {v(full, 1.5), v(full, 3.0), v(full, 4.5), v(full, 6.0), v(full, 7.5)}};
                   }});
    // Value n is stored as n + 0.5, so the whole part of an expected number tells which value a
    // line shows: 8.5 is value 8. The lines show values 1, 4, 2, 8, 5, 11, 12, 6 and 3; values 7,
    // 9 and 10 are stored but have no line here.
    out.push_back({"road 3D stake result", 10460, nullptr,
                   [](bool full, const char* job) {
                       FSR3dStakeCheckResultC record;
                       record.setName(t(full, "R3S"));
                       // Mode 2 gives text 12802, and mode 3 is expected to leave the line empty.
                       record.setSecondMode(full ? 2 : 3);
                       for (int n = 1; n <= 12; ++n)
                           record.setValue(n, v(full, n + 0.5));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       return LinesT{{id(7912), t(full, "R3S"), full ? id(12802) : ""},
                                     {v(full, 1.5), v(full, 4.5), v(full, 2.5), v(full, 8.5), v(full, 5.5),
                                      v(full, 11.5), v(full, 12.5), v(full, 6.5), v(full, 3.5)}};
                   }});
    // The numbering runs on across both setters, so each number still identifies its field: value
    // n is n + 0.25, and slope value n is 12 + n + 0.25. The expected 19.25 is thus slope value 7,
    // and 13.25, 17.25 and 18.25 are slope values 1, 5 and 6.
    out.push_back({"road 3D slope result", 10419, nullptr,
                   [](bool full, const char* job) {
                       FSR3dSlopeResultC record;
                       record.setName(t(full, "R3L"));
                       // Mode 0 is a real choice here and gives text 12800, so 0 cannot stand for
                       // a missing mode. The variant without values uses 9, for which an empty
                       // line is expected.
                       record.setSecondMode(full ? 0 : 9);
                       for (int n = 1; n <= 12; ++n)
                           record.setValue(n, v(full, n + 0.25));
                       for (int n = 1; n <= 8; ++n)
                           record.setSlopeValue(n, v(full, 12 + n + 0.25));
                       return keep(record, job);
                   },
                   [](bool full, const FSRecordRefT&) {
                       // Values 13 to 20 are the slope's own, stored after the others.
                       return LinesT{{id(7912), t(full, "R3L"), full ? id(12800) : ""},
                                     {v(full, 1.25), v(full, 4.25), v(full, 13.25), v(full, 8.25), v(full, 5.25),
                                      v(full, 6.25), v(full, 19.25), v(full, 17.25), v(full, 18.25)}};
                   }});
    return out;
}
} // namespace viewerrows
