/*
 * Supplies a table of record cases and the helpers that carry one case through storage. Each case
 * names a type code and a content type, makes an empty record, fills it from a running sequence
 * and reads it back as a list of tokens. A test makes the record, fills it, gives it a job with
 * setRecordJob, stores it with storeRecord and then compares tokens. The token reader and the
 * default string of a case must list the same fields in the same order, as the two are matched by
 * position; the filler may go in another order.
 */
#pragma once
// The record classes that carry a job name of their own, the traverse and
// second-traverse records, the tolerance set and the mining records as cases
// of the round-trip table (tokens and defaults as in RecordTokens.h). Content
// type 5 is the tolerance set, stored with storeInToleranceJob.
#include <cstring>
#include <string>
#include <vector>

#include "app/storage/FSCssPTC.h"
#include "app/storage/FSGradeResultC.h"
#include "app/storage/FSPrincipalPTC.h"
#include "app/storage/FSSoaMeasC.h"
#include "app/storage/FSSoaResultC.h"
#include "app/storage/FSSoaResultForCycleC.h"
#include "app/storage/FSSoaStnInfoC.h"
#include "app/storage/FSSoaTgInfoC.h"
#include "app/storage/FSStoResultC.h"
#include "app/storage/FSTolTraverseC.h"
#include "app/storage/FSTraAdjParametersC.h"
#include "app/storage/FSTraCalcResultC.h"
#include "app/storage/FSTraCheckPointResultC.h"
#include "app/storage/FSTraConfigC.h"
#include "app/storage/FSTraStationInfoC.h"
#include "app/storage/FSTraTargetPointC.h"
#include "app/storage/FSTraToleranceC.h"
#include "app/storage/FSTrvAdjustmentC.h"
#include "app/storage/FSTrvInfoC.h"
#include "app/storage/FSTrvResultC.h"
#include "app/storage/FSUgtOffsetC.h"
#include "app/storage/FSUgtResidualC.h"
#include "app/storage/FSUgtResultC.h"
#include "app/storage/FSUgtTargetPointC.h"
#include "app/storage/RecordTokens.h"

namespace recordcases
{

// The programs fill the sets-of-angles texts directly.
inline void putText(char (&to)[FS_TEXT_CAPACITY], const std::string& text)
{
    // The parameter is a reference to the array, so sizeof gives the whole capacity and not the
    // size of a pointer. Clearing all of it removes the rest of a longer text that stood there
    // before.
    std::memset(to, 0, sizeof to);
    // Copies at most FS_TEXT_MAX characters and cuts a longer text. strncpy writes no terminator
    // when it cuts, so the closing zero then comes from the memset, which needs FS_TEXT_MAX to be
    // smaller than FS_TEXT_CAPACITY.
    std::strncpy(to, text.c_str(), FS_TEXT_MAX);
}

// Takes seven values from the sequence for one point: two texts, the flag and four doubles. The
// traverse station calls it for three separate points, the traverse target for itself, so a field
// added here changes the draws of both cases and needs its token in traPointTokens.
inline void fillTraPoint(FSTraPointC& p, SeqT& s)
{
    p.setPointId(s.t().c_str());
    p.setText(s.t().c_str());
    // The bound of 250 is chosen to fit a uint8_t, whose top is 255; a larger bound could be cut
    // by the cast and give a value other than the one drawn.
    p.setPointFlag(static_cast<uint8_t>(s.n(250)));
    p.setEasting(s.d());
    p.setNorthing(s.d());
    p.setHeight(s.d());
    p.setTargetHeight(s.d());
}

// Appends the seven fields of one point to a list the caller owns, in the order fillTraPoint draws
// them. Appending lets the traverse station chain three points into one list. Each point stands as
// "E E 0 I I I I" in the default strings of the two cases that use it.
inline void traPointTokens(TokensT& t, const FSTraPointC& p)
{
    t.push_back(tokT(p.getPointId()));
    t.push_back(tokT(p.getText()));
    t.push_back(tokI(p.getPointFlag()));
    t.push_back(tokD(p.getEasting()));
    t.push_back(tokD(p.getNorthing()));
    t.push_back(tokD(p.getHeight()));
    t.push_back(tokD(p.getTargetHeight()));
}

// Builds the table anew on each call, so a caller may move the cases out of it. The entries are
// not sorted by code: 52 follows 58, and 92 and 97 come last. A caller may key its maps by the
// code, as the factory test does, so a code must occur once here and must not repeat one from the
// other case table; a second entry would replace the first without notice.
inline std::vector<CaseT> jobRecordCases()
{
    std::vector<CaseT> v;
    v.push_back({"UgtTargetPoint", 53, 1, makeRecord<FSUgtTargetPointC>,
                 [](FSItemC& i, SeqT& s) {
                     // The filler gets the base class, so it has to cast to the class that the
                     // maker of the same entry creates. A copied entry must change the class in
                     // three places: the maker, the filler and the reader.
                     auto& r = as<FSUgtTargetPointC>(i);
                     r.setPointId(s.t().c_str());
                     r.setCode(s.t().c_str());
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                     r.setFourthValue(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSUgtTargetPointC>(i);
                     return TokensT{tokT(r.getPointId()),
                                    tokT(r.getCode()),
                                    tokD(r.getEasting()),
                                    tokD(r.getNorthing()),
                                    tokD(r.getHeight()),
                                    tokD(r.getFourthValue())};
                 },
                 "E E Z Z Z Z"});
    // Ten fields: two texts, seven doubles and a short integer at the end, which is why the
    // default string closes with 0 after seven Z.
    v.push_back({"UgtResidual", 54, 1, makeRecord<FSUgtResidualC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSUgtResidualC>(i);
                     r.setFirstText(s.t().c_str());
                     r.setSecondText(s.t().c_str());
                     r.setValue1(s.d());
                     r.setValue2(s.d());
                     r.setValue3(s.d());
                     r.setValue4(s.d());
                     r.setValue5(s.d());
                     r.setValue6(s.d());
                     r.setValue7(s.d());
                     // Adding 1 keeps the number away from the default 0, so a field that is lost
                     // on the way to the file shows up as a difference. The bound of 30000 leaves
                     // room below 32767, the top of int16_t, so the cast keeps the value. The
                     // other short fields filled with this expression rely on the same two points.
                     r.setShortValue(static_cast<int16_t>(1 + s.n(30000)));
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSUgtResidualC>(i);
                     return TokensT{tokT(r.getFirstText()),
                                    tokT(r.getSecondText()),
                                    tokD(r.getValue1()),
                                    tokD(r.getValue2()),
                                    tokD(r.getValue3()),
                                    tokD(r.getValue4()),
                                    tokD(r.getValue5()),
                                    tokD(r.getValue6()),
                                    tokD(r.getValue7()),
                                    tokI(r.getShortValue())};
                 },
                 "E E Z Z Z Z Z Z Z 0"});
    // The same start as the residual record, two texts and then doubles, but with five values and
    // no short integer, so seven tokens in all. Code 55 is the upper end of the first run of codes
    // that the factory test expects to be created.
    v.push_back({"UgtResult", 55, 1, makeRecord<FSUgtResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSUgtResultC>(i);
                     r.setFirstText(s.t().c_str());
                     r.setSecondText(s.t().c_str());
                     r.setValue1(s.d());
                     r.setValue2(s.d());
                     r.setValue3(s.d());
                     r.setValue4(s.d());
                     r.setValue5(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSUgtResultC>(i);
                     return TokensT{tokT(r.getFirstText()),
                                    tokT(r.getSecondText()),
                                    tokD(r.getValue1()),
                                    tokD(r.getValue2()),
                                    tokD(r.getValue3()),
                                    tokD(r.getValue4()),
                                    tokD(r.getValue5())};
                 },
                 "E E Z Z Z Z Z"});
    // The short integer stands between the second and the third double, so the defaults read "E Z
    // Z 0 Z". Moving it to the end, as in the residual record, would shift the last two tokens.
    // Code 57 is not among the codes the factory creates, so this record can be stored and loaded
    // through its class while the factory gives nullptr.
    v.push_back({"GradeResult", 57, 1, makeRecord<FSGradeResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSGradeResultC>(i);
                     r.setText(s.t().c_str());
                     r.setValue1(s.d());
                     r.setValue2(s.d());
                     r.setShortValue(static_cast<int16_t>(1 + s.n(30000)));
                     r.setValue3(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSGradeResultC>(i);
                     return TokensT{tokT(r.getText()),
                                    tokD(r.getValue1()),
                                    tokD(r.getValue2()),
                                    tokI(r.getShortValue()),
                                    tokD(r.getValue3())};
                 },
                 "E Z Z 0 Z"});
    // Ten tokens: one text, eight doubles and a byte. Code 58 stands alone in the factory's set,
    // between the run that ends at 55 and the one that starts at 68.
    v.push_back({"UgtOffset", 58, 1, makeRecord<FSUgtOffsetC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSUgtOffsetC>(i);
                     r.setPointId(s.t().c_str());
                     r.setValue1(s.d());
                     r.setValue2(s.d());
                     r.setValue3(s.d());
                     r.setValue4(s.d());
                     r.setValue5(s.d());
                     r.setValue6(s.d());
                     r.setValue7(s.d());
                     r.setValue8(s.d());
                     // A byte field, so the bound is 250 instead of the 30000 used for the short
                     // integers; 30000 would not survive the cast to uint8_t.
                     r.setByteValue(static_cast<uint8_t>(s.n(250)));
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSUgtOffsetC>(i);
                     return TokensT{tokT(r.getPointId()),
                                    tokD(r.getValue1()),
                                    tokD(r.getValue2()),
                                    tokD(r.getValue3()),
                                    tokD(r.getValue4()),
                                    tokD(r.getValue5()),
                                    tokD(r.getValue6()),
                                    tokD(r.getValue7()),
                                    tokD(r.getValue8()),
                                    tokI(r.getByteValue())};
                 },
                 "E Z Z Z Z Z Z Z Z 0"});
    // The entry with content type 5, which makes storeRecord call storeInToleranceJob instead of
    // store. The name is drawn last and is the last token, unlike the records that begin with a
    // text. Its doubles have the default I, where the five entries above have Z; the two marks are
    // different tokens and cannot be exchanged.
    v.push_back({"TolTraverse", 52, 5, makeRecord<FSTolTraverseC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSTolTraverseC>(i);
                     r.setFirstTolerance(s.d());
                     r.setSecondTolerance(s.d());
                     r.setThirdTolerance(s.d());
                     r.setCountSetting(static_cast<int16_t>(1 + s.n(30000)));
                     r.setOptionSetting(static_cast<int16_t>(1 + s.n(30000)));
                     r.setName(s.t().c_str());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSTolTraverseC>(i);
                     return TokensT{tokD(r.getFirstTolerance()),
                                    tokD(r.getSecondTolerance()),
                                    tokD(r.getThirdTolerance()),
                                    tokI(r.getCountSetting()),
                                    tokI(r.getOptionSetting()),
                                    tokT(r.getName())};
                 },
                 "I I I 0 0 E"});
    // Three texts, a double, two short integers and a switch. The switch of a new record is 1, so
    // a record that is merely zeroed does not match the defaults. Code 91 lies just past the
    // factory's last run before 98, which ends at 90, so the factory has to refuse it.
    v.push_back({"TraConfig", 91, 1, makeRecord<FSTraConfigC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSTraConfigC>(i);
                     r.setTraverseId(s.t().c_str());
                     r.setDescription(s.t().c_str());
                     r.setObserver(s.t().c_str());
                     r.setAngle(s.d());
                     r.setNumberOfSets(static_cast<int16_t>(1 + s.n(30000)));
                     r.setMeasurementOrder(static_cast<int16_t>(1 + s.n(30000)));
                     // Bounded by 2, as the field is a switch; a drawn value can therefore equal
                     // the default 1, and the other fields have to show a record that was not
                     // filled.
                     r.setSwitch(static_cast<uint8_t>(s.n(2)));
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSTraConfigC>(i);
                     return TokensT{tokT(r.getTraverseId()),
                                    tokT(r.getDescription()),
                                    tokT(r.getObserver()),
                                    tokD(r.getAngle()),
                                    tokI(r.getNumberOfSets()),
                                    tokI(r.getMeasurementOrder()),
                                    tokI(r.getSwitch())};
                 },
                 "E E E I 0 0 1"});
    // The switch comes first here and is 0 in a new record, while the traverse configuration has
    // it last and set to 1. Five doubles follow, so a switch moved to the end would put all six
    // tokens out of place.
    v.push_back({"TraTolerance", 93, 1, makeRecord<FSTraToleranceC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSTraToleranceC>(i);
                     r.setSwitch(static_cast<uint8_t>(s.n(2)));
                     r.setValue1(s.d());
                     r.setValue2(s.d());
                     r.setValue3(s.d());
                     r.setValue4(s.d());
                     r.setValue5(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSTraToleranceC>(i);
                     return TokensT{tokI(r.getSwitch()),
                                    tokD(r.getValue1()),
                                    tokD(r.getValue2()),
                                    tokD(r.getValue3()),
                                    tokD(r.getValue4()),
                                    tokD(r.getValue5())};
                 },
                 "0 I I I I I"});
    // Thirteen tokens: three texts, the station count and nine doubles. The doubles share one type
    // and one default, so the default string cannot tell two of them apart if they are swapped;
    // only the values drawn by the filler can. Keep the setters and the getters paired by name
    // when this list changes.
    v.push_back({"TraCalcResult", 94, 1, makeRecord<FSTraCalcResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSTraCalcResultC>(i);
                     r.setText1(s.t().c_str());
                     r.setText2(s.t().c_str());
                     r.setText3(s.t().c_str());
                     r.setStationCount(static_cast<int16_t>(1 + s.n(30000)));
                     r.setLength(s.d());
                     r.setHeightPrecision(s.d());
                     r.setPlanPrecision(s.d());
                     r.setLinearMisclosure(s.d());
                     r.setAngularMisclosure(s.d());
                     r.setEastingCorrection(s.d());
                     r.setNorthingCorrection(s.d());
                     r.setHeightCorrection(s.d());
                     r.setRatio(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSTraCalcResultC>(i);
                     return TokensT{tokT(r.getText1()),
                                    tokT(r.getText2()),
                                    tokT(r.getText3()),
                                    tokI(r.getStationCount()),
                                    tokD(r.getLength()),
                                    tokD(r.getHeightPrecision()),
                                    tokD(r.getPlanPrecision()),
                                    tokD(r.getLinearMisclosure()),
                                    tokD(r.getAngularMisclosure()),
                                    tokD(r.getEastingCorrection()),
                                    tokD(r.getNorthingCorrection()),
                                    tokD(r.getHeightCorrection()),
                                    tokD(r.getRatio())};
                 },
                 "E E E 0 I I I I I I I I I"});
    // Whole numbers only, with the defaults "2 0 1 1": the adjustment method starts at 2, the
    // height distribution at 0, and both switches are on. Three of the four are not zero, so they
    // have to be set when the record is made.
    v.push_back({"TraAdjParameters", 95, 1, makeRecord<FSTraAdjParametersC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSTraAdjParametersC>(i);
                     r.setAdjustmentMethod(static_cast<int16_t>(1 + s.n(30000)));
                     r.setHeightDistribution(static_cast<int16_t>(1 + s.n(30000)));
                     r.setApplyScale(static_cast<uint8_t>(s.n(2)));
                     r.setUseStartAzimuth(static_cast<uint8_t>(s.n(2)));
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSTraAdjParametersC>(i);
                     return TokensT{tokI(r.getAdjustmentMethod()),
                                    tokI(r.getHeightDistribution()),
                                    tokI(r.getApplyScale()),
                                    tokI(r.getUseStartAzimuth())};
                 },
                 "2 0 1 1"});
    // Three texts and then four doubles, seven tokens in all. There is no whole number between
    // them, in contrast to the calculation result, which has the station count after its three
    // texts.
    v.push_back({"TraCheckPointResult", 96, 1, makeRecord<FSTraCheckPointResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSTraCheckPointResultC>(i);
                     r.setText1(s.t().c_str());
                     r.setText2(s.t().c_str());
                     r.setText3(s.t().c_str());
                     r.setValue1(s.d());
                     r.setValue2(s.d());
                     r.setValue3(s.d());
                     r.setValue4(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSTraCheckPointResultC>(i);
                     return TokensT{tokT(r.getText1()),
                                    tokT(r.getText2()),
                                    tokT(r.getText3()),
                                    tokD(r.getValue1()),
                                    tokD(r.getValue2()),
                                    tokD(r.getValue3()),
                                    tokD(r.getValue4())};
                 },
                 "E E E I I I I"});
    // Two halves of the same shape: a station, its three coordinates, a sighted point and the
    // value for it. Each half gives "E I I I E I", so the twelve defaults are that pattern twice.
    // A first and a last field exchanged by mistake would still match the defaults and show only
    // in the filled values.
    v.push_back({"TrvInfo", 99, 2, makeRecord<FSTrvInfoC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSTrvInfoC>(i);
                     r.setFirstStation(s.t().c_str());
                     r.setFirstStationCoordinate1(s.d());
                     r.setFirstStationCoordinate2(s.d());
                     r.setFirstStationCoordinate3(s.d());
                     r.setFirstBacksight(s.t().c_str());
                     r.setFirstBacksightValue(s.d());
                     r.setLastStation(s.t().c_str());
                     r.setLastStationCoordinate1(s.d());
                     r.setLastStationCoordinate2(s.d());
                     r.setLastStationCoordinate3(s.d());
                     r.setLastForesight(s.t().c_str());
                     r.setLastForesightValue(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSTrvInfoC>(i);
                     return TokensT{tokT(r.getFirstStation()),
                                    tokD(r.getFirstStationCoordinate1()),
                                    tokD(r.getFirstStationCoordinate2()),
                                    tokD(r.getFirstStationCoordinate3()),
                                    tokT(r.getFirstBacksight()),
                                    tokD(r.getFirstBacksightValue()),
                                    tokT(r.getLastStation()),
                                    tokD(r.getLastStationCoordinate1()),
                                    tokD(r.getLastStationCoordinate2()),
                                    tokD(r.getLastStationCoordinate3()),
                                    tokT(r.getLastForesight()),
                                    tokD(r.getLastForesightValue())};
                 },
                 "E I I I E I E I I I E I"});
    v.push_back({"TrvAdjustment", 100, 2, makeRecord<FSTrvAdjustmentC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSTrvAdjustmentC>(i);
                     r.setPointId(s.t().c_str());
                     r.setKind(static_cast<int16_t>(1 + s.n(30000)));
                     r.setCoordinate1(s.d());
                     r.setCoordinate2(s.d());
                     r.setCoordinate3(s.d());
                     r.setResidual1(s.d());
                     r.setResidual2(s.d());
                     r.setResidual3(s.d());
                     r.setResidual4(s.d());
                     r.setText(s.t().c_str());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSTrvAdjustmentC>(i);
                     return TokensT{tokT(r.getPointId()),
                                    tokI(r.getKind()),
                                    tokD(r.getCoordinate1()),
                                    tokD(r.getCoordinate2()),
                                    tokD(r.getCoordinate3()),
                                    tokD(r.getResidual1()),
                                    tokD(r.getResidual2()),
                                    tokD(r.getResidual3()),
                                    tokD(r.getResidual4()),
                                    tokT(r.getText())};
                 },
                 "E 0 I I I I I I I E"});
    // No text at all: two short integers and then five doubles. Both integers are filled with at
    // least 1 plus a draw, so neither keeps its default 0 unless its value is lost.
    v.push_back({"TrvResult", 101, 2, makeRecord<FSTrvResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSTrvResultC>(i);
                     r.setResult(static_cast<int16_t>(1 + s.n(30000)));
                     r.setCount(static_cast<int16_t>(1 + s.n(30000)));
                     r.setValue1(s.d());
                     r.setValue2(s.d());
                     r.setValue3(s.d());
                     r.setValue4(s.d());
                     r.setValue5(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSTrvResultC>(i);
                     return TokensT{tokI(r.getResult()),
                                    tokI(r.getCount()),
                                    tokD(r.getValue1()),
                                    tokD(r.getValue2()),
                                    tokD(r.getValue3()),
                                    tokD(r.getValue4()),
                                    tokD(r.getValue5())};
                 },
                 "0 0 I I I I I"});
    // Content type 2 like its neighbours, but its doubles have the default Z, while the other
    // entries of that content type have I. Copying the default string of a neighbour would
    // therefore fail.
    v.push_back({"PrincipalPT", 102, 2, makeRecord<FSPrincipalPTC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSPrincipalPTC>(i);
                     r.setPointId(s.t().c_str());
                     // The kind is drawn with the small bound of 4 and passed without a cast or an
                     // added 1, unlike the number below it.
                     r.setElementKind(s.n(4));
                     r.setValue1(s.d());
                     r.setValue2(s.d());
                     r.setValue3(s.d());
                     r.setNumber(static_cast<int16_t>(1 + s.n(30000)));
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSPrincipalPTC>(i);
                     return TokensT{tokT(r.getPointId()),
                                    tokI(r.getElementKind()),
                                    tokD(r.getValue1()),
                                    tokD(r.getValue2()),
                                    tokD(r.getValue3()),
                                    tokI(r.getNumber())};
                 },
                 "E 0 Z Z Z 0"});
    // Five fields, with the point id in front and the remark at the end, and three doubles between
    // them. The defaults "E Z Z Z E" read the same in both directions, so they would not reveal
    // the two texts being exchanged; the filled texts would.
    v.push_back({"StoResult", 103, 1, makeRecord<FSStoResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSStoResultC>(i);
                     r.setPointId(s.t().c_str());
                     r.setValue1(s.d());
                     r.setValue2(s.d());
                     r.setValue3(s.d());
                     r.setRemark(s.t().c_str());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSStoResultC>(i);
                     return TokensT{tokT(r.getPointId()),
                                    tokD(r.getValue1()),
                                    tokD(r.getValue2()),
                                    tokD(r.getValue3()),
                                    tokT(r.getRemark())};
                 },
                 "E Z Z Z E"});
    // The smallest record of the table, with three fields. The double stands between the two
    // texts, so the reader must not group the texts together.
    v.push_back({"CssPT", 104, 1, makeRecord<FSCssPTC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSCssPTC>(i);
                     r.setPointId(s.t().c_str());
                     r.setValue(s.d());
                     r.setSecondText(s.t().c_str());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSCssPTC>(i);
                     return TokensT{tokT(r.getPointId()),
                                    tokD(r.getValue()),
                                    tokT(r.getSecondText())};
                 },
                 "E Z E"});
    // The first of five records whose members are written directly instead of through setters, so
    // no setter cuts or ends the texts and putText has to do it. Eight tokens. The whole numbers
    // of a new record are not 0: both counts start at 2147483647, the largest 32-bit signed value,
    // and the short number at -1.
    v.push_back({"SoaStnInfo", 105, 2, makeRecord<FSSoaStnInfoC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSSoaStnInfoC>(i);
                     putText(r.m_stationId, s.t());
                     r.m_value1 = s.d();
                     // Up to about a million, far below the default 2147483647, so a filled count
                     // cannot be taken for an untouched one.
                     r.m_count1 = 1 + s.n(1000000);
                     r.m_count2 = 1 + s.n(1000000);
                     r.m_number = static_cast<int16_t>(1 + s.n(30000));
                     r.m_value2 = s.d();
                     putText(r.m_text2, s.t());
                     putText(r.m_text3, s.t());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSSoaStnInfoC>(i);
                     return TokensT{tokT(r.m_stationId),
                                    tokD(r.m_value1),
                                    tokI(r.m_count1),
                                    tokI(r.m_count2),
                                    tokI(r.m_number),
                                    tokD(r.m_value2),
                                    tokT(r.m_text2),
                                    tokT(r.m_text3)};
                 },
                 "E I 2147483647 2147483647 -1 I E E"});
    // Six tokens: two ids, a double, a number and two texts. The number has the same member name
    // as in the station record above but another width and default: there it is a short integer
    // that starts at -1, here it starts at 2147483647, which needs 32 bits. That is why the filler
    // draws up to a million and has no cast.
    v.push_back({"SoaTgInfo", 106, 2, makeRecord<FSSoaTgInfoC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSSoaTgInfoC>(i);
                     putText(r.m_id1, s.t());
                     putText(r.m_id2, s.t());
                     r.m_value = s.d();
                     r.m_number = 1 + s.n(1000000);
                     putText(r.m_text3, s.t());
                     putText(r.m_text4, s.t());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSSoaTgInfoC>(i);
                     return TokensT{tokT(r.m_id1),
                                    tokT(r.m_id2),
                                    tokD(r.m_value),
                                    tokI(r.m_number),
                                    tokT(r.m_text3),
                                    tokT(r.m_text4)};
                 },
                 "E E I 2147483647 E E"});
    // Thirteen tokens. The three whole numbers have three different defaults, 2147483647, -1 and 1
    // in that order, so exchanging any two of them already shows on a new record. Then come four
    // angles and two more values, which look alike in the defaults as six I.
    v.push_back({"SoaMeas", 107, 2, makeRecord<FSSoaMeasC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSSoaMeasC>(i);
                     putText(r.m_id1, s.t());
                     putText(r.m_id2, s.t());
                     r.m_set = 1 + s.n(1000000);
                     r.m_number2 = static_cast<int16_t>(1 + s.n(30000));
                     r.m_number3 = static_cast<int16_t>(1 + s.n(30000));
                     r.m_angle1 = s.d();
                     r.m_angle2 = s.d();
                     r.m_angle3 = s.d();
                     r.m_angle4 = s.d();
                     r.m_value5 = s.d();
                     r.m_value6 = s.d();
                     putText(r.m_text3, s.t());
                     putText(r.m_text4, s.t());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSSoaMeasC>(i);
                     return TokensT{tokT(r.m_id1),
                                    tokT(r.m_id2),
                                    tokI(r.m_set),
                                    tokI(r.m_number2),
                                    tokI(r.m_number3),
                                    tokD(r.m_angle1),
                                    tokD(r.m_angle2),
                                    tokD(r.m_angle3),
                                    tokD(r.m_angle4),
                                    tokD(r.m_value5),
                                    tokD(r.m_value6),
                                    tokT(r.m_text3),
                                    tokT(r.m_text4)};
                 },
                 "E E 2147483647 -1 1 I I I I I I E E"});
    // Two ids and eight doubles, with no whole number, so ten tokens. The eight results can be
    // told apart only by their filled values.
    v.push_back({"SoaResult", 108, 2, makeRecord<FSSoaResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSSoaResultC>(i);
                     putText(r.m_id1, s.t());
                     putText(r.m_id2, s.t());
                     r.m_result1 = s.d();
                     r.m_result2 = s.d();
                     r.m_result3 = s.d();
                     r.m_result4 = s.d();
                     r.m_result5 = s.d();
                     r.m_result6 = s.d();
                     r.m_result7 = s.d();
                     r.m_result8 = s.d();
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSSoaResultC>(i);
                     return TokensT{tokT(r.m_id1),
                                    tokT(r.m_id2),
                                    tokD(r.m_result1),
                                    tokD(r.m_result2),
                                    tokD(r.m_result3),
                                    tokD(r.m_result4),
                                    tokD(r.m_result5),
                                    tokD(r.m_result6),
                                    tokD(r.m_result7),
                                    tokD(r.m_result8)};
                 },
                 "E E I I I I I I I I"});
    // Fifteen tokens: one id, two whole numbers and twelve doubles. Both numbers start at
    // 2147483647. In contrast to the other sets-of-angles records there is just one text, so the
    // doubles start at the fourth token.
    v.push_back({"SoaResultForCycle", 109, 2, makeRecord<FSSoaResultForCycleC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSSoaResultForCycleC>(i);
                     putText(r.m_id, s.t());
                     r.m_cycle = 1 + s.n(1000000);
                     r.m_number2 = 1 + s.n(1000000);
                     r.m_value1 = s.d();
                     r.m_value2 = s.d();
                     r.m_value3 = s.d();
                     r.m_value4 = s.d();
                     r.m_value5 = s.d();
                     r.m_value6 = s.d();
                     r.m_value7 = s.d();
                     r.m_value8 = s.d();
                     r.m_value9 = s.d();
                     r.m_value10 = s.d();
                     r.m_value11 = s.d();
                     r.m_value12 = s.d();
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSSoaResultForCycleC>(i);
                     return TokensT{tokT(r.m_id),
                                    tokI(r.m_cycle),
                                    tokI(r.m_number2),
                                    tokD(r.m_value1),
                                    tokD(r.m_value2),
                                    tokD(r.m_value3),
                                    tokD(r.m_value4),
                                    tokD(r.m_value5),
                                    tokD(r.m_value6),
                                    tokD(r.m_value7),
                                    tokD(r.m_value8),
                                    tokD(r.m_value9),
                                    tokD(r.m_value10),
                                    tokD(r.m_value11),
                                    tokD(r.m_value12)};
                 },
                 "E 2147483647 2147483647 I I I I I I I I I I I I"});
    // Holds three whole points and five doubles of its own: 3 * 7 + 5 = 26 tokens, the length of
    // the default string. The points are filled by index but read back in blob order, so the draws
    // and the tokens do not run in parallel here.
    v.push_back({"TraStationInfo", 92, 1, makeRecord<FSTraStationInfoC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSTraStationInfoC>(i);
                     for (int k = 0; k < 3; ++k)
                     {
                         // A new point for each round, so no field can carry over from the round
                         // before. It ends with the round, so the record has to take over the
                         // values in setPoint.
                         FSTraPointC p;
                         fillTraPoint(p, s);
                         r.setPoint(k, p);
                     }
                     // Drawn in the order in which the reader lists them after the points: the
                     // angle, then both distances and both heights, with true before false each
                     // time.
                     r.setTraverseAngle(s.d());
                     r.setDistance(true, s.d());
                     r.setDistance(false, s.d());
                     r.setHeight(true, s.d());
                     r.setHeight(false, s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSTraStationInfoC>(i);
                     TokensT t;
                     // Index 1 is filled second, with values 8 to 14 of the sequence, but is read
                     // last, as tokens 15 to 21; index 2 takes its place as tokens 8 to 14.
                     // Reading in index order would pass the default check, as the three points
                     // have equal defaults, and then put the filled values in the wrong places.
                     for (int k : {0, 2, 1}) // blob order: backsight, station, foresight
                     {
                         FSTraPointC p;
                         r.getPoint(k, p);
                         traPointTokens(t, p);
                     }
                     // A braced list is evaluated from left to right and keeps that order, so
                     // these five become tokens 22 to 26.
                     for (double d : {r.getTraverseAngle(), r.getDistance(true), r.getDistance(false), r.getHeight(true),
                                      r.getHeight(false)})
                         t.push_back(tokD(d));
                     return t;
                 },
                 "E E 0 I I I I E E 0 I I I I E E 0 I I I I I I I I I"});
    // This record is itself a traverse point with a role in front, so the helpers take the record
    // directly, where the station record passes separate points. One role and seven point fields
    // give eight tokens.
    v.push_back({"TraTargetPoint", 97, 1, makeRecord<FSTraTargetPointC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSTraTargetPointC>(i);
                     // Drawn before the point fields and read before them too; moving the draw
                     // would give every later field another value.
                     r.setRole(static_cast<int16_t>(s.n(5)));
                     fillTraPoint(r, s);
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSTraTargetPointC>(i);
                     // The list starts with the role alone, and traPointTokens appends the point's
                     // seven tokens behind it.
                     TokensT t{tokI(r.getRole())};
                     traPointTokens(t, r);
                     return t;
                 },
                 "0 E E 0 I I I I"});
    return v;
}

// Gives a record its job: the own job name where the class carries one, the
// fieldbook job name otherwise (the tolerance set ignores it).
inline void setRecordJob(FSItemC& item, const char* job)
{
    // The pointer form of dynamic_cast gives nullptr for another class instead of throwing, so the
    // two kinds can be tried in turn. The own name is tried first, and an item that matched both
    // would get only that one. An item of neither kind is left unchanged and nothing reports it.
    // Call this before storeRecord, so that the name is there when the record is stored.
    if (auto* own = dynamic_cast<FSOwnJobItemC*>(&item))
        own->setOwnJobName(job);
    else if (auto* fb = dynamic_cast<FSFieldbookItemC*>(&item))
        fb->setJobName(job);
}

// The stored fields in blob order: the intersection-point road records store
// the type byte and their fields, without the fieldbook header.
inline TokensT storedTokens(const CaseT& c, FSItemC& item)
{
    // Both ends of the range belong to it. The test goes by the code of the case, so it holds only
    // while the codes between these two constants belong to intersection-point road records;
    // another class given a code in between would lose its header tokens here.
    if (c.type < FS_ITEM_IP_ROAD_PRINCIPAL_POINT || c.type > FS_ITEM_IP_ROAD_CROSS_SECTION_POINT)
        return allTokens(c, item);
    // The type byte is put in front by hand, because the token reader of a case gives only the
    // fields of its class. A case with four field tokens would give five here.
    TokensT out{tokI(item.getItemType())};
    for (auto& t : c.tokens(item))
        out.push_back(t);
    return out;
}

// Stores a case's record the way its program does.
inline bool storeRecord(const CaseT& c, FSItemC& item)
{
    // The choice goes by the content type of the case, and the cast then relies on the item being
    // the tolerance set. In this table that is code 52 alone; a second class with this content
    // type would need a branch of its own.
    if (c.contentType == FS_CONTENT_TOLERANCE)
        return as<FSTolTraverseC>(item).storeInToleranceJob();
    // Passes on the result of the store, so the caller has to check it before it uses the record's
    // reference.
    return item.store();
}

} // namespace recordcases
