// Blobs byte for byte against hex written from the record layouts: numbers
// little-endian, doubles as their 8 raw bytes (INVALID_DOUBLE is
// FF FF FF FF FF FF EF 7F), texts with one byte 0.
#include <cstring>
#include <string>

#include "RecordCases.h"
#include "StorageFixture.h"

using namespace storagetest;

namespace
{

// Wraps a raw count of seconds for the records' setTimeStamp. The tests pass 0x01020304 and
// 0x0A0B0C0D, whose four bytes all differ, so the hex shows the stored byte order: 04030201 and
// 0D0C0B0A.
TimeStampT stamp(uint32_t seconds)
{
    TimeStampT t;
    t.setSeconds(seconds); // any seconds, valid stamp or not
    return t;
}

// Runs the record's own write into a local buffer and turns the bytes written, type byte first,
// into upper-case hex, so a test compares one whole blob. After a failed write it returns a text
// that no hex string can equal, so the comparison fails and shows the reason.
std::string hexOf(FSItemC& item)
{
    uint8_t buffer[FSOStrStreamC::RECORD_BUFFER];
    FSOStrStreamC out(buffer, sizeof buffer);
    if (!item.write(out))
        return "write failed";
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // The buffer is not initialised, so the loop has to stop at getLength(); bytes past it have no
    // defined value.
    for (size_t i = 0; i < out.getLength(); ++i)
    {
        // High half first: the byte 0x4D gives '4' and then 'D'.
        hex += digits[buffer[i] >> 4];
        hex += digits[buffer[i] & 15];
    }
    return hex;
}

// A text as it is stored: its characters and one byte 0.
std::string textHex(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // The unsigned type keeps the shift and the index non-negative for bytes from 0x80 up, also
    // where plain char is signed.
    for (unsigned char c : text)
    {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    // The closing 0 is added even for an empty text, which gives just "00".
    return hex + "00";
}

// These are std::string objects so that + can join them with literals; two bare literals cannot be
// added and are put side by side instead. Mind the names: D_ONE_HALF is 1.5 and D_TWO_HALF is 2.5,
// while 0.5 is D_HALF.
const std::string D_INVALID = "FFFFFFFFFFFFEF7F";
const std::string D_ZERO = "0000000000000000";
const std::string D_HALF = "000000000000E03F";
const std::string D_ONE = "000000000000F03F";
const std::string D_ONE_HALF = "000000000000F83F";
const std::string D_TWO = "0000000000000040";
const std::string D_TWO_HALF = "0000000000000440";
const std::string D_HUNDRED = "0000000000005940";
const std::string D_TWO_HUNDRED = "0000000000006940";
// The fieldbook header of a new record: no time stamp, application 0, 0.
const std::string NEW_HEADER = "FFFFFFFF" "00" "00";

// The 8 raw bytes of any double, little-endian, as hex.
std::string dHex(double v)
{
    uint64_t bits = 0;
    // Copying the bytes reads the double's bit pattern without converting its value or breaking
    // the aliasing rules.
    std::memcpy(&bits, &v, sizeof bits);
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (int i = 0; i < 8; ++i)
    {
        // Shifting by 8 * i picks the lowest byte first, so 815.0 with the bits 0x4089780000000000
        // ends in 788940.
        const unsigned b = static_cast<unsigned>(bits >> (8 * i)) & 0xFF;
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// Both records are checked against the same string for the fields after the type byte, so a change
// to that part of one layout alone fails here. The mining record then adds its second height and
// remark. Neither blob has a time stamp or application bytes.
TEST(RecordBlobs, FixedPointAndMiningFixedPointShareFieldsOneToSeven)
{
    FSFixedPointC point;
    point.setPointId("P1");
    point.setPointClass(2);
    point.setEasting(1.0);
    point.setNorthing(2.0);
    point.setCode("C");
    // type, id, class, easting, northing, height (none), code
    const std::string fields2to7 = "503100" "02" + D_ONE + D_TWO + D_INVALID + "4300";
    EXPECT_EQ(hexOf(point), "12" + fields2to7);

    FSUgtFixedPointC mining;
    mining.setPointId("P1");
    mining.setPointClass(2);
    mining.setEasting(1.0);
    mining.setNorthing(2.0);
    mining.setCode("C");
    mining.setSecondHeight(0.5);
    mining.setRemark("R");
    EXPECT_EQ(hexOf(mining), "38" + fields2to7 + D_HALF + "5200");
}

// Values are chosen so that most neighbours differ and a swapped pair shows up. The reflector
// constant and the fourth link are left unset to pin their defaults, 0.0 and FFFFFFFF.
TEST(RecordBlobs, MeasurementWithItsFourLinks)
{
    FSMeasurementC m;
    m.setTimeStamp(stamp(0x01020304u));
    m.setAppId(107);
    m.setAppSubId(6);
    m.setPointId("M1");
    m.setHz(0.5);
    m.setV(1.0);
    m.setSlopeDistance(100.0);
    m.setTargetHeight(1.5);
    m.setKindBits(1);
    m.setHasDistance(true);
    m.setCompensatorOn(true);
    // The flags 178 and 176 stay unset, so the six state bytes read 01 01 00 01 00 01 and show
    // which place belongs to which flag.
    m.setStatus179Flag(true);
    m.setHzRight(true);
    m.setEdmType(6);
    m.setReflectorKind(2);
    // Only the record number of a link reaches the blob, as four bytes: 0x7FFFFF becomes FFFF7F00.
    // Neither the first argument 3 nor the item type can be found in the expected hex.
    m.setCorrectionsRef(FSRecordRefT::make(3, 0x7FFFFF, FS_ITEM_CORRECTIONS));
    m.setStationRef(FSRecordRefT::make(3, 5, FS_ITEM_STATION));
    m.setOrientationRef(FSRecordRefT::make(3, 6, FS_ITEM_ORIENTATION_RESULT));
    m.setPurpose(4);
    m.setFace(2);
    m.setSampleCount(1);
    const std::string expected = "0A" "04030201" "6B" "06"       // header
                                 "4D3100" + D_HALF + D_ONE + D_HUNDRED + D_ONE_HALF + // id, Hz, V, S, th
                                 "01" "01" "01" "00" "01" "00" "01" + // kind, six states
                                 D_ZERO + "0600" "0200" +             // constant, EDM mode, prism
                                 "FFFF7F00" "05000000" "06000000" "FFFFFFFF" + // links
                                 "0400" "0200" "0100";                // purpose, face, count
    EXPECT_EQ(hexOf(m), expected);
}

// The size adds up as 1 type byte, 2 for the code number, 1 for the object type, 2 * 17 for code
// and description, and 8 * (17 + 17 + 1 + 1) for the attributes: 4 + 34 + 288 = 326. A text of 16
// characters takes 17 bytes with its 0.
TEST(RecordBlobs, CodeRecordAtItsLargestTakes326Bytes)
{
    FSCodelistC code;
    const std::string full = "ABCDEFGHIJKLMNOP";
    code.setCodeNo(-2);
    code.setObjectType(3);
    code.setCode(full.c_str());
    code.setDescription(full.c_str());
    std::string expected = "14" "FEFF" "03" + textHex(full) + textHex(full);
    for (int a = 0; a < 8; ++a)
    {
        code.setAttributeName(a, full.c_str());
        code.setAttributeValue(a, full.c_str());
        code.setAttributeType(a, 0x103); // held wide, stored as its low byte
        code.setAttributeFlag(a, 2);
        expected += textHex(full) + textHex(full) + "03" "02";
    }
    const std::string hex = hexOf(code);
    // Two hex digits stand for one byte. Checking the size apart from the content tells a wrong
    // length from a wrong value.
    EXPECT_EQ(hex.size(), 2u * 326u);
    EXPECT_EQ(hex, expected);
}

// The deltas are stored easting first (1.0, 2.0) but the base point northing first (200.0, 100.0).
// The four values differ, so putting either pair the other way round fails.
TEST(RecordBlobs, RemoteHeightStoresTheBaseNorthingBeforeTheBaseEasting)
{
    FSRemoteHeightResultC r;
    r.setRemoteHeight(2.5);
    r.setPointId("T");
    r.setBasePointId("B");
    r.setDeltaEasting(1.0);
    r.setDeltaNorthing(2.0);
    r.setBaseEasting(100.0);
    r.setBaseNorthing(200.0);
    r.setBaseHeight(0.5);
    EXPECT_EQ(hexOf(r), "11" "FFFFFFFF" "00" "00" + D_TWO_HALF + "5400" "4200" + D_ONE + D_TWO + D_TWO_HUNDRED +
                            D_HUNDRED + D_HALF);
}

TEST(RecordBlobs, FreeAndThematicCodingDifferOnlyInTypeAndTrailingPointId)
{
    FSFreeCodingValueC freeCoding;
    FSThematicCodingValueC thematic;
    // The casts give both list elements one pointer type, without which the type of the list could
    // not be deduced. Filling through the common base gives both records the same values.
    for (FSCodingValueC* c : {static_cast<FSCodingValueC*>(&freeCoding), static_cast<FSCodingValueC*>(&thematic)})
    {
        c->setTimeStamp(stamp(0x0A0B0C0Du));
        c->setAppId(107);
        c->setCode("TREE");
        c->setDescription("Oak");
        c->setAttributeValue(0, "12");
        c->setAttributeType(0, 1);
        c->setAttributeValue(7, "x");
        c->setAttributeType(7, 3);
    }
    thematic.setPointId("P9");
    // Attributes 1 to 6 are unset and take two bytes each, an empty text and type 0, which makes
    // the 12 zero bytes between attribute 0 and attribute 7.
    const std::string body = "0D0C0B0A" "6B" "00" "5452454500" "4F616B00" "313200" "01" "00" "00" "00" "00" "00" "00"
                             "00" "00" "00" "00" "00" "00" "7800" "03";
    EXPECT_EQ(hexOf(freeCoding), "0C" + body);
    EXPECT_EQ(hexOf(thematic), "0D" + body + "503900");
}

TEST(RecordBlobs, FlagsAndSmallFieldsAsTheLayoutsSay)
{
    FSOrientationResultC orientation; // face flag 1, second to fourth values unset
    EXPECT_EQ(hexOf(orientation), "07" "FFFFFFFF" "00" "00" "00" + D_ZERO + "01" "0000" + D_ZERO + D_INVALID + "00" +
                                      D_INVALID + D_INVALID);
    FSStationResidualC residual; // the flag -1 is stored as 255
    EXPECT_EQ(hexOf(residual), "05" "FFFFFFFF" "00" "00" + D_ZERO + D_ZERO + D_ZERO + D_ZERO + D_ZERO + D_ZERO +
                                   "00" "FF");
    FSAreaResultC area;
    area.setPointCount(0x0102);
    // The sign is not kept: -2.5 is expected back as D_TWO_HALF, which is +2.5. A stored -2.5
    // would end in 04C0 instead of 0440.
    area.setVolumeHeight(-2.5);
    EXPECT_EQ(hexOf(area), "10" "FFFFFFFF" "00" "00" "0201" + D_ZERO + D_ZERO + D_TWO_HALF + D_ZERO + D_ZERO);
    FSCodelistNameC name;
    name.setName("Korvex");
    EXPECT_EQ(hexOf(name), "13" + textHex("Korvex"));
}


TEST(RecordBlobs, AlignmentEndRecordIsTheTypeAndTheFixed815)
{
    FSR3dEndC end;
    EXPECT_EQ(hexOf(end), "4C" "0000000000788940");
    // Ties the literal above to its number, so the hex is shown to be 815.0 and not just any eight
    // bytes.
    EXPECT_EQ(dHex(815.0), "0000000000788940");
}

// 1 + 3 + 16 + 3 + 16 + 8 bytes: the layout's 47, not the 45 its example
// counts.
TEST(RecordBlobs, AlignmentLineBetweenTwoCharacterIdsTakes47Bytes)
{
    // The points differ only in their first coordinate, 1000 against 1100, so the length 100.0
    // agrees with them.
    FSR3dLineC line(FSR3dPointC("A1", 1000.0, 2000.0), FSR3dPointC("B2", 1100.0, 2000.0), 100.0);
    const std::string hex = hexOf(line);
    EXPECT_EQ(hex, "4D" "413100" "0000000000408F40" "0000000000409F40" "423200" "0000000000309140"
                   "0000000000409F40" + D_HUNDRED);
    EXPECT_EQ(hex.size(), 2u * 47u);
}

// The common part is id and two coordinates of both points, then the length. Each element is
// checked as its own type byte, this same segment and its own values, so a field added to the
// shared part breaks all three comparisons.
TEST(RecordBlobs, AlignmentElementsWriteTheirOwnValuesAfterTheSegment)
{
    const FSR3dPointC a("S", 1.0, 2.0);
    const FSR3dPointC b("E", 2.0, 1.0);
    const std::string segment = "5300" + D_ONE + D_TWO + "4500" + D_TWO + D_ONE + D_HUNDRED;
    // The straight side of a spiral is INVALID_DOUBLE; start radius first.
    FSR3dSpiralC spiral(a, b, 100.0, INVALID_DOUBLE, 250.0);
    EXPECT_EQ(hexOf(spiral), "4F" + segment + D_INVALID + "0000000000406F40");
    FSR3dCurveC curve(a, b, 100.0, 0.5);
    EXPECT_EQ(hexOf(curve), "4E" + segment + D_HALF);
    FSParabolaC parabola(a, b, 100.0, 2.5);
    EXPECT_EQ(hexOf(parabola), "50" + segment + D_TWO_HALF);
    // A new element: empty ids, every coordinate and value unset.
    FSR3dCurveC fresh;
    EXPECT_EQ(hexOf(fresh), "4E" "00" + D_INVALID + D_INVALID + "00" + D_INVALID + D_INVALID + D_INVALID + D_INVALID);

    FSR3dAlignmentC head;
    // The time stamp comes last here and no application bytes follow the type, unlike the records
    // that use NEW_HEADER. A new head has kind 2, so the later setKind(1) makes a visible change.
    EXPECT_EQ(hexOf(head), "4B" "0200" + D_INVALID + "FFFFFFFF");
    head.setKind(1);
    head.setStartChainage(0.5);
    head.setTimeStamp(stamp(0x01020304u));
    EXPECT_EQ(hexOf(head), "4B" "0100" + D_HALF + "04030201");
}

// The two texts come before all numbers, and the three doubles 10, 2 and 3 differ so that their
// order is fixed.
TEST(RecordBlobs, ArcStakeOutByArcWritesArcLengthThenTheSharedValuesAfterItsTwoTexts)
{
    FSRefArcStkArcC arc;
    arc.setPointId("P");
    arc.setSecondId("Q");
    arc.setArcLength(10.0);
    arc.setSharedValue1(2.0);
    arc.setSharedValue2(3.0);
    EXPECT_EQ(hexOf(arc), "1E" + NEW_HEADER + "5000" "5100" + dHex(10.0) + D_TWO + dHex(3.0));
    FSRefArcRadiusC radius;
    radius.setRadius(0.5);
    EXPECT_EQ(hexOf(radius), "1B" + NEW_HEADER + D_HALF);
    FSRefArcCenterPointResultC centre;
    // Unset values are 0.0 in this record, where a new alignment element has INVALID_DOUBLE.
    EXPECT_EQ(hexOf(centre), "22" + NEW_HEADER + D_ZERO + D_ZERO + D_ZERO);
}

TEST(RecordBlobs, RoadTwoDimensionalEntries)
{
    FSR2dCurveEnterC curve;
    curve.setValue(50.0);
    curve.setText("R");
    EXPECT_EQ(hexOf(curve), "57" + NEW_HEADER + dHex(50.0) + "5200");

    FSR2dMerEnterC main;
    main.setPointId("M");
    main.setValue1(1.0);
    // The chainage is stored between value 1 and value 2, so the numbered values are not next to
    // each other: 1, 2, 3, 4, 5 is value 1, chainage, value 2, value 3, value 4.
    main.setChainage(2.0);
    main.setValue2(3.0);
    main.setValue3(4.0);
    main.setValue4(5.0);
    EXPECT_EQ(hexOf(main), "54" + NEW_HEADER + "4D00" + D_ONE + D_TWO + dHex(3.0) + dHex(4.0) + dHex(5.0));
}

// Inherited values get 1 to 12 and slope values 101 to 108, so each double in the blob names the
// field it came from.
TEST(RecordBlobs, SlopeResultWritesPartOfTheInheritedFieldsInItsOwnOrder)
{
    FSR3dSlopeResultC slope;
    slope.setFirstMode(9); // not stored
    slope.setSecondMode(2);
    slope.setName("S");
    for (int n = 1; n <= 12; ++n)
        slope.setValue(n, n);
    for (int n = 1; n <= 8; ++n)
        slope.setSlopeValue(n, 100 + n);
    std::string expected = "4A" + NEW_HEADER + "02" "5300";
    // Of the twelve inherited values only these six are stored, in this order; 3, 7 and 9 to 12
    // are set above but must not appear.
    for (int n : {1, 4, 6, 8, 2, 5})
        expected += dHex(n);
    for (int n = 2; n <= 8; ++n)
        expected += dHex(100 + n);
    // Slope value 1 is written last, after 2 to 8. With it the blob holds 6 + 7 + 1 = 14 doubles.
    expected += dHex(101);
    EXPECT_EQ(hexOf(slope), expected);

    // The stake-check result it derives from writes all of its fields.
    FSR3dStakeCheckResultC check;
    check.setName("S");
    // The two bytes after the name are defaults, as nothing sets them here. The slope result puts
    // its one mode byte before the name.
    expected = "49" + NEW_HEADER + "5300" "04" "03";
    for (int n = 1; n <= 12; ++n)
    {
        check.setValue(n, n);
        expected += dHex(n);
    }
    EXPECT_EQ(hexOf(check), expected);
}

// Six different doubles make any exchange of two fields visible.
TEST(RecordBlobs, ProjectionResultHoldsSixDoublesAfterItsIdFootEastingFirst)
{
    FSProjectionResultC result;
    result.setPointId("P1");
    result.setFootEasting(1.0);
    result.setFootNorthing(2.0);
    result.setFootHeight(0.5);
    result.setAlong(100.0);
    result.setOffset(2.5);
    result.setHeightDifference(200.0);
    EXPECT_EQ(hexOf(result), "72" + NEW_HEADER + "503100" + D_ONE + D_TWO + D_HALF + D_HUNDRED + D_TWO_HALF +
                                 D_TWO_HUNDRED);
}

TEST(RecordBlobs, CogoRecordsAsTheirTablesSay)
{
    // The point id is written before the task label.
    FSXYResultC point;
    point.setPointId("P1");
    point.setTaskLabel("L");
    point.setEasting(1.0);
    point.setNorthing(2.0);
    EXPECT_EQ(hexOf(point), "26" + NEW_HEADER + "503100" "4C00" + D_ONE + D_TWO);
    // A new four-point entry has no offsets.
    FSFPEntC four;
    // Four zero bytes come first, then the two unset doubles and one more zero byte, which pins
    // what a new record stores without any setter call.
    EXPECT_EQ(hexOf(four), "30" + NEW_HEADER + "00" "00" "00" "00" + D_INVALID + D_INVALID + "00");
    FSCOGOStoResultC staked;
    staked.setPointId("S");
    // Fifth of the doubles, after four unset ones. The sign is kept here, unlike the volume height
    // of the area result.
    staked.setAngleDifference(-2.5);
    EXPECT_EQ(hexOf(staked), "29" + NEW_HEADER + "5300" + D_ZERO + D_ZERO + D_ZERO + D_ZERO + dHex(-2.5));
}

} // namespace
