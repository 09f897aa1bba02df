/*
 * Builds rows for a test of record viewers. Each row pairs a function that fills and stores a
 * record with one that gives the texts and values its viewer is then expected to show. cogoRow
 * turns a setter and a lines function into the common row form, arcStakeRow adds a layer for the
 * three arc stake-outs, and cogoViewerRows and cogoTaskNameRows gather the rows. The two functions
 * of a row share nothing but the full flag, so every literal stands in both and has to be changed
 * in both. Distinct values let a swapped field show up as a wrong place in the expected line.
 */
#pragma once
// The records of the viewers of COGO entries and results, projection and
// reference-plane results and reference line and arc records, one row per
// item type, in the form of the other viewers' rows (RecordViewerRows.h):
// the record with distinct values in every field or with its values unset,
// and what each line of its viewer then shows. The task names stored with
// computed points are the English ones (texts 11451 and 11454).
#include <vector>

#include "RecordViewerRows.h"
#include "app/storage/FSBBEntC.h"
#include "app/storage/FSBDEntC.h"
#include "app/storage/FSCOGOStoResultC.h"
#include "app/storage/FSCogoPlaneOffsetEnterC.h"
#include "app/storage/FSCogoPlaneOffsetResultC.h"
#include "app/storage/FSDDEntC.h"
#include "app/storage/FSDOEntC.h"
#include "app/storage/FSDOResultC.h"
#include "app/storage/FSExtenEntC.h"
#include "app/storage/FSFPEntC.h"
#include "app/storage/FSInvResultC.h"
#include "app/storage/FSProjectionResultC.h"
#include "app/storage/FSProjectionStoResultC.h"
#include "app/storage/FSRefArcRadiusC.h"
#include "app/storage/FSRefArcResultC.h"
#include "app/storage/FSRefArcStkAngleC.h"
#include "app/storage/FSRefArcStkArcC.h"
#include "app/storage/FSRefArcStkChordC.h"
#include "app/storage/FSRefArcStkPtC.h"
#include "app/storage/FSRefLineOffsetC.h"
#include "app/storage/FSRefLineResultC.h"
#include "app/storage/FSRefLineShiftC.h"
#include "app/storage/FSRefLineTargetPointC.h"
#include "app/storage/FSRefPlaneResultC.h"
#include "app/storage/FSSPDOEntC.h"
#include "app/storage/FSTraEntC.h"
#include "app/storage/FSXXYYResultC.h"
#include "app/storage/FSXYResultC.h"

namespace viewerrows
{
// The COGO task names as the COGO program stores them in English.
inline constexpr const char* COGO_BRG_BRG = "BRG-BRG";
// Stored by two record types with different results: the line-line entry expects this very text
// back, while the two-point result expects text 7991 in its place.
inline constexpr const char* COGO_LINE_LINE = "LINE-LINE";

// A row whose record is filled by set(record, full) and whose lines are
// the texts and values of lines(full).
template <class RecordT, class SetT, class LinesF>
RowT cogoRow(const char* name, std::int16_t dialogId, SetT set, LinesF lines)
{
    // RecordT has to be named by the caller, since no argument lets the compiler deduce it. Both
    // lambdas copy what they capture, so the row can outlive this call. A captured text pointer is
    // copied as a pointer only, which is why the callers pass string literals.
    return {name, dialogId, nullptr,
            [set](bool full, const char* job) {
                // A fresh record for every call: a field that set leaves alone keeps its
                // constructed value, and nothing from a full run carries over into an unset one.
                RecordT record;
                set(record, full);
                // Storing comes last because it takes the record as set left it; what keep returns
                // is the row's own result.
                return keep(record, job);
            },
            [lines](bool full, const FSRecordRefT&) { return lines(full); }};
}

// An arc stake-out by arc, chord or angle: point id, origin word, the
// method's value, along and offset.
template <class RecordT>
RowT arcStakeRow(const char* name, std::int16_t dialogId, int title, const char* origin, int originText)
{
    // The point id, the origin word and the two shared values are set alike for the three record
    // types; only the setter of the method's value differs and is picked at compile time.
    return cogoRow<RecordT>(
        name, dialogId,
        [origin](RecordT& record, bool full) {
            record.setPointId(t(full, "AS1"));
            // The record holds the origin as a plain word such as START, yet the lines below
            // expect the text with the id originText, so the viewer has to turn the word into a
            // text.
            record.setSecondId(t(full, origin));
            // The first setter the record type offers is taken: FSRefArcStkArcC and
            // FSRefArcStkChordC get 12.5 as a length, and a type with neither length setter gets
            // 0.75 as its angle. A type with none of the three setters does not compile.
            if constexpr (requires { record.setArcLength(1.0); })
                record.setArcLength(v(full, 12.5));
            else if constexpr (requires { record.setChordLength(1.0); })
                record.setChordLength(v(full, 12.5));
            else
                record.setAngle(v(full, 0.75));
            // These two follow the method's value in the expected line, at places two and three,
            // for each of the three record types.
            record.setSharedValue1(v(full, 3.5));
            record.setSharedValue2(v(full, -1.25));
        },
        [title, originText](bool full) {
            // The title is expected even for an unset record, while the origin text becomes empty
            // but keeps its place. The type test has to agree with the setter choice above: 0.75
            // for the angle record, 12.5 for the other two.
            return LinesT{{id(title), t(full, "AS1"), full ? id(originText) : ""},
                          {v(full, std::is_same_v<RecordT, FSRefArcStkAngleC> ? 0.75 : 12.5), v(full, 3.5),
                           v(full, -1.25)}};
        });
}

// Gives a new vector on each call, so a caller may move rows out of it. A dialog id does not
// identify a row: 7583 serves both the reference-line result and the projection stake-out result.
// The row name tells those two apart.
inline std::vector<RowT> cogoViewerRows()
{
    std::vector<RowT> out;
    // The entry rows up to the plane-offset entry all expect title text 7986. The title does not
    // depend on full, so an unset record still shows it, followed by empty texts and unset values.
    out.push_back(cogoRow<FSTraEntC>(
        "COGO traverse entry", 10579,
        [](FSTraEntC& r, bool full) {
            r.setFromPointId(t(full, "T1"));
            r.setAzimuth(v(full, 0.5));
            r.setDistance(v(full, 25.5));
            r.setOffset(v(full, 2.25));
        },
        [](bool full) { return LinesT{{id(7986), t(full, "T1")}, {v(full, 0.5), v(full, 25.5), v(full, 2.25)}}; }));
    out.push_back(cogoRow<FSBBEntC>(
        "COGO bearing-bearing entry", 10593,
        [](FSBBEntC& r, bool full) {
            r.setPointId1(t(full, "BB1"));
            r.setPointId2(t(full, "BB2"));
            // The two bearings differ (0.25 and 1.75), as do the two point ids, so a viewer that
            // mixes up first and second cannot match the line.
            r.setAzimuth1(v(full, 0.25));
            r.setAzimuth2(v(full, 1.75));
        },
        [](bool full) { return LinesT{{id(7986), t(full, "BB1"), t(full, "BB2")}, {v(full, 0.25), v(full, 1.75)}}; }));
    out.push_back(cogoRow<FSBDEntC>(
        "COGO bearing-distance entry", 10607,
        [](FSBDEntC& r, bool full) {
            r.setPointId1(t(full, "BD1"));
            r.setPointId2(t(full, "BD2"));
            r.setAzimuth(v(full, 1.125));
            r.setDistance(v(full, 44.5));
        },
        [](bool full) { return LinesT{{id(7986), t(full, "BD1"), t(full, "BD2")}, {v(full, 1.125), v(full, 44.5)}}; }));
    out.push_back(cogoRow<FSDDEntC>(
        "COGO distance-distance entry", 10621,
        [](FSDDEntC& r, bool full) {
            // Built like the bearing-bearing entry with distances in place of azimuths: texts DD1,
            // DD2 and values 31.5, 32.75, both in the order they are set.
            r.setPointId1(t(full, "DD1"));
            r.setPointId2(t(full, "DD2"));
            r.setDistance1(v(full, 31.5));
            r.setDistance2(v(full, 32.75));
        },
        [](bool full) { return LinesT{{id(7986), t(full, "DD1"), t(full, "DD2")}, {v(full, 31.5), v(full, 32.75)}}; }));
    out.push_back(cogoRow<FSFPEntC>(
        "COGO line-line entry", 10635,
        [](FSFPEntC& r, bool full) {
            r.setPointId1(t(full, "L1"));
            r.setPointId2(t(full, "L2"));
            r.setPointId3(t(full, "L3"));
            r.setPointId4(t(full, "L4"));
            r.setOffset1(v(full, 1.5));
            r.setOffset2(v(full, -2.5));
            // The label is kept as the fifth text, after the four point ids. cogoTaskNameRows
            // takes this row over unchanged, so a change here also changes the walk in German.
            r.setTaskLabel(t(full, COGO_LINE_LINE));
        },
        [](bool full) {
            // The fifth text as stored: no translation here.
            return LinesT{{id(7986), t(full, "L1"), t(full, "L2"), t(full, "L3"), t(full, "L4"),
                           t(full, COGO_LINE_LINE)},
                          {v(full, 1.5), v(full, -2.5)}};
        }));
    out.push_back(cogoRow<FSDOEntC>(
        "COGO distance-offset entry", 10652,
        [](FSDOEntC& r, bool full) {
            // This entry has only ids to show. The value list is therefore empty in both modes,
            // which is not the same as a list of unset values.
            r.setLineStartId(t(full, "DO1"));
            r.setLineEndId(t(full, "DO2"));
            r.setPointId(t(full, "DO3"));
        },
        [](bool full) { return LinesT{{id(7986), t(full, "DO1"), t(full, "DO2"), t(full, "DO3")}, {}}; }));
    out.push_back(cogoRow<FSSPDOEntC>(
        "COGO set-point entry", 10665,
        [](FSSPDOEntC& r, bool full) {
            r.setLineStartId(t(full, "SP1"));
            r.setLineEndId(t(full, "SP2"));
            // The negative offset checks that the sign survives: the expected values are 15.25 and
            // -3.75.
            r.setDistance(v(full, 15.25));
            r.setOffset(v(full, -3.75));
        },
        [](bool full) {
            return LinesT{{id(7986), t(full, "SP1"), t(full, "SP2")}, {v(full, 15.25), v(full, -3.75)}};
        }));
    out.push_back(cogoRow<FSExtenEntC>(
        "COGO extension entry", 10680,
        [](FSExtenEntC& r, bool full) {
            r.setLineStartId(t(full, "EX1"));
            r.setLineEndId(t(full, "EX2"));
            // The third id stands after the two line ids in the texts, and the single value 7.5
            // makes up the whole value list.
            r.setThirdPointId(t(full, "EX3"));
            r.setExtension(v(full, 7.5));
        },
        [](bool full) { return LinesT{{id(7986), t(full, "EX1"), t(full, "EX2"), t(full, "EX3")}, {v(full, 7.5)}}; }));
    out.push_back(cogoRow<FSCogoPlaneOffsetEnterC>(
        "COGO plane-offset entry", 15400,
        [](FSCogoPlaneOffsetEnterC& r, bool full) {
            r.setPlanePointId1(t(full, "PL1"));
            r.setPlanePointId2(t(full, "PL2"));
            r.setPlanePointId3(t(full, "PL3"));
            r.setPointId(t(full, "PO"));
            // Stored but left out of the expected texts: a viewer that showed the label would have
            // one text too many for this row.
            r.setTaskLabel(t(full, "NOT SHOWN"));
        },
        [](bool full) {
            return LinesT{{id(7986), t(full, "PL1"), t(full, "PL2"), t(full, "PL3"), t(full, "PO")}, {}};
        }));
    out.push_back(cogoRow<FSCogoPlaneOffsetResultC>(
        "COGO plane-offset result", 15110,
        [](FSCogoPlaneOffsetResultC& r, bool full) {
            r.setPointId(t(full, "POR"));
            r.setEasting(v(full, 510.5));
            r.setNorthing(v(full, 620.25));
            r.setHeight(v(full, 33.125));
            // The offset follows the three coordinates as the fourth value, so the line reads
            // 510.5, 620.25, 33.125, 0.875.
            r.setOffset(v(full, 0.875));
        },
        [](bool full) {
            return LinesT{{id(7984), t(full, "POR")},
                          {v(full, 510.5), v(full, 620.25), v(full, 33.125), v(full, 0.875)}};
        }));
    out.push_back(cogoRow<FSInvResultC>(
        "COGO inverse", 10500,
        [](FSInvResultC& r, bool full) {
            r.setFromPointId(t(full, "IN1"));
            r.setToPointId(t(full, "IN2"));
            // The grade is set first but expected last. The order of the setters says nothing
            // about the order on the line.
            r.setGrade(v(full, 4.5));
            r.setHorizontalDistance(v(full, 100.25));
            r.setAzimuth(v(full, 2.5));
            r.setSlopeDistance(v(full, 100.5));
            r.setHeightDifference(v(full, 4.75));
        },
        [](bool full) {
            // Expected order: azimuth 2.5, horizontal distance 100.25, slope distance 100.5,
            // height difference 4.75, grade 4.5. The two distances lie close together but still
            // differ, so an exchange is noticed.
            return LinesT{{id(7984), t(full, "IN1"), t(full, "IN2")},
                          {v(full, 2.5), v(full, 100.25), v(full, 100.5), v(full, 4.75), v(full, 4.5)}};
        }));
    out.push_back(cogoRow<FSXYResultC>(
        "COGO point", 10517,
        [](FSXYResultC& r, bool full) {
            r.setPointId(t(full, "XY1"));
            // The record carries the English name while the line expects text 7988, so the viewer
            // has to recognise the stored name and show the matching text.
            r.setTaskLabel(t(full, COGO_BRG_BRG));
            r.setEasting(v(full, 710.5));
            r.setNorthing(v(full, 820.75));
        },
        [](bool full) {
            // Without a task name the second text is empty rather than left out, so the point id
            // stays in third place in both modes.
            return LinesT{{id(7984), full ? id(7988) : "", t(full, "XY1")}, {v(full, 710.5), v(full, 820.75)}};
        }));
    out.push_back(cogoRow<FSXXYYResultC>(
        "COGO two points", 10531,
        [](FSXXYYResultC& r, bool full) {
            // Here the same name that the line-line entry shows as stored is expected as text
            // 7991, because this viewer translates it.
            r.setTaskLabel(t(full, COGO_LINE_LINE));
            r.setPointId1(t(full, "XX1"));
            r.setEasting1(v(full, 910.5));
            r.setNorthing1(v(full, 920.5));
            r.setPointId2(t(full, "XX2"));
            r.setEasting2(v(full, 930.5));
            r.setNorthing2(v(full, 940.5));
        },
        [](bool full) {
            // Texts come as title, task, first id, second id. The values run point by point:
            // 910.5, 920.5 for the first and 930.5, 940.5 for the second.
            return LinesT{{id(7984), full ? id(7991) : "", t(full, "XX1"), t(full, "XX2")},
                          {v(full, 910.5), v(full, 920.5), v(full, 930.5), v(full, 940.5)}};
        }));
    out.push_back(cogoRow<FSDOResultC>(
        "COGO distance-offset result", 10548,
        [](FSDOResultC& r, bool full) {
            r.setPointId(t(full, "DOR"));
            r.setEasting(v(full, 410.5));
            r.setNorthing(v(full, 420.5));
            // Distance and offset follow the coordinates in the order they are set, giving 410.5,
            // 420.5, 12.25, -1.5.
            r.setDistance(v(full, 12.25));
            r.setOffset(v(full, -1.5));
        },
        [](bool full) {
            return LinesT{{id(7984), t(full, "DOR")}, {v(full, 410.5), v(full, 420.5), v(full, 12.25), v(full, -1.5)}};
        }));
    out.push_back(cogoRow<FSCOGOStoResultC>(
        "COGO stake-out result", 10563,
        [](FSCOGOStoResultC& r, bool full) {
            // Record order: the target point's height, then the reflector height.
            r.setPointId(t(full, "CS1"));
            // Set before the target height but shown after it: the line begins with 1.625 and then
            // 55.5.
            r.setDesignHeight(v(full, 55.5));
            r.setTargetHeight(v(full, 1.625));
            r.setDistanceDifference(v(full, 0.045));
            r.setHeightDifference(v(full, -0.032));
            r.setAngleDifference(v(full, 0.0125));
        },
        [](bool full) {
            // The differences are reordered as well: the angle 0.0125 comes ahead of the distance
            // 0.045 and the height -0.032, although it is set last. This row also has a title of
            // its own, 7985.
            return LinesT{{id(7985), t(full, "CS1")},
                          {v(full, 1.625), v(full, 55.5), v(full, 0.0125), v(full, 0.045), v(full, -0.032)}};
        }));
    out.push_back(cogoRow<FSProjectionResultC>(
        "projection result", 22170,
        [](FSProjectionResultC& r, bool full) {
            r.setPointId(t(full, "PR1"));
            // Easting is 1000.0 and northing 2000.0, far enough apart to make the exchange on the
            // line easy to read.
            r.setFootEasting(v(full, 1000.0));
            r.setFootNorthing(v(full, 2000.0));
            r.setFootHeight(v(full, 300.5));
            r.setAlong(v(full, 40.25));
            r.setOffset(v(full, -5.5));
            r.setHeightDifference(v(full, 1.75));
        },
        [](bool full) {
            // Northing is expected before easting here, so the line starts 2000.0, 1000.0, 300.5.
            // The rows for COGO points keep easting first, so the order cannot be copied from one
            // to the other.
            return LinesT{{id(7885), t(full, "PR1")},
                          {v(full, 2000.0), v(full, 1000.0), v(full, 300.5), v(full, 40.25), v(full, -5.5),
                           v(full, 1.75)}};
        }));
    out.push_back(cogoRow<FSRefPlaneResultC>(
        "reference-plane result", 15090,
        [](FSRefPlaneResultC& r, bool full) {
            r.setPointId(t(full, "RP1"));
            // The six values form two groups of three, and within each group the line swaps the
            // first two.
            r.setValue1(v(full, 1.5));
            r.setValue2(v(full, 2.5));
            r.setValue3(v(full, 3.5));
            r.setValue4(v(full, 1004.5));
            r.setValue5(v(full, 2005.5));
            r.setValue6(v(full, 306.5));
        },
        [](bool full) {
            // Expected field order is 2, 1, 3, 5, 4, 6: 2.5, 1.5, 3.5, then 2005.5, 1004.5, 306.5.
            return LinesT{{id(7976), t(full, "RP1")},
                          {v(full, 2.5), v(full, 1.5), v(full, 3.5), v(full, 2005.5), v(full, 1004.5), v(full, 306.5)}};
        }));
    out.push_back(cogoRow<FSRefLineTargetPointC>(
        "reference-line segment point", 15060,
        [](FSRefLineTargetPointC& r, bool full) {
            // Record order: the point id, the segment text, the method text.
            r.setLabel(t(full, "00001,000010.000"));
            // The setter names do not match the places on the line: setLabel gives the first text
            // after the title, setPointId the second and setSecondId the third.
            r.setPointId(t(full, "SEG2"));
            r.setSecondId(t(full, "METHOD"));
            r.setEasting(v(full, 101.5));
            r.setNorthing(v(full, 202.5));
            r.setHeight(v(full, 30.5));
            // Values 4 and 5 stay unset even in the full record, so this row also covers a line
            // with gaps in the middle.
            r.setValue4(NONE);
            r.setValue5(NONE);
            r.setValue6(v(full, 10.0));
            r.setValue7(v(full, 80.25));
            r.setValue8(v(full, 20.125));
        },
        [](bool full) {
            // The two NONE entries hold places four and five in both modes. Without them 10.0,
            // 80.25 and 20.125 would move up and be compared with the wrong fields.
            return LinesT{{id(7975), t(full, "00001,000010.000"), t(full, "SEG2"), t(full, "METHOD")},
                          {v(full, 101.5), v(full, 202.5), v(full, 30.5), NONE, NONE, v(full, 10.0), v(full, 80.25),
                           v(full, 20.125)}};
        }));
    out.push_back(cogoRow<FSRefLineResultC>(
        "reference-line result", 7583,
        [](FSRefLineResultC& r, bool full) {
            r.setPointId(t(full, "RL1"));
            // The first result is expected last on the line, and results 5 and 6 are not expected
            // at all.
            r.setResult1(v(full, 1.75));
            r.setResult2(v(full, 22.5));
            r.setResult3(v(full, -3.25));
            r.setResult4(v(full, 0.625));
            r.setResult5(v(full, 0.01));
            r.setResult6(v(full, 99.0));
        },
        [](bool full) {
            // Order 2, 3, 4, 1: 22.5, -3.25, 0.625, 1.75. The stored 0.01 and 99.0 must not turn
            // up.
            return LinesT{{id(7909), t(full, "RL1")}, {v(full, 22.5), v(full, -3.25), v(full, 0.625), v(full, 1.75)}};
        }));
    // Uses the same dialog id as the reference-line result, so one dialog has to serve two record
    // types and tell them apart by title: 14790 here, 7909 there.
    out.push_back(cogoRow<FSProjectionStoResultC>(
        "projection stake-out result", 7583,
        [](FSProjectionStoResultC& r, bool full) {
            r.setPointId(t(full, "PS1"));
            // Moves to the end of the line as in the reference-line result: 17.5, -0.75, 0.0625,
            // then 1.375.
            r.setStakeValue1(v(full, 1.375));
            r.setStakeValue2(v(full, 17.5));
            r.setStakeValue3(v(full, -0.75));
            r.setStakeValue4(v(full, 0.0625));
        },
        [](bool full) {
            return LinesT{{id(14790), t(full, "PS1")},
                          {v(full, 17.5), v(full, -0.75), v(full, 0.0625), v(full, 1.375)}};
        }));
    out.push_back(cogoRow<FSRefLineOffsetC>(
        "reference-line offset", 7569,
        [](FSRefLineOffsetC& r, bool full) {
            r.setPointId(t(full, "RO1"));
            // Unlike in the reference-line result, the three values keep their order: 14.5, 2.75,
            // -0.5.
            r.setValue1(v(full, 14.5));
            r.setValue2(v(full, 2.75));
            r.setValue3(v(full, -0.5));
        },
        [](bool full) { return LinesT{{id(7908), t(full, "RO1")}, {v(full, 14.5), v(full, 2.75), v(full, -0.5)}}; }));
    out.push_back(cogoRow<FSRefLineShiftC>(
        "reference-line shift", 7555,
        [](FSRefLineShiftC& r, bool full) {
            // This record is given no point id, so the title is the only text and the four shifts
            // follow in their own order.
            r.setShift1(v(full, 0.125));
            r.setShift2(v(full, 1.5));
            r.setShift3(v(full, -2.5));
            r.setShift4(v(full, 0.75));
        },
        [](bool full) { return LinesT{{id(7907)}, {v(full, 0.125), v(full, 1.5), v(full, -2.5), v(full, 0.75)}}; }));
    // The smallest row: one value and a title. With the record unset, only the title remains to be
    // seen.
    out.push_back(cogoRow<FSRefArcRadiusC>(
        "reference-arc radius", 7730, [](FSRefArcRadiusC& r, bool full) { r.setRadius(v(full, 125.5)); },
        [](bool full) { return LinesT{{id(7914)}, {v(full, 125.5)}}; }));
    out.push_back(cogoRow<FSRefArcResultC>(
        "reference-arc definition", 10695,
        [](FSRefArcResultC& r, bool full) {
            // All four ids are expected after the title in order, then 50.5 and 60.5.
            r.setId1(t(full, "A1"));
            r.setId2(t(full, "A2"));
            r.setId3(t(full, "A3"));
            r.setId4(t(full, "A4"));
            r.setValue1(v(full, 50.5));
            r.setValue2(v(full, 60.5));
        },
        [](bool full) {
            return LinesT{{id(7915), t(full, "A1"), t(full, "A2"), t(full, "A3"), t(full, "A4")},
                          {v(full, 50.5), v(full, 60.5)}};
        }));
    out.push_back(cogoRow<FSRefArcStkPtC>(
        "reference-arc point stake-out", 10711,
        [](FSRefArcStkPtC& r, bool full) {
            r.setPointId(t(full, "AP1"));
            // Takes the first value place, ahead of the shared values, as the arc length, chord or
            // angle does in the rows of arcStakeRow.
            r.setModeValue(v(full, 8.5));
            r.setSharedValue1(v(full, 4.25));
            r.setSharedValue2(v(full, -0.375));
        },
        [](bool full) { return LinesT{{id(7916), t(full, "AP1")}, {v(full, 8.5), v(full, 4.25), v(full, -0.375)}}; }));
    // Each of the three calls pairs a stored origin word with its text id: START with 175,
    // STARTEND with 177, EQUAL with 176. The ids do not rise with the rows, so a new pair has to
    // be looked up and not counted on.
    out.push_back(arcStakeRow<FSRefArcStkArcC>("reference-arc stake-out by arc", 10725, 7917, "START", 175));
    out.push_back(arcStakeRow<FSRefArcStkChordC>("reference-arc stake-out by chord", 10740, 7918, "STARTEND", 177));
    out.push_back(arcStakeRow<FSRefArcStkAngleC>("reference-arc stake-out by angle", 10755, 7919, "EQUAL", 176));
    return out;
}

// The records whose task name a viewer shows, for a walk in German: a
// computed point stored under English and one under German, two points
// stored under German, and a line-line entry whose fifth text is stored
// under English (shown as stored).
inline std::vector<RowT> cogoTaskNameRows()
{
    // Makes a computed-point row for one stored task name. A shown of 0 means the name is expected
    // exactly as stored; any other number is the id of the text expected instead. The lambdas keep
    // only the pointer task, so it has to be a literal.
    auto xy = [](const char* name, const char* task, int shown) {
        return cogoRow<FSXYResultC>(
            name, 10517,
            [task](FSXYResultC& r, bool full) {
                r.setPointId(t(full, "XY1"));
                r.setTaskLabel(t(full, task));
                r.setEasting(v(full, 710.5));
                r.setNorthing(v(full, 820.75));
            },
            [task, shown](bool full) {
                return LinesT{{id(7984), full ? (shown != 0 ? id(shown) : task) : "", t(full, "XY1")},
                              {v(full, 710.5), v(full, 820.75)}};
            });
    };
    std::vector<RowT> out;
    // In the German walk the English name is not translated: BRG-BRG is expected back as it
    // stands.
    out.push_back(xy("COGO point stored in English", COGO_BRG_BRG, 0));
    // The German name for the same task leads to text 7988, the one the English name leads to in
    // cogoViewerRows.
    out.push_back(xy("COGO point stored in German", "RI-RI", 7988));
    out.push_back(cogoRow<FSXXYYResultC>(
        "COGO two points stored in German", 10531,
        [](FSXXYYResultC& r, bool full) {
            // Counterpart of LINE-LINE in the two-point row of cogoViewerRows: another stored
            // name, the same expected text 7991.
            r.setTaskLabel(t(full, "GER-GER"));
            r.setPointId1(t(full, "XX1"));
            r.setPointId2(t(full, "XX2"));
            r.setEasting1(v(full, 910.5));
            r.setNorthing1(v(full, 920.5));
            r.setEasting2(v(full, 930.5));
            r.setNorthing2(v(full, 940.5));
        },
        [](bool full) {
            return LinesT{{id(7984), full ? id(7991) : "", t(full, "XX1"), t(full, "XX2")},
                          {v(full, 910.5), v(full, 920.5), v(full, 930.5), v(full, 940.5)}};
        }));
    // Takes over the line-line entry by its dialog id, which only one row has. The temporary
    // vector lives until the loop ends, so its rows can be bound by reference and moved out.
    for (RowT& row : cogoViewerRows())
        if (row.dialogId == 10635)
            out.push_back(std::move(row));
    return out;
}
} // namespace viewerrows
