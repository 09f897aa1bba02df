// The formatters of measurements, offsets, hidden points, fixed points and
// the job record, on records stored in a real job, in GSI and in user mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FormatterFixture.h"
#include "app/exchange/export/GsiWordLists.h"
#include "app/exchange/formatters/FieldTable.h"
#include "app/exchange/formatters/JobFormatters.h"
#include "app/exchange/formatters/RecordDispatchC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UiServices.h"
#include "app/storage/FS3DOffsetC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSHipTargetC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "devices/SPLMgr/SPLMgrIC.h"

namespace
{
using namespace formattertest;

// The records hold angles in radians. FMT_PI / 6.0 is the 30 degrees and FMT_PI / 2.0 the 90
// degrees that the expected splits show.
const double FMT_PI = 3.14159265358979323846;

// Gives the text of the language file that is loaded at the time of the call. The buffer is filled
// with zeros first, so a text that puts nothing into it is returned as an empty string.
std::string languageText(TEXT_ID id)
{
    FixStringT t;
    t.loadText(id);
    char buffer[64] = {};
    t.toNarrow(buffer, sizeof buffer);
    return buffer;
}

// A measurement with what is stored before it and the pool entries it must leave. Entries that are
// not listed are not checked, so a case names just the rows it is about.
struct MeasurementCaseT
{
    // Goes into the failure messages; the job is named by the case's index instead.
    const char* name;
    // Records stored before the measurement, and the measurement's fields.
    std::function<void(const char*)> before;
    // Runs after the job, the ids and the time have been set and before the record is stored, so
    // what it sets is read back from storage.
    std::function<void(FSMeasurementC&)> fill;
    std::uint8_t appId;
    std::uint8_t subId;
    // Holds for both modes. An ExpectT carries a unit for each of them, and expectEntries takes a
    // missing value as 0.0 in GSI.
    std::vector<ExpectT> expected;
};

class JobFormattersTest : public FormatterFixture
{
protected:
    // Stores a corrections record with its two ppm parts into the given job. It has to be called
    // before the measurement is stored, because a measurement takes the corrections that stand
    // before it in its job.
    static void corrections(const char* job, double individual, double atmospheric)
    {
        FSCorrectionsC c;
        c.setIndividualPpm(individual);
        c.setAtmosphericPpm(atmospheric);
        stored(c, 107, 0, job);
    }
};

TEST_F(JobFormattersTest, MeasurementRowsInBothModes)
{
    // Entry 51 joins the ppm sum and the reflector constant in millimetres, each with a sign and
    // three digits. -0.1 and -0.3 give -0.4, which rounds to +000, and -0.0344 m gives -034. In
    // the next case 10 + 2 gives +012, and 17.5 mm is rounded up to +018.
    const double INV = INVALID_DOUBLE;
    // The purposes 1, 2, 4 and 8 have a text each, while 16 stands for a purpose without one and
    // gives dashes. The same target height of 1.5 is turned to -1.5 for application 116 with
    // sub-id 0 and left as it is with sub-id 1.
    const std::vector<MeasurementCaseT> cases = {
        {"ppm sum -0.4, constant -0.0344", [](const char* j) { corrections(j, -0.1, -0.3); },
         [](FSMeasurementC& m) { m.setReflectorConstant(-0.0344); }, 107, 0,
         {text(51, "+000-034"), number(58, -0.0344, 4, 4), number(1365, -0.1, 4, 4)}},
        {"ppm sum 12, constant 0.0175", [](const char* j) { corrections(j, 10.0, 2.0); },
         [](FSMeasurementC& m) { m.setReflectorConstant(0.0175); }, 107, 0,
         {text(51, "+012+018"), number(1365, 10.0, 4, 4)}},
        {"no corrections before it", [](const char*) {}, [](FSMeasurementC& m) { m.setReflectorConstant(-0.0344); }, 107, 0,
         {text(51, "+000-034"), number(1365, 0.0, 4, 4)}},
        {"compensator on, no flag", [](const char*) {}, [](FSMeasurementC& m) { m.setCompensatorOn(true); }, 107, 0,
         {number(1004, 51, 4, 4), text(321, "3"), text(322, "3")}},
        {"178 flag", [](const char*) {}, [](FSMeasurementC& m) { m.setStatus178Flag(true); }, 107, 0,
         {number(1004, 50, 4, 4), text(321, "3"), text(322, "2")}},
        {"compensator off, 179 flag", [](const char*) {}, [](FSMeasurementC& m) { m.setStatus179Flag(true); }, 107, 0,
         {number(1004, 2, 4, 4), text(321, "0"), text(322, "2")}},
        {"purpose 1", [](const char*) {}, [](FSMeasurementC& m) { m.setPurpose(1); }, 107, 0, {text(777, "BACKSIGHT")}},
        {"purpose 2", [](const char*) {}, [](FSMeasurementC& m) { m.setPurpose(2); }, 107, 0, {text(777, "FORESIGHT")}},
        {"purpose 4", [](const char*) {}, [](FSMeasurementC& m) { m.setPurpose(4); }, 107, 0, {text(777, "SIDESHOT")}},
        {"purpose 8", [](const char*) {}, [](FSMeasurementC& m) { m.setPurpose(8); }, 107, 0, {text(777, "CHECKPOINT")}},
        {"purpose 16", [](const char*) {}, [](FSMeasurementC& m) { m.setPurpose(16); }, 107, 0, {text(777, "----")}},
        {"reflector height of application 116, sub-id 0", [](const char*) {},
         [](FSMeasurementC& m) { m.setTargetHeight(1.5); }, 116, 0, {number(87, -1.5, 4, 2)}},
        {"reflector height of application 116, sub-id 1", [](const char*) {},
         [](FSMeasurementC& m) { m.setTargetHeight(1.5); }, 116, 1, {number(87, 1.5, 4, 2)}},
        {"observation and bookkeeping", [](const char*) {},
         [](FSMeasurementC& m) {
             // 30 and 90 degrees give splits with zero minutes and seconds. A zero second may come
             // out as 0.01, which the wider tolerance of seconds() allows. The time entries 111,
             // 123 and 124 come from the fixed time stamp: second 15, year 8 and year 2008.
             m.setPointId("P17");
             m.setHz(FMT_PI / 6.0);
             m.setV(FMT_PI / 2.0);
             m.setSlopeDistance(12.345);
             m.setHasDistance(true);
             m.setSampleCount(3);
             m.setFace(1);
             m.setKindBits(1);
         },
         107, 0,
         {text(11, "P17"), number(21, FMT_PI / 6.0, 4, 1), number(22, FMT_PI / 2.0, 4, 1), number(31, 12.345, 4, 2),
          number(911, 30, 3, 3), number(912, 0, 3, 3), seconds(913, 0), number(914, 90, 3, 3),
          number(915, 0, 3, 3), seconds(916, 0), number(247, 3, 3, 3),
          number(36, 1, 3, 3), text(331, "1"), text(341, "."), number(111, 15, 3, 3), number(123, 8, 3, 3),
          number(124, 2008, 3, 3)}},
        {"no station: no coordinates", [](const char*) {}, [](FSMeasurementC&) {}, 107, 0,
         {number(81, INV, 4, 5), number(82, INV, 4, 5), number(83, INV, 4, 5)}},
    };
    for (bool gsi : {false, true})
        for (const MeasurementCaseT& c : cases)
        {
            // Each case in a job of its own: the corrections in force are its own.
            const std::string job = std::string("M") + std::to_string(&c - cases.data()) + (gsi ? "G" : "U");
            // The name is made of the case's index and the mode, M0U and M0G for the first case.
            // Since c refers into the vector, its address less the start of the data is that
            // index.
            FSJobC record;
            record.setName(job.c_str());
            ASSERT_TRUE(record.store());
            // Must stay before the measurement's store: the order of the records in the job
            // decides which corrections apply.
            c.before(job.c_str());
            FSMeasurementC m;
            m.setJobName(job.c_str());
            m.setAppId(c.appId);
            m.setAppSubId(c.subId);
            m.setTimeStamp(TimeStampT::fromDate(2008, 11, 12, 13, 14, 15));
            c.fill(m);
            ASSERT_TRUE(m.store()) << c.name;
            // The record formatted is the one read back, not the one filled above. A field that
            // storage loses would fail here as well.
            FSMeasurementC loaded;
            ASSERT_TRUE(loaded.load(m.getRecordRef()));
            // The last argument asks for the coordinates. In the case without a station they are
            // still missing, although they were asked for.
            EXPECT_EQ(formatMeasurement(&loaded, gsi, true), 0) << c.name;
            expectEntries(c.expected, gsi, c.name);
        }
}

// A record's two angle splits read the conversion's settings once, and a
// GSI angle's precision is read once from the 1004 the record wrote: both
// follow a change between two records (tenths of seconds for resolution 5,
// whole seconds for 4, whole minutes for 2; sensor codes 51 and 2).
TEST_F(JobFormattersTest, AngleSplitsAndPrecisionsFollowEachRecordsSettings)
{
    // One arc second in radians, so that the angles below can be written as degrees, minutes and
    // seconds.
    const double arcsecond = FMT_PI / 180.0 / 3600.0;
    // The record is stored first and changed afterwards. The formatter is given the object in
    // memory, so the settings made after the store are the ones it sees.
    FSMeasurementC compensated;
    stored(compensated).setCompensatorOn(true);
    FSMeasurementC flagged;
    stored(flagged).setStatus179Flag(true);
    for (FSMeasurementC* m : {&compensated, &flagged})
    {
        // 10 degrees 20 minutes 30.6 seconds and 80 degrees 15 minutes 45.6 seconds. Both have
        // tenths of a second, so resolutions 5 and 4 give different seconds for either angle.
        m->setHz((10.0 * 3600.0 + 20.0 * 60.0 + 30.6) * arcsecond);
        m->setV((80.0 * 3600.0 + 15.0 * 60.0 + 45.6) * arcsecond);
    }
    // Between the second and the third step the resolution changes and the record stays; in the
    // other two changes both are new. A resolution kept from the step before would show in the
    // seconds, a sensor code kept from it in the precision.
    struct StepT
    {
        short resolution;
        FSMeasurementC* record;
        int precision;
    } const steps[] = {{5, &compensated, 51}, {4, &flagged, 2}, {5, &flagged, 2}, {2, &compensated, 51}};
    for (const bool gsi : {false, true})
        for (const StepT& step : steps)
        {
            // Status 50 is the angle resolution. It is set before the record is formatted, since
            // the split reads it then.
            ASSERT_EQ(devSetStatus(50, step.resolution), 0);
            ASSERT_EQ(formatMeasurement(step.record, gsi, true), 0);
            const std::string where = std::string(gsi ? "GSI" : "user") + " resolution " +
                                      std::to_string(step.resolution);
            // Resolution 2 rounds the split to whole minutes.
            const double hzSeconds = step.resolution == 5 ? 30.6 : step.resolution == 4 ? 31.0 : 0.0;
            // At resolution 4 the tenths are rounded, 45.6 to 46; at resolution 2 no seconds are
            // left.
            const double vSeconds = step.resolution == 5 ? 45.6 : step.resolution == 4 ? 46.0 : 0.0;
            // The minutes are 20 and 15 at each resolution. At resolution 2 the 30.6 and 45.6
            // seconds are therefore dropped and do not raise the minute.
            expectEntries({number(911, 10, 3, 3), number(912, 20, 3, 3), seconds(913, hzSeconds),
                           number(914, 80, 3, 3), number(915, 15, 3, 3), seconds(916, vSeconds)},
                          gsi, where);
            // A GSI angle has the sensor code as its precision, 51 or 2, and a user format's angle
            // has 255. The fixture reads the precision as an unsigned byte, so 255 does not turn
            // into -1.
            for (const unsigned short angle : {21, 22})
                EXPECT_EQ(entry(angle).precision, gsi ? step.precision : 255) << where << " entry " << angle;
        }
}

// Status 171 is shared by the whole process, so the order of the calls matters: it is cleared,
// must survive the user format, is set by the left record and must be cleared again by the right
// one.
TEST_F(JobFormattersTest, HzDirectionSetsStatus171OnlyInGsiMode)
{
    FSMeasurementC left;
    stored(left).setHzRight(false);
    FSMeasurementC right;
    stored(right).setHzRight(true);
    ASSERT_EQ(devSetStatus(171, 0), 0);
    EXPECT_EQ(formatMeasurement(&left, false, true), 0);
    EXPECT_EQ(status(171), 0) << "user format: untouched";
    // The direction's text is written in both modes, also where the status is left alone. 1822 is
    // the text for left and 1823 the one for right.
    EXPECT_EQ(entry(635).text, languageText(1822));
    EXPECT_EQ(formatMeasurement(&left, true, true), 0);
    EXPECT_EQ(status(171), 1) << "GSI, counted counter-clockwise";
    // The status is 1 from the record before, so the 0 after this call has been written by it and
    // is not left over from the start.
    EXPECT_EQ(formatMeasurement(&right, true, true), 0);
    EXPECT_EQ(status(171), 0);
    EXPECT_EQ(entry(635).text, languageText(1823));
}

// The pool refuses one entry (as it refuses a text too long or an id it
// does not hold); every write is logged.
class RefuseOneD : public WriteLogD
{
public:
    // An id of 0 refuses nothing, because no row of a measurement has that id.
    RefuseOneD(TPLMgrIC* real, unsigned short refused) : WriteLogD(real), m_refused(refused) {}
    // The write is logged and passed on to the real pool even for the refused id; just the result
    // is replaced by 5. The refused id is therefore the last one in the log when the formatter
    // stops.
    short setData(unsigned short id, const char* t, double v, SPL_UNIT k, char p, bool fromDisplay) override
    {
        const short written = WriteLogD::setData(id, t, v, k, p, fromDisplay);
        return id == m_refused ? 5 : written;
    }

private:
    unsigned short m_refused;
};

// A measurement's rows in their order, in both modes; the first refused
// write ends the record with its code, and nothing after it is written (the
// GSI direction status included).
TEST_F(JobFormattersTest, MeasurementRowsInOrderUpToTheFirstRefusal)
{
    // The order is part of what is checked, and the positions count too: entry 635, the
    // direction's text, is at index 17, which the test on the status below relies on.
    const std::vector<unsigned short> all = {1004, 11,  21,  22,  31,  32,  33,  51,  58,  81,  82,  83,
                                             87,   321, 322, 331, 341, 635, 652, 653, 656, 911, 912, 913,
                                             914,  915, 916, 247, 777, 36,  1365, 111, 112, 114, 121, 122,
                                             123,  124};
    FSMeasurementC m;
    stored(m).setHzRight(false);
    m.setHz(FMT_PI / 6.0);
    m.setV(FMT_PI / 2.0);
    m.setSlopeDistance(12.345);
    // The real pool is kept to be put back after each call. The log is a local object of the loop,
    // so it must not stay installed beyond its turn.
    TPLMgrIC* real = TPLMgrIC::instance();
    // 0: none refused.
    for (const unsigned short refused : {0, 11, 21, 33, 341, 635, 656, 913, 916, 1365, 111})
        for (const bool gsi : {false, true})
        {
            ASSERT_EQ(devSetStatus(171, 0), 0);
            RefuseOneD log(real, refused);
            // The log is installed around this one call. Writes made by the checks or by the
            // fixture would otherwise end up in the list of ids.
            TPLMgrIC::install(&log);
            const short result = formatMeasurement(&m, gsi, true);
            TPLMgrIC::install(real);
            std::vector<unsigned short> expected = all;
            // Cuts the list behind the refused id, which still belongs to it. For 21, at index 2,
            // three ids are left: 1004, 11 and 21.
            if (refused != 0)
                expected.resize(std::size_t(std::find(all.begin(), all.end(), refused) - all.begin()) + 1);
            // The pool's code 5 has to come back from the formatter unchanged.
            EXPECT_EQ(result, refused != 0 ? 5 : 0) << refused << (gsi ? " GSI" : " user");
            EXPECT_EQ(log.ids, expected) << refused << (gsi ? " GSI" : " user");
            // More than 17 ids means that the row at index 17, entry 635, was reached. A refusal
            // at 341 leaves 17 ids and the status at 0. A refusal at 635 itself leaves 18 and the
            // status at 1 in GSI, so the status is set even when the write of its text is refused.
            const bool directionReached = refused == 0 || expected.size() > 17;
            EXPECT_EQ(status(171), gsi && directionReached ? 1 : 0) << refused << (gsi ? " GSI" : " user");
        }
}

// The language texts of a measurement are kept between records; a switch of
// the language file between two records (and back) must show at once.
TEST_F(JobFormattersTest, LanguageTextsFollowASwitchBetweenTwoMeasurements)
{
    std::ifstream in(std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_Deutsch.lay", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as the
    // declaration of a function.
    std::vector<std::uint8_t> german((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened gives an empty vector and no error, so it is caught here and
    // not by wrong texts later.
    ASSERT_FALSE(german.empty());
    // The two named records differ in all four texts. Formatting one after the other shows texts
    // kept from the record before, just as a change of language shows texts kept from the file
    // before.
    FSMeasurementC prism;
    stored(prism).setHzRight(true);
    prism.setEdmType(1);
    prism.setReflectorKind(1);
    FSMeasurementC reflectorless;
    stored(reflectorless).setHzRight(false);
    reflectorless.setEdmType(6);
    reflectorless.setReflectorKind(5);
    // A mode and a prism type without a name: empty in every language.
    FSMeasurementC unnamed;
    stored(unnamed).setHzRight(true);
    unnamed.setEdmType(11);
    unnamed.setReflectorKind(8);
    // A record to be formatted under a language, with the texts it must give. The language's name
    // is compared with the one loaded and also labels the failures.
    struct StepT
    {
        const char* language;
        FSMeasurementC* record;
        std::vector<ExpectT> expected;
    };
    // The steps go from English to German and back, with the record changing inside a language
    // too. The last step repeats the first, so texts kept from the German file would fail it.
    const std::vector<StepT> steps = {
        {"English", &prism, {text(635, "Hz right"), text(652, "Prism"), text(653, "Round prism"), text(656, "Fast")}},
        {"English", &reflectorless,
         {text(635, "Hz left"), text(652, "Reflectorless"), text(653, "No prism"), text(656, "RL standard")}},
        {"English", &unnamed, {text(635, "Hz right"), text(652, "Reflectorless"), text(653, ""), text(656, "")}},
        {"Deutsch", &prism, {text(635, "Hz rechts"), text(652, "Prisma"), text(653, "Rundprisma"), text(656, "Schnell")}},
        {"Deutsch", &reflectorless,
         {text(635, "Hz links"), text(652, "Reflektorlos"), text(653, "Kein Prisma"), text(656, "RL Standard")}},
        {"Deutsch", &unnamed, {text(635, "Hz rechts"), text(653, ""), text(656, "")}},
        {"English", &prism, {text(635, "Hz right"), text(652, "Prism"), text(653, "Round prism"), text(656, "Fast")}},
    };
    // The fixture starts with its own language file, m_language, so the first steps load nothing.
    std::string loaded = "English";
    for (const StepT& step : steps)
    {
        if (loaded != step.language)
        {
            // A reference, so that the loader is given the bytes of a vector that outlives the
            // loop and not those of a copy that ends with this block. After the last step the
            // fixture's own image is the loaded one again, before the German vector goes out of
            // scope.
            std::vector<std::uint8_t>& image = std::string(step.language) == "Deutsch" ? german : m_language;
            loadUiResources(image.data(), static_cast<std::uint32_t>(image.size()));
            loaded = step.language;
        }
        // The user format comes first, so it is the mode that meets a switched language before the
        // GSI mode does.
        for (bool gsi : {false, true})
        {
            ASSERT_EQ(formatMeasurement(step.record, gsi, true), 0);
            expectEntries(step.expected, gsi, step.language);
        }
    }
}

TEST_F(JobFormattersTest, SubId5WritesNoCoordinates)
{
    // Station, orientation and corrections are stored before the measurement, so that coordinates
    // could be worked out for it. If they are missing, the sub-id is the reason and not a lack of
    // data.
    FSStationC station;
    station.setPointId("S");
    station.setEasting(100.0);
    station.setNorthing(200.0);
    station.setHeight(10.0);
    stored(station);
    FSOrientationResultC orientation;
    orientation.setAzimuth(0.0);
    stored(orientation);
    FSCorrectionsC corrections;
    stored(corrections);
    FSMeasurementC m;
    m.setHz(0.5);
    m.setV(1.5);
    m.setSlopeDistance(20.0);
    m.setHasDistance(true);
    // The values are set before the store here, because the dispatcher is given a record reference
    // and loads the record itself.
    stored(m, 107, 5);
    RecordDispatchC dispatch;
    for (bool gsi : {false, true})
    {
        // The sub-id is handled on this path: the dispatcher decides whether coordinates are asked
        // for. The record still counts as a measurement, with its kind and its mark.
        const FormattedRecordT out = dispatch.format(m.getRecordRef(), gsi);
        EXPECT_EQ(out.result, 0);
        EXPECT_EQ(out.kind, 24);
        EXPECT_STREQ(out.mark, "#Meas&#");
        expectEntries({number(81, INVALID_DOUBLE, 4, 5), number(82, INVALID_DOUBLE, 4, 5),
                       number(83, INVALID_DOUBLE, 4, 5)},
                      gsi, "sub-id 5");
    }
    // The same record with its coordinates asked for has them.
    FSMeasurementC loaded;
    // Calls the formatter directly and asks for the coordinates, past the dispatcher's choice. A
    // value below INVALID_DOUBLE is a real one.
    ASSERT_TRUE(loaded.load(m.getRecordRef()));
    EXPECT_EQ(formatMeasurement(&loaded, false, true), 0);
    EXPECT_LT(entry(81).value, INVALID_DOUBLE);
}

TEST_F(JobFormattersTest, OffsetsReachExactlyOneMeasurement)
{
    // The offset record is stored before both measurements. The first measurement after it uses it
    // up, and the second must not get it again.
    FS3DOffsetC offset;
    offset.setFirstOffset(0.1);
    offset.setSecondOffset(0.2);
    offset.setThirdOffset(-0.3);
    stored(offset);
    FSMeasurementC first;
    stored(first);
    FSMeasurementC second;
    stored(second);
    for (bool gsi : {false, true})
    {
        // The dispatcher carries the offset from one record to the next, so each mode starts with
        // a new one. The calls have to follow the order of the records in the job.
        RecordDispatchC dispatch;
        // Formatting the offset succeeds but prints nothing; its values wait for the next
        // measurement.
        const FormattedRecordT kept = dispatch.format(offset.getRecordRef(), gsi);
        EXPECT_EQ(kept.result, 0);
        EXPECT_FALSE(kept.printed);
        EXPECT_TRUE(dispatch.format(first.getRecordRef(), gsi).printed);
        expectEntries({number(570, 0.1, 4, 5), number(571, 0.2, 4, 5), number(572, -0.3, 4, 5)}, gsi, "first");
        // Its offset entries must be written as missing and not be skipped, since the pool still
        // holds those of the first measurement.
        EXPECT_TRUE(dispatch.format(second.getRecordRef(), gsi).printed);
        expectEntries({number(570, INVALID_DOUBLE, 4, 5), number(571, INVALID_DOUBLE, 4, 5),
                       number(572, INVALID_DOUBLE, 4, 5)},
                      gsi, "second");
    }
}

TEST_F(JobFormattersTest, HiddenPointTargetIsPrintedAsAMeasurementWithItsCoordinatesAndNoObservation)
{
    FSHipTargetC target;
    target.setPointId("H1");
    target.setCode("WALL");
    target.setEasting(1.25);
    target.setNorthing(2.5);
    // The missing height is kept on purpose: it has to reach entries 83 and 669 as a missing
    // value, and it changes the choice of the GSI word list further down.
    target.setHeight(INVALID_DOUBLE);
    stored(target, 71);
    // The angles, their splits, the distances and the target height. They are filled with 7.5
    // before each mode, so that an entry left alone can be told from one cleared.
    const unsigned short observations[] = {21, 22, 31, 32, 33, 87, 911, 912, 913, 914, 915, 916};
    for (bool gsi : {false, true})
    {
        // What the measurement before it left in the pool.
        for (unsigned short id : observations)
            ASSERT_EQ(devSetTempPoolData(id, "", 7.5, SPL_UNIT_NUMBER2, char(255), false), 0);
        ASSERT_EQ(devSetTempPoolData(51, "+012-034", 0.0, SPL_UNIT_TEXT, char(255), false), 0);
        // The instrument height the station record before it wrote.
        ASSERT_EQ(devSetTempPoolData(88, "", 1.55, SPL_UNIT_DISTANCE, char(255), false), 0);
        // The name and the coordinates are written twice, to the rows of a measurement (11 and 81
        // to 83) and to those of a target (666 to 669).
        EXPECT_EQ(formatHipTarget(&target, gsi), 0);
        expectEntries({text(11, "H1"), text(666, "H1"), number(81, 1.25, 4, 5), number(667, 1.25, 4, 5),
                       number(82, 2.5, 4, 5), number(668, 2.5, 4, 5), number(83, INVALID_DOUBLE, 4, 5),
                       number(669, INVALID_DOUBLE, 4, 5), text(670, "WALL")},
                      gsi, "hidden point");
        // A user format's row shows no observation (neither zero nor the
        // measurement's before it); a GSI line lists none, so the entries
        // are not written. The instrument height stays the station's.
        for (unsigned short id : observations)
            EXPECT_EQ(entry(id).value, gsi ? 7.5 : INVALID_DOUBLE) << id;
        // Entry 51 is a text, so it is cleared to an empty string and not to a missing number.
        EXPECT_EQ(entry(51).text, gsi ? "+012-034" : "") << (gsi ? "GSI" : "user");
        EXPECT_EQ(entry(88).value, 1.55);
    }
    // Printed among the measurements; its GSI line lists the coordinates it
    // holds and no observation word.
    FSHipTargetC full;
    full.setPointId("H2");
    full.setEasting(1.25);
    full.setNorthing(2.5);
    full.setHeight(3.75);
    stored(full, 71);
    // The word list follows from the coordinates the record holds: without a height the plan list,
    // with all three the full one. The kind is 10 for both records.
    const struct
    {
        const FSHipTargetC* record;
        int words;
    } cases[] = {{&target, GSI_KIND_POINT_PLAN}, {&full, GSI_KIND_POINT_COORDINATES}};
    for (const auto& c : cases)
    {
        RecordDispatchC dispatch;
        const FormattedRecordT out = dispatch.format(c.record->getRecordRef(), true);
        EXPECT_EQ(out.kind, 10);
        EXPECT_EQ(out.gsiWords, c.words);
        EXPECT_TRUE(out.printed);
    }
}

TEST_F(JobFormattersTest, FixedPointClassTexts)
{
    // The text ids do not run with the classes: class 0 has 821 and class 1 has 820. Class 5 has
    // no text, which the 0 marks, and its entry must be empty.
    const struct
    {
        int pointClass;
        TEXT_ID textId;
    } cases[] = {{0, 821}, {1, 820}, {2, 822}, {5, 0}};
    for (const auto& c : cases)
        for (bool gsi : {false, true})
        {
            // The point is not stored; the formatter works on the object alone. It is made anew
            // for each mode.
            FSFixedPointC point;
            point.setPointId("F1");
            point.setCode("C");
            point.setEasting(10.0);
            point.setNorthing(20.0);
            point.setHeight(INVALID_DOUBLE);
            point.setPointClass(c.pointClass);
            EXPECT_EQ(formatFixedPoint(&point, gsi), 0);
            // The text is kept in a variable because ExpectT holds just a pointer to it, which
            // must stay valid during the comparison.
            const std::string want = c.textId != 0 ? languageText(c.textId) : std::string();
            // Without this a text missing from the language file would compare as empty with empty
            // and pass.
            if (c.textId != 0)
                EXPECT_FALSE(want.empty());
            expectEntries({text(11, "F1"), number(81, 10.0, 4, 5), number(82, 20.0, 4, 5),
                           number(83, INVALID_DOUBLE, 4, 5), text(620, "C"), text(665, want.c_str())},
                          gsi, "class " + std::to_string(c.pointClass));
        }
}

TEST_F(JobFormattersTest, UndergroundFixedPointRowsInOrder)
{
    // No code is set, yet entry 620 is in the expected order: a row is written even when the
    // record has nothing for it.
    FSUgtFixedPointC point;
    point.setPointId("U1");
    point.setRemark("NICHE");
    point.setSecondHeight(2.75);
    point.setEasting(1.0);
    point.setNorthing(2.0);
    point.setHeight(3.0);
    TPLMgrIC* real = TPLMgrIC::instance();
    WriteLogD log(real);
    // Installed for the one call and taken out before the checks, as the log is a local object.
    TPLMgrIC::install(&log);
    const short result = formatUgtFixedPoint(&point, false);
    TPLMgrIC::install(real);
    EXPECT_EQ(result, 0);
    // The parentheses around the vector are needed, since the macro would otherwise take the
    // commas of the list as separators of its arguments.
    EXPECT_EQ(log.ids, (std::vector<unsigned short>{11, 71, 81, 82, 83, 620, 665, 831}));
    expectEntries({text(71, "NICHE"), number(831, 2.75, 4, 5)}, false, "underground");
}

// The real system values, but the serial number (12) cannot be read.
class NoSerialD : public SPLMgrIC
{
public:
    explicit NoSerialD(SPLMgrIC* real) : m_real(real) {}
    // For id 12 it returns 5 and leaves both output values as the caller set them.
    short getSysValue(unsigned short id, double& d, double& s, int c, VALUE_RELATION r) override
    {
        return id == 12 ? 5 : m_real->getSysValue(id, d, s, c, r);
    }
    short setSysValue(unsigned short id, double v, bool cv, int c, VALUE_RELATION r) override
    {
        return m_real->setSysValue(id, v, cv, c, r);
    }
    short setHzAngle(double v, bool cv) override { return m_real->setHzAngle(v, cv); }
    short getSysInfo(unsigned short id, SPL_UNIT& u, bool& m, bool& rd, bool& w, char& p, int c) override
    {
        return m_real->getSysInfo(id, u, m, rd, w, p, c);
    }
    short getSysAscii(unsigned short id, char* t, int c) override { return m_real->getSysAscii(id, t, c); }
    short setSysAscii(unsigned short id, const char* t, int c) override { return m_real->setSysAscii(id, t, c); }

private:
    SPLMgrIC* m_real;
};

TEST_F(JobFormattersTest, JobRecordAndItsSerialNumber)
{
    // The job is the one the fixture's SetUp stored, with its creation time. The creator and the
    // note are set in memory and reach the formatter without being stored.
    std::unique_ptr<FSJobC> job = loadJob(JOB);
    ASSERT_TRUE(job);
    job->setCreator("ANNA");
    job->setNote(0, "NOTE A");
    double display = 0.0;
    double serial = 0.0;
    // The serial number is asked from the system, so the test does not depend on a fixed one. It
    // is printed without decimals, as the user format's text must show it.
    ASSERT_EQ(devGetSysValue(12, VALUE_CURRENT, display, serial), 0);
    char serialText[32];
    std::snprintf(serialText, sizeof serialText, "%.0f", serial);
    // The entries that are the same in both modes. The 4 and the 9 are the arguments of formatJob
    // and go to 311 and 312; the minute 6 and the year come from the creation time. The second
    // note was not set, so entry 77 is empty.
    const std::vector<ExpectT> common = {
        text(211, JOB), text(212, "ANNA"), text(76, "NOTE A"), text(77, ""), number(311, 4, 3, 3),
        number(312, 9, 3, 3), text(341, "."), text(10, "+"), text(460, "+"), number(112, 6, 3, 3),
        number(123, 8, 3, 3), number(124, 2008, 3, 3)};
    EXPECT_EQ(formatJob(job.get(), 4.0, 9.0, true), 0);
    expectEntries(common, true, "job");
    // Entry 214 is a number in GSI and a text in a user format. Both modes write the same entry,
    // so each is checked before the next call.
    expectEntries({number(214, serial, 4, 4)}, true, "job");
    EXPECT_EQ(formatJob(job.get(), 4.0, 9.0, false), 0);
    expectEntries(common, false, "job");
    expectEntries({text(214, serialText)}, false, "job");
    SPLMgrIC* real = SPLMgrIC::instance();
    NoSerialD noSerial(real);
    SPLMgrIC::install(&noSerial);
    // The entry still holds the serial number of the call before. The marker replaces it, so that
    // an entry left alone can be told from one written again.
    mark({214});
    const short unreadable = formatJob(job.get(), 4.0, 9.0, true);
    SPLMgrIC::install(real);
    // A serial number that cannot be read is no error for the record: the result is 0 and the
    // entry is just not written. A missing job, in contrast, gives 10.
    EXPECT_EQ(unreadable, 0);
    EXPECT_TRUE(untouched(214));
    EXPECT_EQ(formatJob(nullptr, 0.0, 0.0, true), 10);
}
} // namespace
