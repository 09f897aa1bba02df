#pragma once
// The record classes of the COGO, reference line and arc, projection and
// road programs, and of the alignment jobs, as cases of the round-trip table (see RecordCases.h).
#include "app/storage/FSTraEntC.h"
#include "app/storage/FSBBEntC.h"
#include "app/storage/FSBDEntC.h"
#include "app/storage/FSDDEntC.h"
#include "app/storage/FSFPEntC.h"
#include "app/storage/FSDOEntC.h"
#include "app/storage/FSSPDOEntC.h"
#include "app/storage/FSExtenEntC.h"
#include "app/storage/FSCogoPlaneOffsetEnterC.h"
#include "app/storage/FSInvResultC.h"
#include "app/storage/FSXYResultC.h"
#include "app/storage/FSXXYYResultC.h"
#include "app/storage/FSDOResultC.h"
#include "app/storage/FSCogoPlaneOffsetResultC.h"
#include "app/storage/FSCOGOStoResultC.h"
#include "app/storage/FSRefLineGivenPointC.h"
#include "app/storage/FSRefArcGivenPointC.h"
#include "app/storage/FSRefArcCenterPointC.h"
#include "app/storage/FSRefLineShiftC.h"
#include "app/storage/FSRefLineOffsetC.h"
#include "app/storage/FSRefArcRadiusC.h"
#include "app/storage/FSRefArcResultC.h"
#include "app/storage/FSRefArcStkPtC.h"
#include "app/storage/FSRefArcStkArcC.h"
#include "app/storage/FSRefArcStkChordC.h"
#include "app/storage/FSRefArcStkAngleC.h"
#include "app/storage/FSRefArcCenterPointResultC.h"
#include "app/storage/FSRefLineResultC.h"
#include "app/storage/FSRefLineTargetPointC.h"
#include "app/storage/FSHipTargetC.h"
#include "app/storage/FSRefPlaneResultC.h"
#include "app/storage/FSProjectionGivenPointC.h"
#include "app/storage/FSProjectionProPointC.h"
#include "app/storage/FSProjectionResultC.h"
#include "app/storage/FSProjectionStoResultC.h"
#include "app/storage/FSR2dChainEnterC.h"
#include "app/storage/FSR2dMerEnterC.h"
#include "app/storage/FSR2dStakeEnterC.h"
#include "app/storage/FSR2dStakeResultC.h"
#include "app/storage/FSR2dCurveEnterC.h"
#include "app/storage/FSR2dSpiralEnterC.h"
#include "app/storage/FSR2dCenterPointC.h"
#include "app/storage/FSR2dCenterPointResultC.h"
#include "app/storage/FSParabolaC.h"
#include "app/storage/FSR3dAlignmentC.h"
#include "app/storage/FSR3dCenterPointC.h"
#include "app/storage/FSR3dCenterPointResultC.h"
#include "app/storage/FSR3dCurveC.h"
#include "app/storage/FSR3dEndC.h"
#include "app/storage/FSR3dEnterC.h"
#include "app/storage/FSR3dLineC.h"
#include "app/storage/FSR3dSlopeResultC.h"
#include "app/storage/FSR3dSpiralC.h"

namespace recordcases
{

inline void addProgramCases(std::vector<CaseT>& v)
{
    v.push_back({"TraEnt", 44, 1, makeRecord<FSTraEntC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSTraEntC>(i);
                     r.setFromPointId(s.t().c_str());
                     r.setAzimuth(s.d());
                     r.setDistance(s.d());
                     r.setOffset(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSTraEntC>(i);
                     return TokensT{tokT(r.getFromPointId()), tokD(r.getAzimuth()), tokD(r.getDistance()), tokD(r.getOffset())};
                 },
                 "E Z Z Z"});
    v.push_back({"BBEnt", 45, 1, makeRecord<FSBBEntC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSBBEntC>(i);
                     r.setPointId1(s.t().c_str());
                     r.setPointId2(s.t().c_str());
                     r.setAzimuth1(s.d());
                     r.setAzimuth2(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSBBEntC>(i);
                     return TokensT{tokT(r.getPointId1()), tokT(r.getPointId2()), tokD(r.getAzimuth1()), tokD(r.getAzimuth2())};
                 },
                 "E E Z Z"});
    v.push_back({"BDEnt", 46, 1, makeRecord<FSBDEntC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSBDEntC>(i);
                     r.setPointId1(s.t().c_str());
                     r.setPointId2(s.t().c_str());
                     r.setAzimuth(s.d());
                     r.setDistance(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSBDEntC>(i);
                     return TokensT{tokT(r.getPointId1()), tokT(r.getPointId2()), tokD(r.getAzimuth()), tokD(r.getDistance())};
                 },
                 "E E Z Z"});
    v.push_back({"DDEnt", 47, 1, makeRecord<FSDDEntC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSDDEntC>(i);
                     r.setPointId1(s.t().c_str());
                     r.setPointId2(s.t().c_str());
                     r.setDistance1(s.d());
                     r.setDistance2(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSDDEntC>(i);
                     return TokensT{tokT(r.getPointId1()), tokT(r.getPointId2()), tokD(r.getDistance1()), tokD(r.getDistance2())};
                 },
                 "E E Z Z"});
    v.push_back({"FPEnt", 48, 1, makeRecord<FSFPEntC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSFPEntC>(i);
                     r.setPointId1(s.t().c_str());
                     r.setPointId2(s.t().c_str());
                     r.setPointId3(s.t().c_str());
                     r.setPointId4(s.t().c_str());
                     r.setOffset1(s.d());
                     r.setOffset2(s.d());
                     r.setTaskLabel(s.t().c_str());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSFPEntC>(i);
                     return TokensT{tokT(r.getPointId1()), tokT(r.getPointId2()), tokT(r.getPointId3()), tokT(r.getPointId4()), tokD(r.getOffset1()), tokD(r.getOffset2()), tokT(r.getTaskLabel())};
                 },
                 "E E E E I I E"});
    v.push_back({"DOEnt", 49, 1, makeRecord<FSDOEntC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSDOEntC>(i);
                     r.setLineStartId(s.t().c_str());
                     r.setLineEndId(s.t().c_str());
                     r.setPointId(s.t().c_str());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSDOEntC>(i);
                     return TokensT{tokT(r.getLineStartId()), tokT(r.getLineEndId()), tokT(r.getPointId())};
                 },
                 "E E E"});
    v.push_back({"SPDOEnt", 50, 1, makeRecord<FSSPDOEntC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSSPDOEntC>(i);
                     r.setLineStartId(s.t().c_str());
                     r.setLineEndId(s.t().c_str());
                     r.setDistance(s.d());
                     r.setOffset(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSSPDOEntC>(i);
                     return TokensT{tokT(r.getLineStartId()), tokT(r.getLineEndId()), tokD(r.getDistance()), tokD(r.getOffset())};
                 },
                 "E E Z Z"});
    v.push_back({"ExtenEnt", 51, 1, makeRecord<FSExtenEntC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSExtenEntC>(i);
                     r.setLineStartId(s.t().c_str());
                     r.setLineEndId(s.t().c_str());
                     r.setThirdPointId(s.t().c_str());
                     r.setExtension(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSExtenEntC>(i);
                     return TokensT{tokT(r.getLineStartId()), tokT(r.getLineEndId()), tokT(r.getThirdPointId()), tokD(r.getExtension())};
                 },
                 "E E E Z"});
    v.push_back({"CogoPlaneOffsetEnter", 42, 1, makeRecord<FSCogoPlaneOffsetEnterC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSCogoPlaneOffsetEnterC>(i);
                     r.setPlanePointId1(s.t().c_str());
                     r.setPlanePointId2(s.t().c_str());
                     r.setPlanePointId3(s.t().c_str());
                     r.setPointId(s.t().c_str());
                     r.setTaskLabel(s.t().c_str());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSCogoPlaneOffsetEnterC>(i);
                     return TokensT{tokT(r.getPlanePointId1()), tokT(r.getPlanePointId2()), tokT(r.getPlanePointId3()), tokT(r.getPointId()), tokT(r.getTaskLabel())};
                 },
                 "E E E E E"});
    v.push_back({"InvResult", 37, 1, makeRecord<FSInvResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSInvResultC>(i);
                     r.setFromPointId(s.t().c_str());
                     r.setToPointId(s.t().c_str());
                     r.setGrade(s.d());
                     r.setHorizontalDistance(s.d());
                     r.setAzimuth(s.d());
                     r.setSlopeDistance(s.d());
                     r.setHeightDifference(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSInvResultC>(i);
                     return TokensT{tokT(r.getFromPointId()), tokT(r.getToPointId()), tokD(r.getGrade()), tokD(r.getHorizontalDistance()), tokD(r.getAzimuth()), tokD(r.getSlopeDistance()), tokD(r.getHeightDifference())};
                 },
                 "E E Z Z Z Z Z"});
    v.push_back({"XYResult", 38, 1, makeRecord<FSXYResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSXYResultC>(i);
                     r.setPointId(s.t().c_str());
                     r.setTaskLabel(s.t().c_str());
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSXYResultC>(i);
                     return TokensT{tokT(r.getPointId()), tokT(r.getTaskLabel()), tokD(r.getEasting()), tokD(r.getNorthing())};
                 },
                 "E E Z Z"});
    v.push_back({"XXYYResult", 39, 1, makeRecord<FSXXYYResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSXXYYResultC>(i);
                     r.setTaskLabel(s.t().c_str());
                     r.setPointId1(s.t().c_str());
                     r.setEasting1(s.d());
                     r.setNorthing1(s.d());
                     r.setPointId2(s.t().c_str());
                     r.setEasting2(s.d());
                     r.setNorthing2(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSXXYYResultC>(i);
                     return TokensT{tokT(r.getTaskLabel()), tokT(r.getPointId1()), tokD(r.getEasting1()), tokD(r.getNorthing1()), tokT(r.getPointId2()), tokD(r.getEasting2()), tokD(r.getNorthing2())};
                 },
                 "E E Z Z E Z Z"});
    v.push_back({"DOResult", 40, 1, makeRecord<FSDOResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSDOResultC>(i);
                     r.setPointId(s.t().c_str());
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setDistance(s.d());
                     r.setOffset(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSDOResultC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getEasting()), tokD(r.getNorthing()), tokD(r.getDistance()), tokD(r.getOffset())};
                 },
                 "E Z Z Z Z"});
    v.push_back({"CogoPlaneOffsetResult", 43, 1, makeRecord<FSCogoPlaneOffsetResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSCogoPlaneOffsetResultC>(i);
                     r.setPointId(s.t().c_str());
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                     r.setOffset(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSCogoPlaneOffsetResultC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getEasting()), tokD(r.getNorthing()), tokD(r.getHeight()), tokD(r.getOffset())};
                 },
                 "E Z Z Z Z"});
    v.push_back({"COGOStoResult", 41, 1, makeRecord<FSCOGOStoResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSCOGOStoResultC>(i);
                     r.setPointId(s.t().c_str());
                     r.setDesignHeight(s.d());
                     r.setTargetHeight(s.d());
                     r.setDistanceDifference(s.d());
                     r.setHeightDifference(s.d());
                     r.setAngleDifference(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSCOGOStoResultC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getDesignHeight()), tokD(r.getTargetHeight()), tokD(r.getDistanceDifference()), tokD(r.getHeightDifference()), tokD(r.getAngleDifference())};
                 },
                 "E Z Z Z Z Z"});
    v.push_back({"RefLineGivenPoint", 23, 1, makeRecord<FSRefLineGivenPointC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSRefLineGivenPointC>(i);
                     r.setPointId(s.t().c_str());
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSRefLineGivenPointC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getEasting()), tokD(r.getNorthing()), tokD(r.getHeight())};
                 },
                 "E Z Z Z"});
    v.push_back({"RefArcGivenPoint", 26, 1, makeRecord<FSRefArcGivenPointC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSRefArcGivenPointC>(i);
                     r.setPointId(s.t().c_str());
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSRefArcGivenPointC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getEasting()), tokD(r.getNorthing()), tokD(r.getHeight())};
                 },
                 "E Z Z Z"});
    v.push_back({"RefArcCenterPoint", 33, 1, makeRecord<FSRefArcCenterPointC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSRefArcCenterPointC>(i);
                     r.setPointId(s.t().c_str());
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSRefArcCenterPointC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getEasting()), tokD(r.getNorthing()), tokD(r.getHeight())};
                 },
                 "E Z Z Z"});
    v.push_back({"RefLineShift", 24, 1, makeRecord<FSRefLineShiftC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSRefLineShiftC>(i);
                     r.setShift1(s.d());
                     r.setShift2(s.d());
                     r.setShift3(s.d());
                     r.setShift4(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSRefLineShiftC>(i);
                     return TokensT{tokD(r.getShift1()), tokD(r.getShift2()), tokD(r.getShift3()), tokD(r.getShift4())};
                 },
                 "Z Z Z Z"});
    v.push_back({"RefLineOffset", 25, 1, makeRecord<FSRefLineOffsetC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSRefLineOffsetC>(i);
                     r.setPointId(s.t().c_str());
                     r.setValue1(s.d());
                     r.setValue2(s.d());
                     r.setValue3(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSRefLineOffsetC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getValue1()), tokD(r.getValue2()), tokD(r.getValue3())};
                 },
                 "E Z Z Z"});
    v.push_back({"RefArcRadius", 27, 1, makeRecord<FSRefArcRadiusC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSRefArcRadiusC>(i);
                     r.setRadius(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSRefArcRadiusC>(i);
                     return TokensT{tokD(r.getRadius())};
                 },
                 "Z"});
    v.push_back({"RefArcResult", 28, 1, makeRecord<FSRefArcResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSRefArcResultC>(i);
                     r.setId1(s.t().c_str());
                     r.setId2(s.t().c_str());
                     r.setId3(s.t().c_str());
                     r.setId4(s.t().c_str());
                     r.setValue1(s.d());
                     r.setValue2(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSRefArcResultC>(i);
                     return TokensT{tokT(r.getId1()), tokT(r.getId2()), tokT(r.getId3()), tokT(r.getId4()), tokD(r.getValue1()), tokD(r.getValue2())};
                 },
                 "E E E E Z Z"});
    v.push_back({"RefArcStkPt", 29, 1, makeRecord<FSRefArcStkPtC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSRefArcStkPtC>(i);
                     r.setPointId(s.t().c_str());
                     r.setModeValue(s.d());
                     r.setSharedValue1(s.d());
                     r.setSharedValue2(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSRefArcStkPtC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getModeValue()), tokD(r.getSharedValue1()), tokD(r.getSharedValue2())};
                 },
                 "E Z Z Z"});
    v.push_back({"RefArcStkArc", 30, 1, makeRecord<FSRefArcStkArcC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSRefArcStkArcC>(i);
                     r.setPointId(s.t().c_str());
                     r.setSecondId(s.t().c_str());
                     r.setArcLength(s.d());
                     r.setSharedValue1(s.d());
                     r.setSharedValue2(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSRefArcStkArcC>(i);
                     return TokensT{tokT(r.getPointId()), tokT(r.getSecondId()), tokD(r.getArcLength()), tokD(r.getSharedValue1()), tokD(r.getSharedValue2())};
                 },
                 "E E Z Z Z"});
    v.push_back({"RefArcStkChord", 31, 1, makeRecord<FSRefArcStkChordC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSRefArcStkChordC>(i);
                     r.setPointId(s.t().c_str());
                     r.setSecondId(s.t().c_str());
                     r.setChordLength(s.d());
                     r.setSharedValue1(s.d());
                     r.setSharedValue2(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSRefArcStkChordC>(i);
                     return TokensT{tokT(r.getPointId()), tokT(r.getSecondId()), tokD(r.getChordLength()), tokD(r.getSharedValue1()), tokD(r.getSharedValue2())};
                 },
                 "E E Z Z Z"});
    v.push_back({"RefArcStkAngle", 32, 1, makeRecord<FSRefArcStkAngleC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSRefArcStkAngleC>(i);
                     r.setPointId(s.t().c_str());
                     r.setSecondId(s.t().c_str());
                     r.setAngle(s.d());
                     r.setSharedValue1(s.d());
                     r.setSharedValue2(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSRefArcStkAngleC>(i);
                     return TokensT{tokT(r.getPointId()), tokT(r.getSecondId()), tokD(r.getAngle()), tokD(r.getSharedValue1()), tokD(r.getSharedValue2())};
                 },
                 "E E Z Z Z"});
    v.push_back({"RefArcCenterPointResult", 34, 1, makeRecord<FSRefArcCenterPointResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSRefArcCenterPointResultC>(i);
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSRefArcCenterPointResultC>(i);
                     return TokensT{tokD(r.getEasting()), tokD(r.getNorthing()), tokD(r.getHeight())};
                 },
                 "Z Z Z"});
    v.push_back({"RefLineResult", 35, 1, makeRecord<FSRefLineResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSRefLineResultC>(i);
                     r.setPointId(s.t().c_str());
                     r.setResult1(s.d());
                     r.setResult2(s.d());
                     r.setResult3(s.d());
                     r.setResult4(s.d());
                     r.setResult5(s.d());
                     r.setResult6(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSRefLineResultC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getResult1()), tokD(r.getResult2()), tokD(r.getResult3()), tokD(r.getResult4()), tokD(r.getResult5()), tokD(r.getResult6())};
                 },
                 "E Z Z Z Z Z Z"});
    v.push_back({"RefLineTargetPoint", 36, 1, makeRecord<FSRefLineTargetPointC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSRefLineTargetPointC>(i);
                     r.setLabel(s.t().c_str());
                     r.setPointId(s.t().c_str());
                     r.setSecondId(s.t().c_str());
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                     r.setValue4(s.d());
                     r.setValue5(s.d());
                     r.setValue6(s.d());
                     r.setValue7(s.d());
                     r.setValue8(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSRefLineTargetPointC>(i);
                     return TokensT{tokT(r.getLabel()), tokT(r.getPointId()), tokT(r.getSecondId()), tokD(r.getEasting()), tokD(r.getNorthing()), tokD(r.getHeight()), tokD(r.getValue4()), tokD(r.getValue5()), tokD(r.getValue6()), tokD(r.getValue7()), tokD(r.getValue8())};
                 },
                 "E E E Z Z Z Z Z Z Z Z"});
    v.push_back({"HipTarget", 71, 1, makeRecord<FSHipTargetC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSHipTargetC>(i);
                     r.setPointId(s.t().c_str());
                     r.setCode(s.t().c_str());
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSHipTargetC>(i);
                     return TokensT{tokT(r.getPointId()), tokT(r.getCode()), tokD(r.getEasting()), tokD(r.getNorthing()), tokD(r.getHeight())};
                 },
                 "E E Z Z Z"});
    v.push_back({"RefPlaneResult", 98, 1, makeRecord<FSRefPlaneResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSRefPlaneResultC>(i);
                     r.setPointId(s.t().c_str());
                     r.setValue1(s.d());
                     r.setValue2(s.d());
                     r.setValue3(s.d());
                     r.setValue4(s.d());
                     r.setValue5(s.d());
                     r.setValue6(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSRefPlaneResultC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getValue1()), tokD(r.getValue2()), tokD(r.getValue3()), tokD(r.getValue4()), tokD(r.getValue5()), tokD(r.getValue6())};
                 },
                 "E Z Z Z Z Z Z"});
    v.push_back({"ProjectionGivenPoint", 112, 1, makeRecord<FSProjectionGivenPointC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSProjectionGivenPointC>(i);
                     r.setPointId(s.t().c_str());
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSProjectionGivenPointC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getEasting()), tokD(r.getNorthing()), tokD(r.getHeight())};
                 },
                 "E Z Z Z"});
    v.push_back({"ProjectionProPoint", 113, 1, makeRecord<FSProjectionProPointC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSProjectionProPointC>(i);
                     r.setPointId(s.t().c_str());
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSProjectionProPointC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getEasting()), tokD(r.getNorthing()), tokD(r.getHeight())};
                 },
                 "E Z Z Z"});
    v.push_back({"ProjectionResult", 114, 1, makeRecord<FSProjectionResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSProjectionResultC>(i);
                     r.setPointId(s.t().c_str());
                     r.setFootEasting(s.d());
                     r.setFootNorthing(s.d());
                     r.setFootHeight(s.d());
                     r.setAlong(s.d());
                     r.setOffset(s.d());
                     r.setHeightDifference(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSProjectionResultC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getFootEasting()), tokD(r.getFootNorthing()), tokD(r.getFootHeight()), tokD(r.getAlong()), tokD(r.getOffset()), tokD(r.getHeightDifference())};
                 },
                 "E Z Z Z Z Z Z"});
    v.push_back({"ProjectionStoResult", 115, 1, makeRecord<FSProjectionStoResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSProjectionStoResultC>(i);
                     r.setPointId(s.t().c_str());
                     r.setStakeValue1(s.d());
                     r.setStakeValue2(s.d());
                     r.setStakeValue3(s.d());
                     r.setStakeValue4(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSProjectionStoResultC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getStakeValue1()), tokD(r.getStakeValue2()), tokD(r.getStakeValue3()), tokD(r.getStakeValue4())};
                 },
                 "E Z Z Z Z"});
    v.push_back({"R2dChainEnter", 83, 1, makeRecord<FSR2dChainEnterC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSR2dChainEnterC>(i);
                     r.setChainage(s.d());
                     r.setText1(s.t().c_str());
                     r.setText2(s.t().c_str());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSR2dChainEnterC>(i);
                     return TokensT{tokD(r.getChainage()), tokT(r.getText1()), tokT(r.getText2())};
                 },
                 "Z E E"});
    v.push_back({"R2dMerEnter", 84, 1, makeRecord<FSR2dMerEnterC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSR2dMerEnterC>(i);
                     r.setPointId(s.t().c_str());
                     r.setValue1(s.d());
                     r.setChainage(s.d());
                     r.setValue2(s.d());
                     r.setValue3(s.d());
                     r.setValue4(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSR2dMerEnterC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getValue1()), tokD(r.getChainage()), tokD(r.getValue2()), tokD(r.getValue3()), tokD(r.getValue4())};
                 },
                 "E Z Z Z Z Z"});
    v.push_back({"R2dStakeEnter", 85, 1, makeRecord<FSR2dStakeEnterC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSR2dStakeEnterC>(i);
                     r.setChainage(s.d());
                     r.setStakeValue2(s.d());
                     r.setStakeValue3(s.d());
                     r.setStakeValue4(s.d());
                     r.setStakeValue5(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSR2dStakeEnterC>(i);
                     return TokensT{tokD(r.getChainage()), tokD(r.getStakeValue2()), tokD(r.getStakeValue3()), tokD(r.getStakeValue4()), tokD(r.getStakeValue5())};
                 },
                 "Z Z Z Z Z"});
    v.push_back({"R2dStakeResult", 86, 1, makeRecord<FSR2dStakeResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSR2dStakeResultC>(i);
                     r.setPointId(s.t().c_str());
                     r.setResultValue1(s.d());
                     r.setResultValue2(s.d());
                     r.setResultValue3(s.d());
                     r.setResultValue4(s.d());
                     r.setResultValue5(s.d());
                     r.setResultValue6(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSR2dStakeResultC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getResultValue1()), tokD(r.getResultValue2()), tokD(r.getResultValue3()), tokD(r.getResultValue4()), tokD(r.getResultValue5()), tokD(r.getResultValue6())};
                 },
                 "E Z Z Z Z Z Z"});
    v.push_back({"R2dCurveEnter", 87, 1, makeRecord<FSR2dCurveEnterC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSR2dCurveEnterC>(i);
                     r.setValue(s.d());
                     r.setText(s.t().c_str());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSR2dCurveEnterC>(i);
                     return TokensT{tokD(r.getValue()), tokT(r.getText())};
                 },
                 "Z E"});
    v.push_back({"R2dSpiralEnter", 88, 1, makeRecord<FSR2dSpiralEnterC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSR2dSpiralEnterC>(i);
                     r.setValue1(s.d());
                     r.setValue2(s.d());
                     r.setValue3(s.d());
                     r.setText(s.t().c_str());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSR2dSpiralEnterC>(i);
                     return TokensT{tokD(r.getValue1()), tokD(r.getValue2()), tokD(r.getValue3()), tokT(r.getText())};
                 },
                 "Z Z Z E"});
    v.push_back({"R2dCenterPoint", 89, 1, makeRecord<FSR2dCenterPointC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSR2dCenterPointC>(i);
                     r.setPointId(s.t().c_str());
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSR2dCenterPointC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getEasting()), tokD(r.getNorthing()), tokD(r.getHeight())};
                 },
                 "E Z Z Z"});
    v.push_back({"R2dCenterPointResult", 90, 1, makeRecord<FSR2dCenterPointResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSR2dCenterPointResultC>(i);
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSR2dCenterPointResultC>(i);
                     return TokensT{tokD(r.getEasting()), tokD(r.getNorthing()), tokD(r.getHeight())};
                 },
                 "Z Z Z"});
    // Road 3D records of the measurement job.
    v.push_back({"R3dEnter", 72, 1, makeRecord<FSR3dEnterC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSR3dEnterC>(i);
                     r.setAlignmentName(s.t().c_str());
                     r.setProfileName(s.t().c_str());
                     r.setMode(static_cast<int16_t>(-2 - s.n(100)));
                     for (int n = 1; n <= 5; ++n)
                         r.setValue(n, s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSR3dEnterC>(i);
                     TokensT t{tokT(r.getAlignmentName()), tokT(r.getProfileName()), tokI(r.getMode())};
                     for (int n = 1; n <= 5; ++n)
                         t.push_back(tokD(r.getValue(n)));
                     return t;
                 },
                 "E E 4 Z Z Z Z Z"});
    v.push_back({"R3dStakeCheckResult", 73, 1, makeRecord<FSR3dStakeCheckResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSR3dStakeCheckResultC>(i);
                     r.setName(s.t().c_str());
                     r.setFirstMode(static_cast<uint8_t>(200 + s.n(50)));
                     r.setSecondMode(static_cast<uint8_t>(s.n(4)));
                     for (int n = 1; n <= 12; ++n)
                         r.setValue(n, s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSR3dStakeCheckResultC>(i);
                     TokensT t{tokT(r.getName()), tokI(r.getFirstMode()), tokI(r.getSecondMode())};
                     for (int n = 1; n <= 12; ++n)
                         t.push_back(tokD(r.getValue(n)));
                     return t;
                 },
                 "E 4 3 Z Z Z Z Z Z Z Z Z Z Z Z"});
    // Only the stored fields, in the slope result's own order.
    v.push_back({"R3dSlopeResult", 74, 1, makeRecord<FSR3dSlopeResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSR3dSlopeResultC>(i);
                     r.setSecondMode(static_cast<uint8_t>(s.n(4)));
                     r.setName(s.t().c_str());
                     for (int n : {1, 2, 4, 5, 6, 8})
                         r.setValue(n, s.d());
                     for (int n = 1; n <= 8; ++n)
                         r.setSlopeValue(n, s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSR3dSlopeResultC>(i);
                     TokensT t{tokI(r.getSecondMode()), tokT(r.getName())};
                     for (int n : {1, 4, 6, 8, 2, 5})
                         t.push_back(tokD(r.getValue(n)));
                     for (int n = 2; n <= 8; ++n)
                         t.push_back(tokD(r.getSlopeValue(n)));
                     t.push_back(tokD(r.getSlopeValue(1)));
                     return t;
                 },
                 "3 E Z Z Z Z Z Z Z Z Z Z Z Z Z Z"});
    v.push_back({"R3dCenterPoint", 81, 1, makeRecord<FSR3dCenterPointC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSR3dCenterPointC>(i);
                     r.setPointId(s.t().c_str());
                     r.setX(s.d());
                     r.setY(s.d());
                     r.setHeight(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSR3dCenterPointC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getX()), tokD(r.getY()), tokD(r.getHeight())};
                 },
                 "E Z Z Z"});
    v.push_back({"R3dCenterPointResult", 82, 1, makeRecord<FSR3dCenterPointResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSR3dCenterPointResultC>(i);
                     r.setDeltaX(s.d());
                     r.setDeltaY(s.d());
                     r.setDeltaHeight(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSR3dCenterPointResultC>(i);
                     return TokensT{tokD(r.getDeltaX()), tokD(r.getDeltaY()), tokD(r.getDeltaHeight())};
                 },
                 "Z Z Z"});

    // Records of the alignment jobs (content type 4).
    static constexpr auto pointTokens = [](const FSR3dPointC& p) {
        return TokensT{tokT(p.getPointId()), tokD(p.getX()), tokD(p.getY())};
    };
    static constexpr auto segmentFill = [](FSR3dSegmentC& r, SeqT& s) {
        r.setStartPoint(FSR3dPointC(s.t().c_str(), s.d(), s.d()));
        r.setEndPoint(FSR3dPointC(s.t().c_str(), s.d(), s.d()));
        r.setLength(s.d());
    };
    static constexpr auto segmentTokens = [](FSR3dSegmentC& r) {
        TokensT t = pointTokens(r.getStartPoint());
        for (auto& e : pointTokens(r.getEndPoint()))
            t.push_back(e);
        t.push_back(tokD(r.getLength()));
        return t;
    };
    v.push_back({"R3dAlignment", 75, 4, makeRecord<FSR3dAlignmentC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSR3dAlignmentC>(i);
                     r.setKind(static_cast<int16_t>(s.n(2)));
                     r.setStartChainage(s.d());
                     r.setTimeStamp(TimeStampT::fromDate(2024, 5, 1 + s.n(28), 8, 9, 10));
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSR3dAlignmentC>(i);
                     return TokensT{tokI(r.getKind()), tokD(r.getStartChainage()),
                                    tokI(static_cast<int32_t>(r.getTimeStamp().getSeconds()))};
                 },
                 "2 I -1"});
    v.push_back({"R3dLine", 77, 4, makeRecord<FSR3dLineC>,
                 [](FSItemC& i, SeqT& s) { segmentFill(as<FSR3dSegmentC>(i), s); },
                 [](FSItemC& i) { return segmentTokens(as<FSR3dSegmentC>(i)); }, "E I I E I I I"});
    v.push_back({"R3dCurve", 78, 4, makeRecord<FSR3dCurveC>,
                 [](FSItemC& i, SeqT& s) {
                     segmentFill(as<FSR3dSegmentC>(i), s);
                     as<FSR3dCurveC>(i).setRadius(s.d());
                 },
                 [](FSItemC& i) {
                     TokensT t = segmentTokens(as<FSR3dSegmentC>(i));
                     t.push_back(tokD(as<FSR3dCurveC>(i).getRadius()));
                     return t;
                 },
                 "E I I E I I I I"});
    v.push_back({"R3dSpiral", 79, 4, makeRecord<FSR3dSpiralC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSR3dSpiralC>(i);
                     segmentFill(r, s);
                     r = FSR3dSpiralC(r.getStartPoint(), r.getEndPoint(), r.getLength(), s.d(), s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSR3dSpiralC>(i);
                     TokensT t = segmentTokens(r);
                     t.push_back(tokD(r.getStartRadius()));
                     t.push_back(tokD(r.getEndRadius()));
                     return t;
                 },
                 "E I I E I I I I I"});
    v.push_back({"Parabola", 80, 4, makeRecord<FSParabolaC>,
                 [](FSItemC& i, SeqT& s) {
                     segmentFill(as<FSR3dSegmentC>(i), s);
                     as<FSParabolaC>(i).setParameter(s.d());
                 },
                 [](FSItemC& i) {
                     TokensT t = segmentTokens(as<FSR3dSegmentC>(i));
                     t.push_back(tokD(as<FSParabolaC>(i).getParameter()));
                     return t;
                 },
                 "E I I E I I I I"});
    v.push_back({"R3dEnd", 76, 4, makeRecord<FSR3dEndC>, [](FSItemC&, SeqT&) {},
                 [](FSItemC&) { return TokensT{tokD(FSR3dEndC::END_MARK)}; }, "d:4089780000000000"});
}

} // namespace recordcases
