// The LandXML writer on real job files: the text rules, the point list and
// its names, the units, the setups and their observations, the traverse
// features, the steps as the file and the serial line get them, and the
// settings the writer borrows for the export.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "LandXmlFixture.h"
#include "app/exchange/landxml/LandXmlText.h"
#include "support/FileSizeLimitC.h"

namespace
{
using namespace landxmltest;

// Adds nothing to the fixture; it gives these tests a suite name of their own, apart from the run
// tests that share the base class.
class XMLExportTest : public LandXmlFixture
{
};

// ---- text rules --------------------------------------------------------------------

TEST(LandXmlTextTest, ValuesAreEscapedCutAndConverted)
{
    // The doubled ampersand shows that an & produced by escaping is not escaped again. The last
    // value has 128 characters: the cut keeps 126 x and one &, which then grows to 131 characters
    // of output.
    struct CaseT
    {
        std::string value;
        std::string escaped;
    } const cases[] = {
        {"A&B\"<'>", "A&amp;B&quot;&lt;&apos;&gt;"},
        {"&&", "&amp;&amp;"},
        {"plain 1", "plain 1"},
        // Cut at 127 characters before escaping: never inside an entity.
        {std::string(126, 'x') + "&&", std::string(126, 'x') + "&amp;"},
    };
    for (const CaseT& c : cases)
    {
        std::string out;
        escapeXmlValue(c.value.c_str(), out);
        EXPECT_EQ(out, c.escaped) << c.value;
    }

    // The literal is split after \xB0 because the C would otherwise be read as a further hex
    // digit. Six characters, three of them above ASCII, become nine bytes and a terminator, which
    // fit the 16 in place.
    char text[16] = "\xB0" "C \xE9t\xE9";
    ASSERT_TRUE(latin1ToUtf8(text, sizeof text));
    EXPECT_EQ(std::string(text), "\xC2\xB0" "C \xC3\xA9t\xC3\xA9");
    // Two accented letters take two bytes each, the a one and the terminator one. When that does
    // not fit, the text must stay as it was and not be half converted.
    char tight[4] = "\xE9\xE9" "a";
    EXPECT_FALSE(latin1ToUtf8(tight, sizeof tight)) << "six bytes do not fit four";
    EXPECT_EQ(std::string(tight), "\xE9\xE9" "a");

    // Works on Latin-1 text, before any conversion to UTF-8: slash, colon and the multiplication
    // sign \xD7 each become an underscore, while the letter \xE9 may stand in a name and is kept.
    std::string name = "TPSSetupID_A/B:\xE9\xD7";
    makeXmlName(name);
    EXPECT_EQ(name, "TPSSetupID_A_B_\xE9_");
}

// Numbers are written as "%.6f" writes them, to the character: exact ties
// at the seventh decimal (k/128) round to even, as the C library does.
TEST(LandXmlTextTest, SixDecimalsAreThoseOfPrintf)
{
    // 1/128 is exactly 0.0078125 and rounds down to 0.007812, while 3/128 is 0.0234375 and rounds
    // up to 0.023438, each to the even digit. Negative zero keeps its sign, as printf writes it.
    const double values[] = {0.0, -0.0, 1.0 / 128, 3.0 / 128, -5.0 / 128, 2.0000005, 0.9999995, 1234567.8901234,
                             -9876543.21, 1e-7, 4.9e-7, 1e22, -1.7976931348623157e308, 5e-324, 100.125};
    for (const double v : values)
    {
        // The largest negative double needs a sign, 309 digits, the point, six decimals and a
        // terminator, 318 bytes in all, so 400 are enough.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.6f", v);
        // The leading x shows that the number is appended and what was there before is kept.
        std::string out = "x";
        appendFixed6(out, v);
        EXPECT_EQ(out, std::string("x") + expected) << v;
    }
}

// ---- points ------------------------------------------------------------------------

TEST_F(XMLExportTest, RepeatedIdsAreNamedByTheirRecordAndTraversePointsOnlyOnce)
{
    // T1 comes in three records: two traverse points and a station. The first traverse point takes
    // the plain name, the second is left out as the same point, and the station gets its record
    // key appended.
    corrections();
    traversePoint("T1", 0);
    traversePoint("T1", 2, 55.0, 66.0);
    const FSRecordRefT st = station("T1");
    orientation(1);
    measurement("P1");
    const FSRecordRefT second = measurement("P1", 1.2);
    const std::string doc = document();

    // The closing quote belongs to the search text, so the station's name T1@ with its key is not
    // counted.
    EXPECT_EQ(count(doc, "<CgPoint name=\"T1\""), 1) << doc;
    EXPECT_EQ(count(doc, "oID=\"T1\""), 2) << "one traverse point and the station";
    // Only name is made unique; oID keeps the id as the user entered it, so several elements may
    // share it.
    EXPECT_NE(element(doc, "CgPoint", "name=\"T1@" + key(st) + "\"").find("oID=\"T1\""), std::string::npos) << doc;
    EXPECT_NE(element(doc, "CgPoint", "name=\"P1\"").find("role=\"measured\""), std::string::npos);
    EXPECT_NE(element(doc, "CgPoint", "name=\"P1@" + key(second) + "\""), "") << doc;
    // The observation's point reference is the name its CgPoint got.
    EXPECT_NE(element(doc, "TargetPoint", "pntRef=\"P1@" + key(second) + "\""), "") << doc;
}

// Coordinates come out as northing, easting, height. Zeros fill in only where both northing and
// easting are missing and a height exists; a point with just one of the two is dropped even though
// it has a height.
TEST_F(XMLExportTest, FixedPointsWithoutPositionAreLeftOutAndHeightOnlyPointsGetZeros)
{
    makeJob(FIXED_JOB, FS_CONTENT_FIXPOINT);
    struct CaseT
    {
        const char* id;
        double e, n, h;
        const char* expected; // the element, or "" when none
    } const cases[] = {
        {"FULL", 1.5, 2.25, 3.0, "<CgPoint name=\"FULL\" oID=\"FULL\" role=\"control point\">2.250000 1.500000 "
                                 "3.000000</CgPoint>"},
        {"FLAT", 1.5, 2.25, INVALID_DOUBLE, "<CgPoint name=\"FLAT\" oID=\"FLAT\" role=\"control point\">2.250000 "
                                            "1.500000</CgPoint>"},
        {"HONLY", INVALID_DOUBLE, INVALID_DOUBLE, 4.5,
         "<CgPoint name=\"HONLY\" oID=\"HONLY\" role=\"control point\">0.000000 0.000000 4.500000</CgPoint>"},
        {"NONE", INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, ""},
        // One of northing and easting is no position either.
        {"HALF", 1.5, INVALID_DOUBLE, 4.5, ""},
    };
    for (const CaseT& c : cases)
        fixedPoint(FIXED_JOB, c.id, c.e, c.n, c.h);
    const std::string doc = document(FIXED_JOB, true);
    for (const CaseT& c : cases)
    {
        if (c.expected[0] != '\0')
            EXPECT_EQ(element(doc, "CgPoint", std::string("oID=\"") + c.id + "\""), c.expected) << doc;
        else
            EXPECT_EQ(element(doc, "CgPoint", std::string("oID=\"") + c.id + "\""), "") << doc;
    }
    // A coordinate export holds points only, so no survey part may follow.
    EXPECT_EQ(doc.find("<Survey"), std::string::npos);
    EXPECT_EQ(doc.find("INVALID"), std::string::npos);
}

TEST_F(XMLExportTest, MeasuredPointsCarryTheirCodeFeatureInAGroupOfTheirOwn)
{
    corrections();
    station("S1");
    orientation(1);
    measurement("P1");
    // The code record is stored before the measurement because the measurement links to it by the
    // reference that store returns.
    FSThematicCodingValueC code;
    code.setPointId("P2");
    code.setCode("A&B\"<'>");
    code.setDescription("Tree \xB0");
    // The index counts from 0 and the written label from 1, so index 2 appears as "Attribute 3".
    code.setAttributeValue(2, "oak");
    const FSRecordRefT codeRef = store(code);
    FSMeasurementC coded;
    coded.setPointId("P2");
    coded.setV(1.5707963267948966);
    coded.setSlopeDistance(10.0);
    coded.setHasDistance(true);
    coded.setLinkedRef(codeRef);
    store(coded);
    // No distance and no coordinates: an empty element with its attributes.
    FSMeasurementC bare;
    bare.setPointId("P3");
    bare.setV(INVALID_DOUBLE);
    store(bare, 107, 0, false);
    const std::string doc = document();

    // The degree sign is still one Latin-1 byte here: buildStep hands out Latin-1, and the serial
    // test sees UTF-8 on the line.
    const std::string p2 = element(doc, "CgPoint", "oID=\"P2\"");
    EXPECT_NE(p2.find("code=\"A&amp;B&quot;&lt;&apos;&gt;\" desc=\"Tree \xB0\""), std::string::npos) << p2;
    // A code feature applies to its whole CgPoints group. The group before P2 is therefore closed
    // first, and a new one opens for P3 after the feature, so that neither neighbour takes over
    // the code.
    EXPECT_NE(doc.find("</CgPoints>\n<CgPoints>\n<CgPoint name=\"P2\""), std::string::npos) << doc;
    EXPECT_NE(doc.find("<Property label=\"Attribute 3\" value=\"oak\"/>\n</Feature>\n</CgPoints>\n<CgPoints>\n"
                       "<CgPoint name=\"P3\""),
              std::string::npos)
        << doc;
    EXPECT_EQ(element(doc, "CgPoint", "oID=\"P3\""), "<CgPoint name=\"P3\" oID=\"P3\" role=\"measured\"/>");
    // Only the attribute that was given a value is written; the empty ones leave no Property
    // behind.
    EXPECT_EQ(count(doc, "label=\"Attribute"), 1);
}

// ---- units -------------------------------------------------------------------------

TEST_F(XMLExportTest, UnitsFollowTheSettingsAndAreInForceDuringTheExport)
{
    // The four settings are ids 40 to 43 in this order, and effective is what they must read while
    // the writer is at work. The two differ where the writer picks a related unit: distance 7
    // becomes 2, and angle 3 (mil) becomes 1, declared as decimal degrees. In these cases
    // temperature follows the length system and not its own setting: with 0 set, the foot cases
    // give fahrenheit and the last metric case celsius.
    struct CaseT
    {
        short angle, distance, temperature, pressure;
        const char* units;
        short effective[4];
    } const cases[] = {
        {0, 0, 1, 4,
         "<Metric linearUnit=\"meter\" areaUnit=\"squareMeter\" volumeUnit=\"cubicMeter\" angularUnit=\"grads\" "
         "temperatureUnit=\"celsius\" pressureUnit=\"HPA\"/>",
         {0, 0, 0, 0}},
        {2, 7, 0, 2,
         "<Imperial linearUnit=\"foot\" areaUnit=\"squareFoot\" volumeUnit=\"cubicFeet\" "
         "angularUnit=\"decimal dd.mm.ss\" temperatureUnit=\"fahrenheit\" pressureUnit=\"inchHG\"/>",
         {2, 2, 1, 4}},
        {3, 1, 0, 1,
         "<Imperial linearUnit=\"USSurveyFoot\" areaUnit=\"squareFoot\" volumeUnit=\"cubicFeet\" "
         "angularUnit=\"decimal degrees\" temperatureUnit=\"fahrenheit\" pressureUnit=\"inchHG\"/>",
         {1, 1, 1, 4}},
        {1, 0, 0, 1,
         "<Metric linearUnit=\"meter\" areaUnit=\"squareMeter\" volumeUnit=\"cubicMeter\" "
         "angularUnit=\"decimal degrees\" temperatureUnit=\"celsius\" pressureUnit=\"mmHG\"/>",
         {1, 0, 0, 1}},
    };
    for (const CaseT& c : cases)
    {
        const short settings[4] = {c.angle, c.distance, c.temperature, c.pressure};
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(devSetStatus(static_cast<unsigned short>(40 + i), settings[i]), 0);
        // Lives to the end of the round, so the checks below read the borrowed settings while they
        // are in force, and its destructor has run before the next round sets new ones.
        XMLExportC writer(u"SITE", false);
        std::int32_t state = 0;
        char buffer[OUTPUT_LINE_SIZE] = {};
        writer.buildStep(buffer, sizeof buffer, state);
        // The first step holds the declaration and the LandXML start tag; the units come with the
        // second, so the first text is dropped.
        buffer[0] = '\0';
        writer.buildStep(buffer, sizeof buffer, state);
        EXPECT_EQ(std::string(buffer), std::string("<Units>\n") + c.units + "\n</Units>\n");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(status(static_cast<unsigned short>(40 + i)), c.effective[i]) << c.units << " " << i;
        EXPECT_EQ(status(50), 6);
        EXPECT_EQ(status(51), 6);
        EXPECT_EQ(status(206), 0);
    }
}

TEST_F(XMLExportTest, AnglesAndLengthsAreWrittenInTheDeclaredUnits)
{
    corrections();
    station("S1", 100.0, 200.0, 10.0);
    orientation(1, 1, 107, 0.0);
    // A quarter circle in radians for both angles, and 30.48 m, which is 100 feet of 0.3048 m.
    // With an azimuth of 0 the horizontal angle is written as 90 degrees.
    measurement("P1", 3.141592653589793 / 2.0, 3.141592653589793 / 2.0, 30.48);
    // Changed after the records are stored: the job holds radians and metres whatever the settings
    // say, so only the output may change.
    ASSERT_EQ(devSetStatus(40, 3), 0); // mil: degrees
    ASSERT_EQ(devSetStatus(41, 2), 0); // foot
    const std::string doc = document();
    const std::string raw = element(doc, "RawObservation");
    EXPECT_NE(raw.find("horizAngle=\"90.000000\" zenithAngle=\"90.000000\""), std::string::npos) << raw;
    EXPECT_NE(raw.find("slopeDistance=\"100.000000\""), std::string::npos) << raw;
    // The station's 1.5 m divided by 0.3048 gives 4.921260 feet.
    EXPECT_NE(element(doc, "InstrumentSetup").find("instrumentHeight=\"4.921260\""), std::string::npos) << doc;
    // The settings are back once the writer is gone.
    EXPECT_EQ(status(40), 3);
    // 40 and 41 return to what this test set, while 50, 51 and 206 return to the values from
    // SetUp.
    EXPECT_EQ(status(41), 2);
    EXPECT_EQ(status(50), 4);
    EXPECT_EQ(status(51), 3);
    EXPECT_EQ(status(206), 1);
}

TEST_F(XMLExportTest, DestroyedBeforeItsUnitStepTheWriterLeavesTheUnitsAndRestoresTheRest)
{
    for (unsigned short id = 40; id <= 43; ++id)
        ASSERT_EQ(devSetStatus(id, 1), 0);
    {
        // Only one step is built, and the units change with the second. The destructor therefore
        // has no unit to put back: writing 1 to setting 42 here would undo the change made in
        // between. 50, 51 and 206 must still end at their SetUp values.
        XMLExportC writer(u"SITE", false);
        std::int32_t state = 0;
        char buffer[OUTPUT_LINE_SIZE] = {};
        writer.buildStep(buffer, sizeof buffer, state);
        // Meanwhile someone else changes a unit: it is not the writer's to undo.
        ASSERT_EQ(devSetStatus(42, 0), 0);
    }
    EXPECT_EQ(status(40), 1);
    EXPECT_EQ(status(41), 1);
    EXPECT_EQ(status(42), 0);
    EXPECT_EQ(status(43), 1);
    EXPECT_EQ(status(50), 4);
    EXPECT_EQ(status(51), 3);
    EXPECT_EQ(status(206), 1);
}

// ---- time stamps and header ----------------------------------------------------------

TEST_F(XMLExportTest, StampsOnlyWhereTheyAreValidAndTheModelText)
{
    corrections();
    station("S1");
    orientation(1);
    measurement("NOSTAMP", 1.0, 1.5, 10.0, 107, 0, false);
    // Double quotes in the model become apostrophes first and are then escaped, so "9" is written
    // as &apos;9&apos;.
    m_values->model = "Tx \"9\"";
    std::string doc = document();
    EXPECT_EQ(element(doc, "CgPoint", "oID=\"NOSTAMP\"").find("timeStamp"), std::string::npos) << doc;
    EXPECT_NE(element(doc, "CgPoint", "oID=\"S1\"").find("timeStamp=\"2026-05-04T03:02:01\""), std::string::npos);
    EXPECT_NE(element(doc, "InstrumentDetails").find("model=\"Tx &apos;9&apos;\""), std::string::npos) << doc;
    EXPECT_NE(element(doc, "Author").find("timeStamp="), std::string::npos) << doc;

    // The instrument's clock without a valid year.
    m_values->model = "";
    // With an unusable year the Author element loses its timeStamp attribute altogether, and an
    // empty model text is replaced by TPS. Both are read again for the second document, from the
    // same job.
    m_values->badYear = true;
    doc = document();
    EXPECT_EQ(element(doc, "Author"),
              "<Author createdBy=\"Varda-Tessmark\" company=\"Varda AG\" companyURL=\"\"/>");
    EXPECT_NE(element(doc, "InstrumentDetails").find("model=\"TPS\""), std::string::npos) << doc;
}

// ---- setups and observations ---------------------------------------------------------

TEST_F(XMLExportTest, SetupIdsNameEachSetupAndItsObservations)
{
    corrections();
    // The blank is there on purpose: it is dropped from the setup id, giving ST1, but stationName
    // and pntRef keep it.
    const FSRecordRefT st = station("ST 1");
    const FSRecordRefT first = orientation(1);
    measurement("A");
    // No new station comes in between, so both setups stand on the same one. The first has the
    // plain id; the second needs its orientation record's key appended to stay unique.
    const FSRecordRefT second = orientation(1);
    measurement("B");
    FSTraStationInfoC info;
    store(info, 89);
    const std::string doc = document();

    const std::string one = "TPSSetupID_ST1";
    const std::string two = one + key(second);
    // The closing quote matters, because the second id begins with the whole of the first.
    EXPECT_NE(element(doc, "InstrumentSetup", "id=\"" + one + "\"").find("stationName=\"ST 1\""), std::string::npos)
        << doc;
    EXPECT_NE(element(doc, "InstrumentSetup", "id=\"" + two + "\""), "") << doc;
    EXPECT_NE(element(doc, "RawObservation", "setupID=\"" + one + "\""), "");
    EXPECT_NE(element(doc, "RawObservation", "setupID=\"" + two + "\""), "");
    EXPECT_EQ(count(doc, "<RawObservation "), 2);
    // The traverse station after the second orientation names it alike.
    EXPECT_NE(doc.find("<Feature code=\"traverseStations\">\n<Property label=\"setupID\" value=\"" + two + "\"/>"),
              std::string::npos)
        << doc;
    // The station's point is not repeated in this job, so its reference is the id without a key.
    EXPECT_NE(element(doc, "InstrumentPoint").find("pntRef=\"ST 1\" name=\"ST 1\""), std::string::npos);
    (void)first;
    (void)st;
}

TEST_F(XMLExportTest, EachSetupStandsOnTheStationBeforeItsOrientation)
{
    corrections();
    station("S1", 100.0, 200.0, 10.0);
    orientation(1);
    // The same id with other coordinates. The second setup must refer to this record by its name
    // with the key and carry its position, not that of the first S1.
    station("S1", 300.0, 400.0, 20.0);
    orientation(3, 3);
    const std::string doc = document();
    ASSERT_EQ(count(doc, "<InstrumentSetup "), 2) << doc;
    // Starts one character past the first match, so the checks below look only from the second
    // setup on.
    const std::size_t second = doc.find("<InstrumentSetup ", doc.find("<InstrumentSetup ") + 1);
    EXPECT_NE(doc.find("<InstrumentPoint pntRef=\"S1@", second), std::string::npos) << doc;
    EXPECT_NE(doc.find("400.000000 300.000000 20.000000</InstrumentPoint>", second), std::string::npos) << doc;
}

TEST_F(XMLExportTest, TraverseSetupsCarryTheirLetterBeforeTheNumber)
{
    corrections();
    station("S1");
    // Program id 89 marks a traverse setup: its letter T follows the station id, and a repeated
    // setup then gets its key after the T, as in S1T and the number.
    orientation(1, 1, 89);
    const FSRecordRefT second = orientation(1, 1, 89);
    const std::string doc = document();
    EXPECT_NE(element(doc, "InstrumentSetup", "id=\"TPSSetupID_S1T\""), "") << doc;
    EXPECT_NE(element(doc, "InstrumentSetup", "id=\"TPSSetupID_S1T" + key(second) + "\""), "") << doc;
}

TEST_F(XMLExportTest, BacksightAndPurposeFollowTheSetupMethod)
{
    // Method 2 is named by its number of targets: one gives knownBacksight, two give
    // orientationAndHeightTransfer. Method 4 labels its observation as a backsight yet writes no
    // Backsight element. A null purpose means that the setup's own observation is not exported at
    // all.
    struct CaseT
    {
        std::uint8_t method;
        std::int16_t targets;
        const char* type;
        const char* purpose;
        bool backsight;
    } const cases[] = {
        {3, 3, "resection", "resection", false},
        {2, 2, "orientationAndHeightTransfer", "backsight", true},
        {2, 1, "knownBacksight", "backsight", true},
        {4, 1, "heightTransfer", "backsight", false},
        {6, 3, "resectionHelmert", "resection", false},
        {9, 1, "unknown", nullptr, false},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Each method gets an empty job; records left from the previous round would add setups and
        // repeated ids.
        deleteJob(JOB);
        makeJob(JOB, FS_CONTENT_MEASUREMENT);
        corrections();
        station("S1");
        // Both targets come before the orientation they belong to. The Backsight must name NEAR,
        // which is stored last and also lies closer to the station, 50 m against 100 m.
        target("FAR", 100.0, 300.0, 10.0);
        target("NEAR", 150.0, 200.0, 11.0);
        orientation(c.method, c.targets, 107, 0.25);
        // Sub id 6 marks this as an observation of the setup, with the purpose from the table; P1
        // with sub id 0 is a normal one.
        measurement("NEAR", 1.0, 1.5, 50.0, 107, 6);
        measurement("P1");
        const std::string doc = document();
        EXPECT_NE(doc.find("<Property label=\"type\" value=\"" + std::string(c.type) + "\"/>"), std::string::npos);
        if (c.purpose != nullptr)
            EXPECT_NE(element(doc, "RawObservation", "purpose=\"" + std::string(c.purpose) + "\""), "") << doc;
        else
            EXPECT_EQ(count(doc, "<RawObservation "), 1) << "only the other observation";
        EXPECT_NE(element(doc, "RawObservation", "purpose=\"normal\""), "") << doc;
        EXPECT_EQ(doc.find("<Backsight ") != std::string::npos, c.backsight) << doc;
        if (c.backsight)
        {
            // 1.25 is the target record's height; the measurement of the same point holds 1.5, so
            // this shows which of them wins.
            EXPECT_NE(element(doc, "Backsight").find("targetHeight=\"1.250000\""), std::string::npos) << doc;
            EXPECT_EQ(element(doc, "BacksightPoint"),
                      "<BacksightPoint name=\"NEAR\">200.000000 150.000000 11.000000</BacksightPoint>");
        }
    }
}

// A backsight's targetHeight is the reflector height the job holds for it,
// and left out (the attribute is optional) only where the job holds none.
// The target record's height comes first; the target record of a program
// that records no reflector height keeps 0, one of the recording with
// extras may hold no value: then the height the backsight was measured
// with, from its measurement (the first after the target, of the same point
// and of this setup, stored before the orientation record as the set
// orientation stores it or as the first observation under it as the
// traverse does). The file, read by xmllint and python3-lxml (the
// repository holds no LandXML schema), has the attribute exactly where the
// job has the height.
TEST_F(XMLExportTest, ABacksightStatesTheTargetHeightTheJobHolds)
{
    enum MeasuredT
    {
        AFTER,          // the first observation under the orientation
        BEFORE,         // between the target record and the orientation
        NONE,           // no measurement
        NO_HEIGHT,      // measured, its reflector height without value
        OTHER_POINT,    // the first measurement after the target is another point's
        LATER_SETUP,    // under a later orientation: not this backsight's
    };
    struct CaseT
    {
        const char* what;
        double reflector;
        MeasuredT measured;
        const char* expected; // "-": no attribute
    } const cases[] = {
        {"target record's height", 1.25, AFTER, "1.250000"},
        {"measured with 1.5 m, target record 0", NO_REFLECTOR, AFTER, "1.500000"},
        {"measured with 1.5 m, target record without value", INVALID_DOUBLE, AFTER, "1.500000"},
        {"measured before the orientation record", NO_REFLECTOR, BEFORE, "1.500000"},
        {"target record's height, measured before", 1.25, BEFORE, "1.250000"},
        {"not measured", NO_REFLECTOR, NONE, "-"},
        {"measured without a reflector height", NO_REFLECTOR, NO_HEIGHT, "-"},
        {"another point measured first", NO_REFLECTOR, OTHER_POINT, "-"},
        {"measured under a later orientation", NO_REFLECTOR, LATER_SETUP, "-"},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        deleteJob(JOB);
        makeJob(JOB, FS_CONTENT_MEASUREMENT);
        corrections();
        station("S1");
        target("BS", 150.0, 200.0, 11.0, 107, 6, c.reflector);
        // Measures the backsight point with the given sub id. Since measurement fixes the target
        // height at 1.5, the case without a height loads the stored record again and overwrites it
        // with a missing value.
        const auto backsight = [&](std::uint8_t sub) {
            const FSRecordRefT ref = measurement("BS", 1.0, 1.5, 50.0, 107, sub);
            if (c.measured == NO_HEIGHT)
            {
                FSMeasurementC m;
                ASSERT_TRUE(m.load(ref));
                m.setTargetHeight(INVALID_DOUBLE);
                ASSERT_TRUE(m.update());
            }
        };
        if (c.measured == BEFORE)
            backsight(5);
        // Puts another point's measurement first. The BS measurement that follows has a height,
        // but it no longer comes first after the target and must not be used.
        if (c.measured == OTHER_POINT)
            measurement("P9", 1.0, 1.5, 50.0, 107, 6);
        orientation(2, 1, 107, 0.25);
        if (c.measured == LATER_SETUP)
            orientation(3, 3, 107, 0.5); // a resection: no backsight of its own
        // In the later-setup case the second orientation is already stored, so this same call
        // files the measurement under that one and not under the backsight's own setup.
        if (c.measured == AFTER || c.measured == NO_HEIGHT || c.measured == OTHER_POINT ||
            c.measured == LATER_SETUP)
            backsight(6);
        const std::string doc = document();
        // Written with this-> because the local variable of the same name hides the method.
        const std::string element = this->element(doc, "Backsight");
        ASSERT_NE(element, "") << doc;
        const std::string height =
            std::string(c.expected) == "-" ? "" : " targetHeight=\"" + std::string(c.expected) + "\"";
        // Compares the whole tag, so an attribute with an empty value would fail as well. 0.25
        // radians times 200 and divided by pi gives 15.915494 gon, for azimuth and circle alike.
        EXPECT_EQ(element, "<Backsight azimuth=\"15.915494\"" + height +
                               " circle=\"15.915494\" setupID=\"TPSSetupID_S1\">");
        const std::string path = m_root.host("backsight.xml");
        {
            // Binary mode keeps the line feeds as the writer made them.
            std::ofstream out(path, std::ios::binary);
            out << doc;
        }
        // The script gets the expected height, or "-" for none, and its error output is merged in
        // so that a failure shows its cause.
        const std::string command = "/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                    "/tests/app/exchange/python/check_backsight_height.py '" +
                                    path + "' '" + c.expected + "' 2>&1";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r"))
        {
            char chunk[256];
            while (std::fgets(chunk, sizeof chunk, pipe) != nullptr)
                output += chunk;
            EXPECT_EQ(pclose(pipe), 0) << output;
        }
        // If the script could not be started, output is still empty, so the case fails here and
        // does not pass unnoticed.
        EXPECT_EQ(output, "ok\n");
    }
}

TEST_F(XMLExportTest, FaceAndDistancesOfAnObservation)
{
    const double pi = 3.141592653589793;
    corrections();
    station("S1");
    orientation(1);
    measurement("PI", 1.0, pi, 10.0);
    // The next double above pi. A zenith angle of exactly pi still counts as the direct face; the
    // smallest step beyond it is the other one.
    measurement("ABOVE", 1.0, std::nextafter(pi, 4.0), 10.0);
    measurement("ANGLES", 1.0, 1.5, 0.0);
    const std::string doc = document();
    // The point's name stands inside the observation, so the search finds the TargetPoint first
    // and goes back to the start tag before it.
    const auto raw = [&](const char* id) {
        const std::size_t at = doc.find("<TargetPoint name=\"" + std::string(id) + "\"");
        const std::size_t start = doc.rfind("<RawObservation ", at);
        return doc.substr(start, doc.find('\n', start) - start);
    };
    EXPECT_NE(raw("PI").find("directFace=\"true\""), std::string::npos) << raw("PI");
    EXPECT_NE(raw("ABOVE").find("directFace=\"false\""), std::string::npos) << raw("ABOVE");
    // With its capital D the text matches both slopeDistance and horizDistance, so neither may be
    // written for angles alone.
    EXPECT_EQ(raw("ANGLES").find("Distance="), std::string::npos) << raw("ANGLES");
    // The sight goes straight down, so the horizontal distance is practically zero; the attribute
    // must be there all the same.
    EXPECT_NE(raw("PI").find("horizDistance="), std::string::npos);
    EXPECT_NE(raw("PI").find("slopeDistance=\"10.000000\""), std::string::npos);
}

TEST_F(XMLExportTest, AJobWithoutOrientationsHasNoSetupsAndNoTraverse)
{
    corrections();
    station("S1");
    measurement("P1");
    // Traverse configuration and result are both in the job, yet without an orientation there is
    // no setup to attach them to, and nothing of the traverse may appear.
    FSTraConfigC config;
    store(config, 89);
    FSTraCalcResultC result;
    store(result, 89);
    const std::string doc = document();
    EXPECT_EQ(doc.find("InstrumentSetup"), std::string::npos);
    EXPECT_EQ(doc.find("traverse"), std::string::npos);
    // The survey must close right after the equipment, with nothing in between.
    EXPECT_NE(doc.find("</Corrections>\n</InstrumentDetails>\n</Equipment>\n</Survey>\n</LandXML>\n"),
              std::string::npos)
        << doc;
}

// ---- traverse ------------------------------------------------------------------------

TEST_F(XMLExportTest, TraverseWithoutAdjustmentParametersAndWithAnEndStation)
{
    corrections();
    FSTraConfigC config;
    config.setTraverseId("TR1");
    config.setNumberOfSets(2);
    // Stored without a stamp: the traverse then writes its timeStamp property with an empty value,
    // while a CgPoint without a stamp leaves the attribute out.
    store(config, 89, 0, false);
    station("S1");
    orientation(1, 1, 89);
    traversePoint("S1", 0);
    traversePoint("E1", 2);
    FSTraCalcResultC result;
    store(result, 89);
    const std::string doc = document();
    // No adjustment parameters are stored, so the values after the number of sets are the writer's
    // defaults: helmert2D, no distribution, no scale, start azimuth used and end azimuth not.
    EXPECT_NE(doc.find("<Feature code=\"traverse\">\n<Property label=\"oID\" value=\"TR1\"/>\n"
                       "<Property label=\"timeStamp\" value=\"\"/>\n<Feature code=\"traverseConfig\">\n"
                       "<Property label=\"noOfSets\" value=\"2\"/>\n<Property label=\"method\" value=\"helmert2D\"/>\n"
                       "<Property label=\"angleDistr\" value=\"none\"/>\n"
                       "<Property label=\"heightDistr\" value=\"noDistribution\"/>\n"
                       "<Property label=\"applyScale\" value=\"no\"/>\n"
                       "<Property label=\"useStartAzimuth\" value=\"yes\"/>\n"
                       "<Property label=\"useEndAzimuth\" value=\"no\"/>\n</Feature>\n"),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find("<Property label=\"role\" value=\"end station\"/>"), std::string::npos);
}

TEST_F(XMLExportTest, ACompassTraverseWithoutStartBacksightIsExportedWithOneAndTheJobStaysAsItWas)
{
    corrections();
    station("S1");
    // Only a setup target, not a traverse point. The export has to derive the start backsight from
    // it, since no traverse point with that role is in the job.
    target("BS", 10.0, 20.0, 3.0, 89, 6);
    orientation(1, 1, 89);
    FSTraStationInfoC info;
    store(info, 89);
    traversePoint("S1", 0);
    FSTraConfigC config;
    store(config, 89);
    FSTraAdjParametersC parameters;
    parameters.setAdjustmentMethod(0);
    store(parameters, 89);
    FSTraCalcResultC result;
    store(result, 89);

    // The job's file: the one whose job record names it.
    std::string db;
    // Takes the first database whose main table holds a record of type 97. The handles are
    // released after a failure too; SQLite accepts null for both calls.
    for (const auto& entry : std::filesystem::directory_iterator(m_root.host("Internal Memory/DB")))
        if (entry.path().extension() == ".db" && db.empty())
        {
            sqlite3* handle = nullptr;
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_open_v2(entry.path().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                sqlite3_prepare_v2(handle, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 97", -1, &statement,
                                   nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) > 0)
                db = entry.path().string();
            sqlite3_finalize(statement);
            sqlite3_close(handle);
        }
    // Lists type and text id of each record in order of record id, a missing id as empty text. It
    // opens the file read-only, so the check itself cannot change the job. Added, removed or
    // renamed records show up; changes in other columns do not.
    const auto rows = [&] {
        sqlite3* handle = nullptr;
        std::string out;
        if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(handle, "SELECT fs_itemtype, fs_textid FROM fs_main ORDER BY fs_recid", -1,
                                   &statement, nullptr) == SQLITE_OK)
                while (sqlite3_step(statement) == SQLITE_ROW)
                {
                    const unsigned char* id = sqlite3_column_text(statement, 1);
                    out += std::to_string(sqlite3_column_int(statement, 0)) + ":" +
                           (id != nullptr ? reinterpret_cast<const char*>(id) : "") + " ";
                }
            sqlite3_finalize(statement);
        }
        sqlite3_close(handle);
        return out;
    };
    // If no file matched, the path is empty and the test stops here; otherwise two empty listings
    // would compare equal.
    ASSERT_TRUE(std::filesystem::exists(db)) << db;
    const std::string before = rows();
    ASSERT_NE(before, "");
    const std::string doc = document();
    // The writer is gone by now, so this also covers what it does on its destruction.
    EXPECT_EQ(rows(), before);
    EXPECT_NE(element(doc, "CgPoint", "oID=\"BS\""), "") << doc;
    // The added control point exists in the document alone, with the target's northing of 20 as Y.
    EXPECT_NE(doc.find("<Feature code=\"traverseControlPoint\">\n<Property label=\"pntRef\" value=\"BS\"/>\n"
                       "<Property label=\"role\" value=\"start backsight\"/>\n<Property label=\"Y\" value=\"20.000000\"/>"),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find("<Property label=\"method\" value=\"compass\"/>"), std::string::npos);
}

TEST_F(XMLExportTest, SixtyTraverseStationsAreNamedInStepsThatFitTheBuffer)
{
    corrections();
    std::vector<std::string> ids;
    for (int i = 0; i < 60; ++i)
    {
        // Each id has 15 characters, which makes a setup id of 27 and a Property line of 64 bytes
        // with its line feed. Sixty of them take 3840 bytes, which the writer must spread over
        // steps as the buffer requires.
        const std::string id = "LONGSTATION" + std::to_string(1000 + i);
        station(id.c_str());
        const FSRecordRefT o = orientation(1, 1, 89);
        FSTraStationInfoC info;
        store(info, 89);
        ids.push_back("TPSSetupID_" + id + "T");
        (void)o;
    }
    const std::string doc = document();
    // The check starts at this feature because the setups earlier in the document carry the same
    // ids.
    const std::size_t from = doc.find("<Feature code=\"traverseStations\">");
    ASSERT_NE(from, std::string::npos) << doc;
    for (const std::string& id : ids)
        EXPECT_NE(doc.find("<Property label=\"setupID\" value=\"" + id + "\"/>", from), std::string::npos) << id;
    // Strictly less, since the terminator needs a byte of the buffer too.
    for (const std::string& step : steps)
        EXPECT_LT(step.size(), OUTPUT_LINE_SIZE);
    EXPECT_EQ(count(doc, "label=\"setupID\""), 60);
}

// ---- output --------------------------------------------------------------------------

TEST_F(XMLExportTest, AnEmptyFixedPointJobTakesFourFileStepsAndTheFileIsClosed)
{
    makeJob(FIXED_JOB, FS_CONTENT_FIXPOINT);
    ASSERT_TRUE(std::filesystem::create_directories(m_root.host("Hard Disk")) ||
                std::filesystem::exists(m_root.host("Hard Disk")));
    std::vector<short> results;
    std::string after;
    {
        XMLExportUSBC writer(u"\\Hard Disk\\FIX.xml", u"FIX", true);
        // One call each for the declaration with LandXML, the units, the application with the
        // opening of the point list, and the end tags.
        for (int i = 0; i < 4; ++i)
        {
            results.push_back(writer.outputStep());
            if (i == 2)
            {
                // Mid-way the declaration, LandXML, Units and the CgPoints start tag are there.
                GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
                EXPECT_TRUE(output->IsFileOpen());
            }
        }
        // Checked while the writer still exists: the last step itself closes the file and does not
        // leave that to the destructor.
        EXPECT_FALSE(GsiPrintfOutputHelperC::Instance()->IsFileOpen());
        after = fileBytes("Hard Disk/FIX.xml");
        EXPECT_EQ(writer.outputStep(), XMLExportC::STEP_DONE);
        EXPECT_EQ(writer.outputStep(), XMLExportC::STEP_DONE);
        EXPECT_EQ(fileBytes("Hard Disk/FIX.xml"), after) << "nothing more after 29";
    }
    EXPECT_EQ(results, (std::vector<short>{0, 0, 0, 29}));
    // The file is text: every line ends in CR LF, the mark before the first.
    ASSERT_EQ(after.substr(0, 3), "\xEF\xBB\xBF");
    std::vector<std::string> lines;
    // Starts behind the three bytes of the mark. A last line without CR LF fails the search and
    // ends the test.
    for (std::size_t at = 3; at < after.size();)
    {
        const std::size_t end = after.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << after;
        lines.push_back(after.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 11u) << after;
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    EXPECT_EQ(lines[1].substr(0, 9), "<LandXML ");
    EXPECT_EQ(lines[2], "<Units>");
    EXPECT_EQ(lines[5].substr(0, 13), "<Application ");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.end()),
              (std::vector<std::string>{"</Application>", "<CgPoints>", "</CgPoints>", "</LandXML>"}));

    // The four steps as the writer hands them out.
    document(FIXED_JOB, true);
    // Taken straight from buildStep the text has no mark and plain line feeds; the mark and CR LF
    // seen above are added on the way to the file.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].substr(0, 48), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LandXML ");
    EXPECT_EQ(steps[1].substr(0, 16), "<Units>\n<Metric ");
    EXPECT_EQ(steps[2].substr(0, 13), "<Application ");
    EXPECT_EQ(steps[2].substr(steps[2].size() - 26), "</Application>\n<CgPoints>\n");
    EXPECT_EQ(steps[3], "</CgPoints>\n</LandXML>\n");
}

TEST_F(XMLExportTest, AFailedFileWriteEndsTheExportWithAnError)
{
    makeJob(FIXED_JOB, FS_CONTENT_FIXPOINT);
    fixedPoint(FIXED_JOB, "P1", 1.0, 2.0, 3.0);
    // A folder that does not exist: the first write fails.
    XMLExportUSBC writer(u"\\Hard Disk\\missing\\FIX.xml", u"FIX", true);
    short result = 0;
    int calls = 0;
    // Any result other than 0 ends the loop, so success and error both leave it, and the checks
    // below tell which one it was.
    while (result == 0 && calls < 20)
    {
        result = writer.outputStep();
        ++calls;
    }
    EXPECT_EQ(result, XMLExportC::STEP_LOAD_FAILED);
    EXPECT_EQ(calls, 1);
}

// A full medium never passes as a finished export: the file's lines are
// collected and written in large pieces, and the piece that does not fit,
// whether mid-way or at the close, ends the export with an error.
TEST_F(XMLExportTest, AFullMediumEndsTheExportWithAnError)
{
    makeJob(FIXED_JOB, FS_CONTENT_FIXPOINT);
    ASSERT_TRUE(std::filesystem::create_directories(m_root.host("Hard Disk")));
    // One transaction for all the points, so the storage commits once and not 1500 times.
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    for (int i = 0; i < 1500; ++i)
        fixedPoint(FIXED_JOB, ("P" + std::to_string(i)).c_str(), 1000.0 + i, 2000.0 + i, 100.0);
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    // With room the export is whole.
    short result = 0;
    // The number of calls a complete export takes; the cases below measure their failures against
    // it.
    int wholeCalls = 0;
    {
        XMLExportUSBC writer(u"\\Hard Disk\\FIX.xml", u"FIX", true);
        for (; result == 0 && wholeCalls < 2000; ++wholeCalls)
            result = writer.outputStep();
    }
    ASSERT_EQ(result, XMLExportC::STEP_DONE);
    const std::string whole = fileBytes("Hard Disk/FIX.xml");
    ASSERT_GT(whole.size(), 140000u) << "more than two pieces";
    EXPECT_EQ(whole.substr(whole.size() - 25), "</CgPoints>\r\n</LandXML>\r\n");

    // room is the number of bytes the file may reach. Ten bytes less than the whole file lets the
    // earlier pieces through and stops only the last one, which is written at the close.
    struct CaseT
    {
        const char* name;
        rlim_t room;
        bool midway;
    };
    const CaseT cases[] = {
        {"full at the first piece, mid-way", 4000, true},
        {"full at the last bytes, at the close", whole.size() - 10, false},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        result = 0;
        int calls = 0;
        {
            XMLExportUSBC writer(u"\\Hard Disk\\FIX.xml", u"FIX", true);
            // Declared after the writer and so destroyed before it: the limit is already lifted
            // when the writer's destructor runs.
            FileSizeLimitC disk(c.room);
            for (; result == 0 && calls < 2000; ++calls)
                result = writer.outputStep();
            EXPECT_EQ(writer.outputStep(), XMLExportC::STEP_LOAD_FAILED) << "and stays failed";
        }
        EXPECT_EQ(result, XMLExportC::STEP_LOAD_FAILED);
        EXPECT_EQ(getOutputStatus(), OUTPUT_FILE_FAILED);
        // The whole file is more than two pieces long, so a failure at the first piece comes
        // before half of the calls. A failure at the close takes exactly as many calls as the
        // complete export and differs only in its result.
        if (c.midway)
            EXPECT_LT(calls, wholeCalls / 2);
        else
            EXPECT_EQ(calls, wholeCalls);
        EXPECT_LE(fileBytes("Hard Disk/FIX.xml").size(), c.room);
    }
}

TEST_F(XMLExportTest, SerialStepsBeginWithTheMarkAndEndWithoutALineEnd)
{
    corrections();
    station("S1");
    orientation(1);
    measurement("P\xE9");
    {
        XMLExportSerialC writer(u"SITE", false);
        char buffer[OUTPUT_LINE_SIZE];
        // Starts at -1 so that the 0 checked after each call must have been set by the writer.
        std::int16_t crLf = -1;
        short result = 0;
        for (int i = 0; i < 200 && result != XMLExportC::STEP_DONE; ++i)
        {
            result = writer.outputStep(buffer, sizeof buffer, crLf);
            EXPECT_EQ(crLf, 0);
        }
        EXPECT_EQ(result, XMLExportC::STEP_DONE);
        const std::size_t sent = m_line.sent.size();
        EXPECT_EQ(writer.outputStep(buffer, sizeof buffer, crLf), XMLExportC::STEP_DONE);
        EXPECT_EQ(m_line.sent.size(), sent) << "nothing sent after 29";
    }
    ASSERT_GE(m_line.sent.size(), 5u);
    EXPECT_EQ(m_line.sent[0].substr(0, 9), "\xEF\xBB\xBF<?xml ");
    std::string joined;
    // Each message must come without a line end of its own; the loop puts one line feed back after
    // each, as a receiver does to rebuild the document.
    for (std::size_t i = 0; i < m_line.sent.size(); ++i)
    {
        const std::string& s = m_line.sent[i];
        ASSERT_FALSE(s.empty());
        EXPECT_NE(s.back(), '\n') << i;
        EXPECT_NE(s.back(), '\r') << i;
        if (i > 0)
            EXPECT_NE(s.substr(0, 3), "\xEF\xBB\xBF") << i;
        joined += s + "\n";
    }
    EXPECT_NE(m_line.sent[0].find("\n<LandXML "), std::string::npos) << "inner line feeds stay";
    EXPECT_NE(joined.find("oID=\"P\xC3\xA9\""), std::string::npos) << joined;
    EXPECT_NE(joined.find("</Survey>\n</LandXML>\n"), std::string::npos);

    // A send that fails ends the export with an error.
    m_line.sent.clear();
    // Makes the simulated line answer with an error code. A new writer is needed, because the
    // finished one would only repeat STEP_DONE without sending.
    m_line.result = 6;
    XMLExportSerialC failing(u"SITE", false);
    char buffer[OUTPUT_LINE_SIZE];
    std::int16_t crLf = 0;
    EXPECT_EQ(failing.outputStep(buffer, sizeof buffer, crLf), XMLExportC::STEP_LOAD_FAILED);
}
} // namespace
