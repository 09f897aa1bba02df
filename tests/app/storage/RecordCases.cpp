// The case table of RecordCases.h.
#include "RecordCases.h"

#include "RecordCasesPrograms.h"

namespace recordcases
{

// Builds the table that describes record classes as data, so that one general test body can serve
// them all. An entry pairs a maker with a fill, which puts values drawn from a sequence into a
// record, and a reader, which turns the fields into a list of tokens. The last text gives the
// tokens of a record nobody has filled. Fill, reader and text of an entry depend on each other: a
// field added to a class needs a place in all three, and the reader and the text must keep the
// same order.
std::vector<CaseT> cases()
{
    std::vector<CaseT> v;
    v.push_back({"FixedPoint", 18, 2, makeRecord<FSFixedPointC>,
                 [](FSItemC& i, SeqT& s) {
                     // The reference matters: a plain auto would copy the record, and the setters
                     // would then change the copy only.
                     auto& r = as<FSFixedPointC>(i);
                     // Every draw comes from the one sequence s, so the order of these calls
                     // decides which value a field gets. A draw put in between may change the
                     // values of the fields after it.
                     r.setPointId(s.t().c_str());
                     r.setPointClass(1);
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                     r.setCode(s.t().c_str());
                 },
                 [](FSItemC& i) {
                     // Tokens are listed in the order in which the fields are stored, as the blob
                     // test for this record shows: id, class, easting, northing, height, code.
                     auto& r = as<FSFixedPointC>(i);
                     return TokensT{tokT(r.getPointId()), tokI(r.getPointClass()), tokD(r.getEasting()),
                                    tokD(r.getNorthing()), tokD(r.getHeight()), tokT(r.getCode())};
                 },
                 "E 0 I I I E"});
    // Repeats the fields of the fixed point and adds the second height and remark at the end. The
    // second height starts unset (I), like the coordinates.
    v.push_back({"UgtFixedPoint", 56, 2, makeRecord<FSUgtFixedPointC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSUgtFixedPointC>(i);
                     r.setPointId(s.t().c_str());
                     // Class 2 here and 1 in the fixed point; both differ from the 0 of a new
                     // record, so a class that was lost would show.
                     r.setPointClass(2);
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                     r.setCode(s.t().c_str());
                     r.setSecondHeight(s.d());
                     r.setRemark(s.t().c_str());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSUgtFixedPointC>(i);
                     return TokensT{tokT(r.getPointId()), tokI(r.getPointClass()), tokD(r.getEasting()),
                                    tokD(r.getNorthing()),  tokD(r.getHeight()),     tokT(r.getCode()),
                                    tokD(r.getSecondHeight()), tokT(r.getRemark())};
                 },
                 "E 0 I I I E I E"});
    // Twelve doubles with no text between them, so only the order tells them apart. All start at
    // 0.0, the scale factor included: a new record does not start with a factor of 1.
    v.push_back({"Corrections", 9, 1, makeRecord<FSCorrectionsC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSCorrectionsC>(i);
                     r.setAtmosphericPpm(s.d());
                     r.setPressureHeight(s.d());
                     r.setDryTemperature(s.d());
                     r.setPressure(s.d());
                     r.setReductionHeight(s.d());
                     r.setOffsetCentralMeridian(s.d());
                     r.setScaleFactorCentralMeridian(s.d());
                     r.setProjectionPpm(s.d());
                     r.setIndividualPpm(s.d());
                     r.setHeightReductionPpm(s.d());
                     r.setRefractionCoefficient(s.d());
                     r.setRelativeHumidity(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSCorrectionsC>(i);
                     return TokensT{tokD(r.getAtmosphericPpm()),
                                    tokD(r.getPressureHeight()),
                                    tokD(r.getDryTemperature()),
                                    tokD(r.getPressure()),
                                    tokD(r.getReductionHeight()),
                                    tokD(r.getOffsetCentralMeridian()),
                                    tokD(r.getScaleFactorCentralMeridian()),
                                    tokD(r.getProjectionPpm()),
                                    tokD(r.getIndividualPpm()),
                                    tokD(r.getHeightReductionPpm()),
                                    tokD(r.getRefractionCoefficient()),
                                    tokD(r.getRelativeHumidity())};
                 },
                 "Z Z Z Z Z Z Z Z Z Z Z Z"});
    // The longest list of single fields in this function, with 22 tokens: the id, four doubles,
    // the kind, six states, the constant, two device numbers, four links and three closing
    // numbers.
    v.push_back({"Measurement", 10, 1, makeRecord<FSMeasurementC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSMeasurementC>(i);
                     r.setPointId(s.t().c_str());
                     r.setHz(s.d());
                     r.setV(s.d());
                     r.setSlopeDistance(s.d());
                     r.setTargetHeight(s.d());
                     r.setKindBits(static_cast<uint8_t>(s.n(4)));
                     // The states are mixed on purpose to differ from one another. The flags 178
                     // and 176 are set here and left unset in the blob test, while the compensator
                     // and flag 179 are the other way round, so the two tests together cover all
                     // of them.
                     r.setHasDistance(true);
                     r.setCompensatorOn(false);
                     r.setStatus178Flag(true);
                     r.setStatus179Flag(false);
                     r.setStatus176Flag(true);
                     r.setHzRight(true);
                     r.setReflectorConstant(s.d());
                     r.setEdmType(static_cast<int16_t>(s.n(10)));
                     r.setReflectorKind(static_cast<int16_t>(s.n(11)));
                     r.setPurpose(static_cast<int16_t>(s.n(9)));
                     // Adding 1 keeps a drawn 0 from giving face 0, which is the value of a new
                     // record and would hide a lost field.
                     r.setFace(static_cast<uint16_t>(1 + s.n(2)));
                     r.setSampleCount(static_cast<uint16_t>(s.n(100)));
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSMeasurementC>(i);
                     // Valid held links come back without a search.
                     FSRecordRefT c, st, o, cod;
                     // The four getters hand the link back through their argument and their return
                     // values are not looked at. The token thus shows whatever the argument holds
                     // after the call. The fill above sets no link, and a new record gives -1 for
                     // all four.
                     r.getCorrectionsRef(c);
                     r.getStationRef(st);
                     r.getOrientationRef(o, true);
                     r.getLinkedRef(cod);
                     return TokensT{tokT(r.getPointId()),
                                    tokD(r.getHz()),
                                    tokD(r.getV()),
                                    tokD(r.getSlopeDistance()),
                                    tokD(r.getTargetHeight()),
                                    tokI(r.getKindBits()),
                                    tokI(r.hasDistance()),
                                    tokI(r.isCompensatorOn()),
                                    tokI(r.getStatus178Flag()),
                                    tokI(r.getStatus179Flag()),
                                    tokI(r.getStatus176Flag()),
                                    tokI(r.isHzRight()),
                                    tokD(r.getReflectorConstant()),
                                    tokI(r.getEdmType()),
                                    tokI(r.getReflectorKind()),
                                    tokLink(c),
                                    tokLink(st),
                                    tokLink(o),
                                    tokLink(cod),
                                    tokI(r.getPurpose()),
                                    tokI(r.getFace()),
                                    tokI(r.getSampleCount())};
                 },
                 "E Z Z Z Z 0 0 0 0 0 0 0 Z 0 0 -1 -1 -1 -1 0 0 0"});
    // One text and three doubles. The offsets of a new record are 0.0, not unset.
    v.push_back({"3DOffset", 22, 1, makeRecord<FS3DOffsetC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FS3DOffsetC>(i);
                     r.setPointId(s.t().c_str());
                     r.setFirstOffset(s.d());
                     r.setSecondOffset(s.d());
                     r.setThirdOffset(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FS3DOffsetC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getFirstOffset()), tokD(r.getSecondOffset()),
                                    tokD(r.getThirdOffset())};
                 },
                 "E Z Z Z"});
    // A station starts with 0.0 in its coordinates and heights, where the fixed points start with
    // unset ones. Copying the text of one entry to the other would therefore be wrong, although
    // the fields look alike.
    v.push_back({"Station", 2, 1, makeRecord<FSStationC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSStationC>(i);
                     r.setPointId(s.t().c_str());
                     r.setCode(s.t().c_str());
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                     r.setInstrumentHeight(s.d());
                     r.setSecondHeight(s.d());
                     r.setRemark(s.t().c_str());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSStationC>(i);
                     return TokensT{tokT(r.getPointId()),   tokT(r.getCode()),
                                    tokD(r.getEasting()),   tokD(r.getNorthing()),
                                    tokD(r.getHeight()),    tokD(r.getInstrumentHeight()),
                                    tokD(r.getSecondHeight()), tokT(r.getRemark())};
                 },
                 "E E Z Z Z Z Z E"});
    // Shared by two record classes with the same setters; auto& lets it take either one. It has to
    // be static, because the lambdas in the entries capture nothing and could not call a plain
    // local object.
    static constexpr auto targetFill = [](auto& r, SeqT& s) {
        r.setPointId(s.t().c_str());
        r.setCode(s.t().c_str());
        r.setStationId(s.t().c_str());
        r.setEasting(s.d());
        r.setNorthing(s.d());
        r.setHeight(s.d());
    };
    // Counterpart of targetFill. Its six tokens must keep the order of the text "E E E Z Z Z" that
    // both entries below use.
    static constexpr auto targetTokens = [](auto& r) {
        return TokensT{tokT(r.getPointId()), tokT(r.getCode()),     tokT(r.getStationId()),
                       tokD(r.getEasting()), tokD(r.getNorthing()), tokD(r.getHeight())};
    };
    v.push_back({"FreeStationTargetPoint", 3, 1, makeRecord<FSFreeStationTargetPointC>,
                 [](FSItemC& i, SeqT& s) { targetFill(as<FSFreeStationTargetPointC>(i), s); },
                 [](FSItemC& i) { return targetTokens(as<FSFreeStationTargetPointC>(i)); }, "E E E Z Z Z"});
    // Differs from the free station target in class and type number only; 68 is 0x44 as a type
    // byte.
    v.push_back({"HeightTransferTargetPoint", 68, 1,
                 makeRecord<FSHeightTransferTargetPointC>,
                 [](FSItemC& i, SeqT& s) { targetFill(as<FSHeightTransferTargetPointC>(i), s); },
                 [](FSItemC& i) { return targetTokens(as<FSHeightTransferTargetPointC>(i)); }, "E E E Z Z Z"});
    // Holds four doubles and no text, so nothing but the order separates the values.
    v.push_back({"StationResult", 4, 1, makeRecord<FSStationResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSStationResultC>(i);
                     r.setSigmaEasting(s.d());
                     r.setSigmaNorthing(s.d());
                     r.setSigmaHeight(s.d());
                     r.setSigmaPosition(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSStationResultC>(i);
                     return TokensT{tokD(r.getSigmaEasting()), tokD(r.getSigmaNorthing()), tokD(r.getSigmaHeight()),
                                    tokD(r.getSigmaPosition())};
                 },
                 "Z Z Z Z"});
    // The point id comes after the six doubles, not at the front as in most of the other records
    // here.
    v.push_back({"StationResidual", 5, 1, makeRecord<FSStationResidualC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSStationResidualC>(i);
                     r.setHzResidual(s.d());
                     r.setDistanceResidual(s.d());
                     r.setHeightResidual(s.d());
                     r.setFourthValue(s.d());
                     r.setFifthValue(s.d());
                     r.setSixthValue(s.d());
                     r.setPointId(s.t().c_str());
                     // The setter takes a 16-bit number but the blob has one byte for it. An
                     // argument of 200 stays below 256, so the drawn value is meant to fit that
                     // byte.
                     r.setResidualFlag(static_cast<int16_t>(s.n(200)));
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSStationResidualC>(i);
                     // The mask makes the token independent of how the flag is held. A new record
                     // has -1, which is stored as FF; -1 & 0xFF and 255 & 0xFF both give the 255
                     // in the text below.
                     return TokensT{tokD(r.getHzResidual()),   tokD(r.getDistanceResidual()),
                                    tokD(r.getHeightResidual()), tokD(r.getFourthValue()),
                                    tokD(r.getFifthValue()),   tokD(r.getSixthValue()),
                                    tokT(r.getPointId()),      tokI(r.getResidualFlag() & 0xFF)};
                 },
                 "Z Z Z Z Z Z E 255"});
    // The remark stands between the height and the second height, so the text "E E 0 Z Z Z E Z"
    // has its third E near the end.
    v.push_back({"OrientationTargetPoint", 6, 1, makeRecord<FSOrientationTargetPointC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSOrientationTargetPointC>(i);
                     r.setPointId(s.t().c_str());
                     r.setCode(s.t().c_str());
                     // 250 is below 256, so the cast to one byte is not meant to cut the drawn
                     // number.
                     r.setTargetKind(static_cast<uint8_t>(s.n(250)));
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                     r.setRemark(s.t().c_str());
                     r.setSecondHeight(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSOrientationTargetPointC>(i);
                     return TokensT{tokT(r.getPointId()),  tokT(r.getCode()),   tokI(r.getTargetKind()),
                                    tokD(r.getEasting()),  tokD(r.getNorthing()), tokD(r.getHeight()),
                                    tokT(r.getRemark()),   tokD(r.getSecondHeight())};
                 },
                 "E E 0 Z Z Z E Z"});
    v.push_back({"OrientationResult", 7, 1, makeRecord<FSOrientationResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSOrientationResultC>(i);
                     r.setPointId(s.t().c_str());
                     r.setAzimuth(s.d());
                     // The flag is 1 in a new record, so false is the value that proves the setter
                     // and the storage work; true would pass even if the field were lost.
                     r.setOrientationFlag(false);
                     r.setTargetCount(static_cast<int16_t>(s.n(30)));
                     r.setResultValue(s.d());
                     r.setSecondResultValue(s.d());
                     // The 1 added here keeps the method away from 0, the value of a new record.
                     r.setSetupMethod(static_cast<uint8_t>(1 + s.n(6)));
                     r.setThirdResultValue(s.d());
                     r.setFourthResultValue(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSOrientationResultC>(i);
                     return TokensT{tokT(r.getPointId()),         tokD(r.getAzimuth()),
                                    tokI(r.getOrientationFlag()), tokI(r.getTargetCount()),
                                    tokD(r.getResultValue()),     tokD(r.getSecondResultValue()),
                                    tokI(r.getSetupMethod()),     tokD(r.getThirdResultValue()),
                                    tokD(r.getFourthResultValue())};
                 },
                 "E Z 1 0 Z I 0 I I"});
    // The first result value of type 7 above starts at 0.0 and the other three unset; here all
    // three residuals start at 0.0.
    v.push_back({"OrientationResidual", 8, 1, makeRecord<FSOrientationResidualC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSOrientationResidualC>(i);
                     r.setPointId(s.t().c_str());
                     r.setAngleResidual(s.d());
                     r.setDistanceResidual(s.d());
                     r.setHeightResidual(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSOrientationResidualC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getAngleResidual()), tokD(r.getDistanceResidual()),
                                    tokD(r.getHeightResidual())};
                 },
                 "E Z Z Z"});
    // Two doubles of the same kind, which only their order tells apart.
    v.push_back({"HeightTransferResult", 69, 1, makeRecord<FSHeightTransferResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSHeightTransferResultC>(i);
                     r.setSigmaHeight(s.d());
                     r.setHeightChange(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSHeightTransferResultC>(i);
                     return TokensT{tokD(r.getSigmaHeight()), tokD(r.getHeightChange())};
                 },
                 "Z Z"});
    // The id is last here, while the orientation residual has it first. Fill, reader and "Z Z E"
    // all follow that.
    v.push_back({"HeightTransferResidual", 70, 1, makeRecord<FSHeightTransferResidualC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSHeightTransferResidualC>(i);
                     r.setResidual(s.d());
                     r.setSecondValue(s.d());
                     r.setPointId(s.t().c_str());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSHeightTransferResidualC>(i);
                     return TokensT{tokD(r.getResidual()), tokD(r.getSecondValue()), tokT(r.getPointId())};
                 },
                 "Z Z E"});
    // The coordinates start at 0.0, as in the station and unlike the fixed points.
    v.push_back({"StakeoutGivenPoint", 14, 1, makeRecord<FSStakeoutGivenPointC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSStakeoutGivenPointC>(i);
                     r.setPointId(s.t().c_str());
                     r.setEasting(s.d());
                     r.setNorthing(s.d());
                     r.setHeight(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSStakeoutGivenPointC>(i);
                     return TokensT{tokT(r.getPointId()), tokD(r.getEasting()), tokD(r.getNorthing()),
                                    tokD(r.getHeight())};
                 },
                 "E Z Z Z"});
    // Only the three differences are listed; this reader names no point id.
    v.push_back({"StakeoutResult", 15, 1, makeRecord<FSStakeoutResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSStakeoutResultC>(i);
                     r.setDeltaEasting(s.d());
                     r.setDeltaNorthing(s.d());
                     r.setDeltaHeight(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSStakeoutResultC>(i);
                     return TokensT{tokD(r.getDeltaEasting()), tokD(r.getDeltaNorthing()), tokD(r.getDeltaHeight())};
                 },
                 "Z Z Z"});
    v.push_back({"AreaResult", 16, 1, makeRecord<FSAreaResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSAreaResultC>(i);
                     // 60000 fits the unsigned 16-bit count, which ends at 65535, but not a signed
                     // one, which ends at 32767. A change to a signed field could therefore show
                     // up.
                     r.setPointCount(static_cast<uint16_t>(s.n(60000)));
                     r.setArea(s.d());
                     r.setPerimeter(s.d());
                     r.setVolumeHeight(s.d());
                     r.setAreaWithHeights(s.d());
                     r.setPerimeterWithHeights(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSAreaResultC>(i);
                     return TokensT{tokI(r.getPointCount()),   tokD(r.getArea()),
                                    tokD(r.getPerimeter()),    tokD(r.getVolumeHeight()),
                                    tokD(r.getAreaWithHeights()), tokD(r.getPerimeterWithHeights())};
                 },
                 "0 Z Z Z Z Z"});
    // The base northing comes before the base easting in fill and reader alike, which is the
    // stored order: the blob test expects 200.0, the northing, before 100.0.
    v.push_back({"RemoteHeightResult", 17, 1, makeRecord<FSRemoteHeightResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSRemoteHeightResultC>(i);
                     r.setRemoteHeight(s.d());
                     r.setPointId(s.t().c_str());
                     r.setBasePointId(s.t().c_str());
                     r.setDeltaEasting(s.d());
                     r.setDeltaNorthing(s.d());
                     r.setBaseNorthing(s.d());
                     r.setBaseEasting(s.d());
                     r.setBaseHeight(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSRemoteHeightResultC>(i);
                     return TokensT{tokD(r.getRemoteHeight()),  tokT(r.getPointId()),     tokT(r.getBasePointId()),
                                    tokD(r.getDeltaEasting()),  tokD(r.getDeltaNorthing()), tokD(r.getBaseNorthing()),
                                    tokD(r.getBaseEasting()),   tokD(r.getBaseHeight())};
                 },
                 "Z E E Z Z Z Z Z"});
    // Two ids of the same kind stand side by side, so the order from, to must be the same in fill
    // and reader.
    v.push_back({"TieDistanceResult", 21, 1, makeRecord<FSTieDistanceResultC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSTieDistanceResultC>(i);
                     r.setFromPointId(s.t().c_str());
                     r.setToPointId(s.t().c_str());
                     r.setSlopeDistance(s.d());
                     r.setHorizontalDistance(s.d());
                     r.setHeightDifference(s.d());
                     r.setAzimuth(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSTieDistanceResultC>(i);
                     return TokensT{tokT(r.getFromPointId()),      tokT(r.getToPointId()),
                                    tokD(r.getSlopeDistance()),    tokD(r.getHorizontalDistance()),
                                    tokD(r.getHeightDifference()), tokD(r.getAzimuth())};
                 },
                 "E E Z Z Z Z"});
    // The id lies between the two doubles, hence "Z E Z". Type 110 is 0x6E in a blob.
    v.push_back({"StakeoutHeight", 110, 1, makeRecord<FSStakeoutHeightC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSStakeoutHeightC>(i);
                     r.setFirstValue(s.d());
                     r.setPointId(s.t().c_str());
                     r.setSecondValue(s.d());
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSStakeoutHeightC>(i);
                     return TokensT{tokD(r.getFirstValue()), tokT(r.getPointId()), tokD(r.getSecondValue())};
                 },
                 "Z E Z"});
    // With a single field, fill and reader fit into one expression each and need no local
    // reference.
    v.push_back({"StakeoutHeightResult", 111, 1, makeRecord<FSStakeoutHeightResultC>,
                 [](FSItemC& i, SeqT& s) { as<FSStakeoutHeightResultC>(i).setResultValue(s.d()); },
                 [](FSItemC& i) { return TokensT{tokD(as<FSStakeoutHeightResultC>(i).getResultValue())}; }, "Z"});
    v.push_back({"CodingScheme", 11, 1, makeRecord<FSCodingSchemeC>,
                 [](FSItemC& i, SeqT& s) {
                     // Draws one name for each of the indexes 0 to 7, in rising order; the reader
                     // below walks the same range.
                     for (int a = 0; a < 8; ++a)
                         as<FSCodingSchemeC>(i).setAttributeName(a, s.t().c_str());
                 },
                 [](FSItemC& i) {
                     // The tokens are collected in a loop, so the list is built step by step
                     // instead of in one braced list. It ends with eight tokens, one for each E
                     // below.
                     TokensT t;
                     for (int a = 0; a < 8; ++a)
                         t.push_back(tokT(as<FSCodingSchemeC>(i).getAttributeName(a)));
                     return t;
                 },
                 "E E E E E E E E"});
    // Takes the common base class, so one body fills the free and the thematic record alike. It is
    // static for the same reason as targetFill: the lambdas that call it capture nothing.
    static constexpr auto codingFill = [](FSCodingValueC& r, SeqT& s) {
        r.setCode(s.t().c_str());
        r.setDescription(s.t().c_str());
        for (int a = 0; a < 8; ++a)
        {
            r.setAttributeValue(a, s.t().c_str());
            // Types are raised by 1 so that a drawn 0 does not give type 0, which is what an unset
            // attribute has.
            r.setAttributeType(a, static_cast<uint8_t>(1 + s.n(3)));
        }
    };
    // Gives 2 + 8 * 2 = 18 tokens: code and description, then value and type of each attribute in
    // turn. Listing all values first and the types after them would not match the texts below.
    static constexpr auto codingTokens = [](FSCodingValueC& r) {
        TokensT t{tokT(r.getCode()), tokT(r.getDescription())};
        for (int a = 0; a < 8; ++a)
        {
            t.push_back(tokT(r.getAttributeValue(a)));
            t.push_back(tokI(r.getAttributeType(a)));
        }
        return t;
    };
    // The maker names the concrete class while fill and reader go through the base, so the type
    // written is still that of free coding.
    v.push_back({"FreeCodingValue", 12, 1, makeRecord<FSFreeCodingValueC>,
                 [](FSItemC& i, SeqT& s) { codingFill(as<FSCodingValueC>(i), s); },
                 [](FSItemC& i) { return codingTokens(as<FSCodingValueC>(i)); },
                 "E E E 0 E 0 E 0 E 0 E 0 E 0 E 0 E 0"});
    // Uses the same 18 tokens and adds the point id as the nineteenth. It has to be filled and
    // read after the shared part, because the blob has it at the very end.
    v.push_back({"ThematicCodingValue", 13, 1, makeRecord<FSThematicCodingValueC>,
                 [](FSItemC& i, SeqT& s) {
                     codingFill(as<FSCodingValueC>(i), s);
                     as<FSThematicCodingValueC>(i).setPointId(s.t().c_str());
                 },
                 [](FSItemC& i) {
                     TokensT t = codingTokens(as<FSCodingValueC>(i));
                     t.push_back(tokT(as<FSThematicCodingValueC>(i).getPointId()));
                     return t;
                 },
                 "E E E 0 E 0 E 0 E 0 E 0 E 0 E 0 E 0 E"});
    // A single text, stored straight after the type byte. Both codelist entries have 3 as their
    // second number.
    v.push_back({"CodelistName", 19, 3, makeRecord<FSCodelistNameC>,
                 [](FSItemC& i, SeqT& s) { as<FSCodelistNameC>(i).setName(s.t().c_str()); },
                 [](FSItemC& i) { return TokensT{tokT(as<FSCodelistNameC>(i).getName())}; }, "E"});
    // Makes 4 + 8 * 4 = 36 tokens: four for the code itself and name, value, type and flag for
    // each attribute. The code number of a new record is -1, not 0.
    v.push_back({"Codelist", 20, 3, makeRecord<FSCodelistC>,
                 [](FSItemC& i, SeqT& s) {
                     auto& r = as<FSCodelistC>(i);
                     // 30000 is below 32767, the end of the signed 16-bit range, so the cast is
                     // not meant to change the drawn number.
                     r.setCodeNo(static_cast<int16_t>(s.n(30000)));
                     r.setObjectType(static_cast<uint8_t>(s.n(4)));
                     r.setCode(s.t().c_str());
                     r.setDescription(s.t().c_str());
                     for (int a = 0; a < 8; ++a)
                     {
                         r.setAttributeName(a, s.t().c_str());
                         r.setAttributeValue(a, s.t().c_str());
                         // Type and flag are passed on without a cast, as this class takes wider
                         // numbers. The blob keeps only the low byte of the type (0x103 becomes
                         // 03), so values above 255 would not come back the same.
                         r.setAttributeType(a, 1 + s.n(3));
                         r.setAttributeFlag(a, s.n(3));
                     }
                 },
                 [](FSItemC& i) {
                     auto& r = as<FSCodelistC>(i);
                     TokensT t{tokI(r.getCodeNo()), tokI(r.getObjectType()), tokT(r.getCode()),
                               tokT(r.getDescription())};
                     for (int a = 0; a < 8; ++a)
                     {
                         t.push_back(tokT(r.getAttributeName(a)));
                         t.push_back(tokT(r.getAttributeValue(a)));
                         t.push_back(tokI(r.getAttributeType(a)));
                         t.push_back(tokI(r.getAttributeFlag(a)));
                     }
                     return t;
                 },
                 "-1 0 E E E E 0 0 E E 0 0 E E 0 0 E E 0 0 E E 0 0 E E 0 0 E E 0 0 E E 0 0"});
    // Called last, when the entries above are already in the vector, and given that same vector to
    // work on. The record classes of the programs are kept out of this function in this way.
    addProgramCases(v);
    return v;
}

} // namespace recordcases
