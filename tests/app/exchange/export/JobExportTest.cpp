// The job export on a real job of a fresh root: user formats (version 1 and
// 2 files in the formats folder) and GSI lines written through the output
// channel into a file of the root, step by step as the export dialogs will
// drive it; the state ring, the acknowledged CAD sequence and the CAD point
// lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FormatterFixture.h"
#include "app/exchange/export/ApaC.h"
#include "app/exchange/export/JobMeasC.h"
#include "app/exchange/export/StateStackC.h"
#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/UiServices.h"
#include "app/storage/FS3DOffsetC.h"
#include "app/storage/FSCodingSchemeC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "platform/CoreTypes.h"

namespace jobexporttest
{
namespace fs = std::filesystem;
using formattertest::JOB;

// Angles are handed to the records in radians: the GSI direction case uses JOBEXPORT_PI / 6.0 for
// 30 degrees.
const double JOBEXPORT_PI = 3.14159265358979323846;

// A version 1 file (field width 4) of the named format with its lines.
std::string version1(const std::string& name, const std::string& lines)
{
    // The lines are appended as given, so a caller ends each of its lines with its own line feed.
    return "@t:FRT\n@i:Another make\n\n\n\n\n\n\n%N " + name + "\n\n" + lines;
}

// What one exportJob() gave: the step answers and the same file content twice, split and raw.
struct RunT
{
    // One entry per step() in call order, the closing 13 or 15 included; a lone -1 means
    // startJob() refused and no step ran.
    std::vector<short> results;
    // Split at CR LF with the line ends removed. A rest without a line end is kept as the last
    // line.
    std::vector<std::string> lines;
    // The file as it stands, for the cases where the line ends themselves matter.
    std::string bytes;
};

// Records are stored into the job in the order a case creates them, and the expected lines follow
// that order. Status 136 picks the output: 0 is GSI, 5 the format useFormat() put at that
// position. Status 135 is the GSI mask.
class JobExportTest : public formattertest::FormatterFixture
{
protected:
    // Each case starts in GSI (136 is 0) with mask 0 and no user format loaded. The folders have
    // to exist before forgetLoaded(), which writes a file into one of them.
    void SetUp() override
    {
        FormatterFixture::SetUp();
        fs::create_directories(m_root.host("Internal Memory/Formats"));
        fs::create_directories(m_root.host("Application Data"));
        ASSERT_EQ(devSetStatus(136, 0), 0);
        ASSERT_EQ(devSetStatus(135, 0), 0);
        forgetLoaded();
    }
    // Undone in reverse: forgetLoaded() still needs the fixture's root to write its file, so the
    // base class is torn down last.
    void TearDown() override
    {
        forgetLoaded();
        CFormat::instance().reset();
        FormatterFixture::TearDown();
    }
    // The loaded format is process-wide: a case starts with none.
    void forgetLoaded()
    {
        // Forgetting works by loading: a file with a bad header is loaded over whatever format was
        // there, and what is left is no usable format.
        writeFormat("zz-unreadable.frt", "@bad header\n");
        FormatListC list(false);
        std::int32_t position = -1;
        // The file has to be written before the list is built and removed after the load; the
        // position is only used when the name was found.
        if (list.findFormatByName(position, "zz-unreadable") == 1)
            list.loadFormat(position);
        // Without the removal the file would stay behind among the formats a case lists.
        fs::remove(m_root.host("Internal Memory/Formats/zz-unreadable.frt"));
    }
    void writeFormat(const std::string& file, const std::string& text)
    {
        // Binary mode keeps line feeds and control characters such as \x12 byte for byte. The
        // stream closes at the end of the method, so the text is on disk before a caller builds
        // its FormatListC.
        std::ofstream out(m_root.host("Internal Memory/Formats/" + file), std::ios::binary);
        out << text;
    }
    // The format as the selected one (position 5); the list names it after
    // its file.
    void useFormat(const std::string& text, const std::string& name = "test")
    {
        // Forgotten first, so that a second call within one case reads the new text even when the
        // file name is the same.
        forgetLoaded();
        for (const auto& entry : fs::directory_iterator(m_root.host("Internal Memory/Formats")))
            fs::remove(entry.path());
        // The number in front of the name is the position: "05-test.frt" is what selectFormat(5)
        // finds. The folder was emptied above, so no other file can take that place.
        writeFormat("05-" + name + ".frt", text);
        FormatListC list(false);
        // From here on exports use the format, until a case sets status 136 back to 0 for GSI.
        ASSERT_EQ(list.selectFormat(5), 1);
    }
    // Constructed, started and stepped until 13 or 15 into a file of the
    // root, as the export dialogs drive it.
    RunT exportJob(bool sendSyn = false, const char* job = JOB)
    {
        // The old file goes first, so the bytes read below come from this run alone. The error
        // code takes the place of an exception when there is no file, or when a non-empty folder
        // stands there, as in the case of the refused write.
        std::error_code ec;
        fs::remove(m_root.host("Internal Memory/export.txt"), ec);
        toFile(u"\\Internal Memory\\export.txt");
        RunT run;
        {
            // The inner block ends the exporter's life before the file is read, so whatever its
            // destructor puts back is back when a case looks at it.
            JobMeasC exporter(job, sendSyn, true, true);
            // Stepping is allowed only after a start that answers 1; -1 is no step answer and
            // marks the refusal.
            if (exporter.startJob() != 1)
                run.results.push_back(-1);
            else
                for (int i = 0; i < 500; ++i)
                {
                    const short r = exporter.step();
                    run.results.push_back(r);
                    // Both answers end the job. The limit of 500 steps keeps an export that
                    // reaches neither from running on without end.
                    if (r == JobMeasC::STEP_DONE || r == JobMeasC::STEP_ERROR)
                        break;
                }
        }
        // The channel collects lines before it writes them, so it has to be cleaned up before the
        // file holds everything.
        GsiPrintfOutputHelperC::CleanUp();
        run.bytes = fileBytes("Internal Memory/export.txt");
        // For "A\r\nB\r\n" the ends are found at 1 and 4, giving "A" and "B"; the position is then
        // 6, the size, and no empty last line is added. An empty file gives no lines.
        std::string::size_type at = 0;
        while (at < run.bytes.size())
        {
            const std::string::size_type end = run.bytes.find("\r\n", at);
            if (end == std::string::npos)
            {
                run.lines.push_back(run.bytes.substr(at));
                break;
            }
            run.lines.push_back(run.bytes.substr(at, end - at));
            at = end + 2;
        }
        return run;
    }
    // Fills in a complete measurement and stores it. Hz, V and distance are overwritten with fixed
    // values here, so a case that needs another Hz sets it afterwards and calls update(). Fields
    // not touched here, such as the linked code or the time stamp, are set before the call. The
    // returned reference is the caller's own object.
    static FSMeasurementC& measurement(FSMeasurementC& m, const char* id, std::uint8_t app = 103,
                                       std::uint8_t sub = 0, std::int16_t purpose = 0)
    {
        m.setPointId(id);
        m.setHz(0.5);
        m.setV(1.5);
        m.setSlopeDistance(12.5);
        m.setHasDistance(true);
        m.setPurpose(purpose);
        return stored(m, app, sub);
    }
};

// Despite its name the ring gives values back first in, first out: getState() shows the oldest one
// and popState() drops it. One of the twelve places stays free to tell full from empty.
TEST(StateStackTest, RingOfTwelveHoldsElevenAndWrapsAround)
{
    StateStackC ring;
    EXPECT_EQ(ring.getState(), StateStackC::STATE_EMPTY);
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 11; ++i)
            EXPECT_TRUE(ring.pushState(i)) << round << " " << i;
        EXPECT_FALSE(ring.pushState(99)) << "a twelfth would make the ring look empty";
        // Replaces the oldest value, here the 0, without adding one: the pops that follow show 1
        // to 10.
        ring.setState(42);
        EXPECT_EQ(ring.getState(), 42);
        for (int i = 1; i < 11; ++i)
        {
            ring.popState();
            EXPECT_EQ(ring.getState(), i);
        }
        ring.popState();
        EXPECT_TRUE(ring.isEmpty());
        ring.popState(); // popping an empty ring changes nothing
        EXPECT_EQ(ring.getState(), StateStackC::STATE_EMPTY);
        // With the eleven before it this makes twelve pushes and twelve pops a round, one full
        // turn of a ring of twelve.
        ring.pushState(7);
        ring.popState();
    }
    ring.pushState(3);
    ring.clear();
    EXPECT_EQ(ring.getState(), StateStackC::STATE_EMPTY);
}

// A 12 is a step that wrote a line, a 5 one that wrote none, 13 the end. The four lines match the
// four 12s, and the 5 falls between the job lines and the footer.
TEST_F(JobExportTest, EmptyJobWritesItsFrameLinesInAUserFormatAndNothingInGsi)
{
    useFormat("@frt_orig\n%N Frame\n@BA\"FILE\"\n@_J\"JOB HEADER\"\n$J \"JOB\"\n@BE\"END\"\n");
    const RunT user = exportJob();
    EXPECT_EQ(user.lines, (std::vector<std::string>{"FILE", "JOB HEADER", "JOB", "END"}));
    EXPECT_EQ(user.results, (std::vector<short>{12, 12, 12, 5, 12, 13}));

    // Back to GSI, which has no frame lines: with no record the first step already ends the job
    // and the file stays empty.
    ASSERT_EQ(devSetStatus(136, 0), 0);
    const RunT gsi = exportJob();
    EXPECT_EQ(gsi.results, (std::vector<short>{13}));
    EXPECT_EQ(gsi.bytes, "");
}

TEST_F(JobExportTest, WithoutFooterTheFooterStepPausesOnceThenEndsWithoutALine)
{
    useFormat("@frt_orig\n%N NoFooter\n$M \"M %s\"011\n");
    FSMeasurementC m;
    measurement(m, "P1");
    const RunT run = exportJob();
    EXPECT_EQ(run.lines, (std::vector<std::string>{"M P1"}));
    // With a footer the run ends 5, 12, 13, as in the empty job above; without one the 5 stays and
    // the 12 is missing.
    EXPECT_EQ(run.results, (std::vector<short>{12, 5, 13}));
}

// The print engine keeps the templates it read; a format file changed
// between two exports, or another format loaded, prints its own lines.
TEST_F(JobExportTest, AFormatChangedOrAnotherLoadedBetweenExportsPrintsItsOwnLines)
{
    FSMeasurementC m1;
    measurement(m1, "P1");
    FSMeasurementC m2;
    measurement(m2, "P2");
    // In these formats the digits behind a template name its items, three digits each: 011 is the
    // point id, so "%s;%s|"011011 prints it twice. The two measurements stay the same, so a
    // difference in the lines comes from the format alone.
    const struct
    {
        const char* name;
        const char* text;
        std::vector<std::string> lines;
    } exports[] = {
        {"first", "@frt_orig\n%N First\n$M \"M %s\"011\n", {"M P1", "M P2"}},
        // The same file with a template of the same length, then a longer one.
        {"first", "@frt_orig\n%N First\n$M \"X %s\"011\n", {"X P1", "X P2"}},
        {"first", "@frt_orig\n%N First\n$M \"%s;%s|\"011011\n", {"P1;P1|", "P2;P2|"}},
        {"second", "@frt_orig\n%N Second\n$M \"<%s>\"011\n", {"<P1>", "<P2>"}},
        {"first", "@frt_orig\n%N First\n$M \"M %s\"011\n", {"M P1", "M P2"}},
    };
    // Entries with the same name are written to the same path, "05-first.frt", so neither path nor
    // length tells the second text from the first. The last entry returns to the first text after
    // another format was loaded.
    for (const auto& e : exports)
    {
        useFormat(e.text, e.name);
        const RunT run = exportJob();
        EXPECT_EQ(run.lines, e.lines) << e.text;
        EXPECT_EQ(run.results.back(), 13) << e.text;
    }
}

// Application 103 prints PROG A, 102 prints PROG F. The station between the measurements has
// application 103, so it brings only HEAD S; F1 then changes both application and kind and gets
// PROG F and HEAD M.
TEST_F(JobExportTest, ProgramLinesAndRecordHeadersComeWithAChangeOfApplicationOrKind)
{
    useFormat("@frt_orig\n%N Blocks\n@AA\"PROG A\"\n@AF\"PROG F\"\n@_M\"HEAD M\"\n@_S\"HEAD S\"\n"
              "$M \"M %s\"011\n$S \"S\"\n");
    FSMeasurementC m1, m2, m3, m4;
    measurement(m1, "A1");
    measurement(m2, "A2");
    measurement(m3, "A3");
    FSStationC station;
    station.setPointId("ST");
    // Stored with the application of the measurements before it, so that only the record kind
    // changes here.
    stored(station, 103);
    measurement(m4, "F1", 102);
    const RunT run = exportJob();
    EXPECT_EQ(run.lines, (std::vector<std::string>{"PROG A", "HEAD M", "M A1", "M A2", "M A3", "HEAD S", "S",
                                                    "PROG F", "HEAD M", "M F1"}));
}

// The line prints two of the three offsets, the first (1.25) and the third (-0.75). For P2 the
// offsets are missing again and the text set by @Df, "---", stands in their place.
TEST_F(JobExportTest, OffsetsReachTheOneMeasurementAfterThem)
{
    useFormat(version1("Offsets", "@Df---\n$1110000\"M %s %.3f %.3f\"01100000011"
                                  "0080000057000800000572;00103\n"));
    FS3DOffsetC offset;
    offset.setFirstOffset(1.25);
    offset.setSecondOffset(2.5);
    offset.setThirdOffset(-0.75);
    stored(offset);
    FSMeasurementC m1, m2;
    measurement(m1, "P1");
    measurement(m2, "P2");
    const RunT run = exportJob();
    EXPECT_EQ(run.lines, (std::vector<std::string>{"M P1 1.250 -0.750", "M P2 --- ---"}));
}

// The items are 011 for the point id, 041 for the code and 642 for the name of the first
// attribute. The name comes from the coding scheme and not from the code, which holds only the
// value.
TEST_F(JobExportTest, TheLinkedThematicCodeIsPublishedBeforeItsMeasurementOnly)
{
    useFormat("@frt_orig\n%N Codes\n$M \"M %s [%s] [%s]\"011041642\n");
    FSCodingSchemeC scheme;
    scheme.setAttributeName(0, "KIND");
    stored(scheme);
    FSThematicCodingValueC code;
    code.setCode("TREE");
    code.setAttributeValue(0, "OAK");
    stored(code);
    FSMeasurementC coded, plain;
    // The code has to be stored before its reference is taken, and the reference set before
    // measurement() stores the record.
    coded.setLinkedRef(code.getRecordRef());
    measurement(coded, "P1");
    measurement(plain, "P2");
    const RunT run = exportJob();
    // The code record prints no line of its own here (no code line).
    EXPECT_EQ(run.lines, (std::vector<std::string>{"M P1 [TREE] [KIND]", "M P2 [] []"}));
}

// Uncoded measurements leave the parts of the empty code the pool still
// holds from the one before; whatever changed them in between (a coded
// measurement, other writes, a text written through the pointer a reader
// got, a clean) must not show with the next one.
TEST_F(JobExportTest, TheEmptyCodeOfUncodedMeasurementsHidesWhateverChangedThePoolBetween)
{
    // Behind the point id come the code (041), value 8 (049), the first attribute's name (642) and
    // the description (661): P2 prints TREE, ELM, KIND and Tree.
    useFormat("@frt_orig\n%N Codes\n$M \"M %s [%s] [%s] [%s] [%s]\"011041049642661\n");
    FSCodingSchemeC scheme;
    scheme.setAttributeName(0, "KIND");
    stored(scheme);
    FSThematicCodingValueC code;
    code.setCode("TREE");
    code.setDescription("Tree");
    // Index 7 is value 8, as the index counts from 0.
    code.setAttributeValue(7, "ELM");
    stored(code);
    FSMeasurementC m[8];
    for (int i = 0; i < 8; ++i)
    {
        // Only P2 is coded. P1 shows the empty code before any code was in the pool, P3 the one
        // right after it.
        if (i == 1)
            m[i].setLinkedRef(code.getRecordRef());
        measurement(m[i], ("P" + std::to_string(i + 1)).c_str());
    }
    // Writes into the pool's own buffer, so the change passes through no set call that could take
    // note of it. The texts are one letter long.
    const auto writeThrough = [](unsigned short id, const char* text) {
        char* held = nullptr;
        double display = 0.0, system = 0.0;
        SPL_UNIT kind = SPL_UNIT_TEXT;
        char precision = 0;
        ASSERT_EQ(devGetTempPoolData(id, held, display, system, kind, precision), 0);
        ASSERT_NE(held, nullptr);
        std::strcpy(held, text);
    };
    // What happens after the line of the measurement with that number.
    const std::function<void()> between[] = {
        [] {},
        [] {},
        [] {
            // All four code items hold a foreign text when P4 comes, in place of the empty ones P3
            // left.
            for (unsigned short id : {41, 49, 642, 661})
                ASSERT_EQ(devSetTempPoolData(id, "X", 0.0, SPL_UNIT_TEXT, char(255), false), 0);
        },
        [&] {
            writeThrough(41, "W");
            writeThrough(642, "W");
        },
        [] {
            // Cleaned and then written in one item, so the pool is neither as P5 left it nor
            // wholly empty when P6 comes.
            ASSERT_EQ(devCleanTempPool(), 0);
            ASSERT_EQ(devSetTempPoolData(661, "C", 0.0, SPL_UNIT_TEXT, char(255), false), 0);
        },
        [] { ASSERT_EQ(devSetTempPoolData(49, "", 2.5, SPL_UNIT_NUMBER, char(255), false), 0); },
        // The code's texts alone, the scheme's untouched.
        [] {
            ASSERT_EQ(devSetTempPoolData(41, "Z", 0.0, SPL_UNIT_TEXT, char(255), false), 0);
            ASSERT_EQ(devSetTempPoolData(661, "D", 0.0, SPL_UNIT_TEXT, char(255), false), 0);
        },
        [] {},
    };
    toFile(u"\\Internal Memory\\export.txt");
    int lines = 0;
    {
        // Stepped by hand, because exportJob() gives no chance to act between two lines.
        JobMeasC exporter(JOB, false, true, true);
        ASSERT_EQ(exporter.startJob(), 1);
        for (int i = 0; i < 100; ++i)
        {
            const short r = exporter.step();
            // The change is made once the line is out and before the next step, so between[2],
            // after P3, is put to the test by P4. The counter is both index and number of lines.
            if (r == JobMeasC::STEP_LINE && lines < 8)
                between[lines++]();
            if (r == JobMeasC::STEP_DONE || r == JobMeasC::STEP_ERROR)
                break;
        }
    }
    GsiPrintfOutputHelperC::CleanUp();
    EXPECT_EQ(lines, 8);
    // (An empty value 8 prints the format's missing text, "0" where the
    // format states none, whether written whole or left.)
    EXPECT_EQ(fileBytes("Internal Memory/export.txt"),
              "M P1 [] [0] [] []\r\nM P2 [TREE] [ELM] [KIND] [Tree]\r\nM P3 [] [0] [] []\r\nM P4 [] [0] [] []\r\n"
              "M P5 [] [0] [] []\r\nM P6 [] [0] [] []\r\nM P7 [] [0] [] []\r\nM P8 [] [0] [] []\r\n");
}

// The language texts of a measurement are kept from one record to the next;
// a language switch between two exports (and back) shows in the next one.
TEST_F(JobExportTest, ALanguageSwitchBetweenTwoExportsShowsInTheSecond)
{
    // Behind the point id come four texts that depend on the language: the direction of Hz, the
    // EDM kind, the prism and the EDM mode. The two measurements differ in all four.
    useFormat("@frt_orig\n%N Texts\n$M \"M %s|%s|%s|%s|%s\"011635652653656\n");
    std::ifstream in(std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_Deutsch.lay", std::ios::binary);
    std::vector<std::uint8_t> german((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stops here if the language file could not be read; the switch below would otherwise have
    // nothing to load.
    ASSERT_FALSE(german.empty());
    FSMeasurementC prism, reflectorless;
    prism.setHzRight(true);
    prism.setEdmType(1);
    prism.setReflectorKind(1);
    measurement(prism, "P1");
    reflectorless.setHzRight(false);
    reflectorless.setEdmType(6);
    reflectorless.setReflectorKind(5);
    measurement(reflectorless, "P2");
    const std::vector<std::string> english = {"M P1|Hz right|Prism|Round prism|Fast",
                                              "M P2|Hz left|Reflectorless|No prism|RL standard"};
    EXPECT_EQ(exportJob().lines, english);
    loadUiResources(german.data(), static_cast<std::uint32_t>(german.size()));
    EXPECT_EQ(exportJob().lines, (std::vector<std::string>{"M P1|Hz rechts|Prisma|Rundprisma|Schnell",
                                                            "M P2|Hz links|Reflektorlos|Kein Prisma|RL Standard"}));
    // The fixture's own language again: texts kept from the German run must not show now.
    loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
    EXPECT_EQ(exportJob().lines, english);
}

// A measurement without its own EDM mode and prism (-1) shows the current
// ones: a change of those settings between two exports shows in the second.
TEST_F(JobExportTest, TheCurrentEdmModeAndPrismShowForAMeasurementWithoutItsOwn)
{
    useFormat("@frt_orig\n%N Texts\n$M \"M %s|%s|%s|%s\"011652653656\n");
    FSMeasurementC current;
    // The record itself stays the same for both exports; only the two statuses change. Their
    // values, 1 and 1, then 6 and 5, are those the measurements of the language case carry
    // themselves, hence the same texts.
    current.setEdmType(-1);
    current.setReflectorKind(-1);
    measurement(current, "P1");
    ASSERT_EQ(devSetStatus(161, 1), 0);
    ASSERT_EQ(devSetStatus(130, 1), 0);
    EXPECT_EQ(exportJob().lines, (std::vector<std::string>{"M P1|Prism|Round prism|Fast"}));
    ASSERT_EQ(devSetStatus(161, 6), 0);
    ASSERT_EQ(devSetStatus(130, 5), 0);
    EXPECT_EQ(exportJob().lines, (std::vector<std::string>{"M P1|Reflectorless|No prism|RL standard"}));
}

// A measurement without a code whose rows stop before its time stamp row
// (an Hz the pool refuses) is not printed and leaves the empty code's time
// stamp in the pool, not the stamp of the measurement before it.
TEST_F(JobExportTest, AMeasurementStoppedBeforeItsTimeStampLeavesTheEmptyCodesStamp)
{
    useFormat("@frt_orig\n%N Stamp\n$M \"M %s\"011\n");
    FSMeasurementC dated, refused;
    dated.setTimeStamp(TimeStampT::fromDate(2008, 3, 9, 14, 25, 36));
    measurement(dated, "P1");
    // Filled in by hand, since measurement() would put 0.5 in place of the infinite Hz.
    refused.setPointId("P2");
    refused.setHz(std::numeric_limits<double>::infinity());
    refused.setV(1.5);
    stored(refused, 103, 0);
    EXPECT_EQ(exportJob().lines, (std::vector<std::string>{"M P1"}));
    // The pool outlives the export, so what the last record left can be read afterwards. If the
    // stamp of P1 had stayed, the year would be 2008 and not the marker.
    char* text = nullptr;
    double display = 0.0;
    double year = 0.0;
    SPL_UNIT unit = SPL_UNIT_TEXT;
    char precision = 0;
    ASSERT_EQ(devGetTempPoolData(124, text, display, year, unit, precision), 0);
    EXPECT_EQ(year, TimeStampT::YEAR_MARKER);
}

// Applications 100 and 119 are left out, as are flagged records of either kind. The flags are set
// after storing. Only K remains, once in the user format and once in GSI.
TEST_F(JobExportTest, DesignAndWalkingMeasurementsAndFlaggedRecordsWriteNothing)
{
    useFormat("@frt_orig\n%N Skips\n$M \"M %s\"011\n$S \"S %s\"011\n");
    FSMeasurementC design, walking, flagged, kept;
    measurement(design, "D", 100);
    measurement(walking, "W", 119);
    measurement(flagged, "F").setFlag(true);
    FSStationC station;
    station.setPointId("ST");
    stored(station).setFlag(true);
    measurement(kept, "K");
    for (int gsi = 0; gsi < 2; ++gsi)
    {
        ASSERT_EQ(devSetStatus(136, gsi != 0 ? 0 : 5), 0);
        const RunT run = exportJob();
        ASSERT_EQ(run.lines.size(), 1u) << run.bytes;
        // Only the letter is looked for, as the GSI line holds more than the point id. None of the
        // other ids contains a K.
        EXPECT_NE(run.lines[0].find('K'), std::string::npos) << run.lines[0];
    }
}

TEST_F(JobExportTest, MeasurementKindsBySubIdApplicationAndPurpose)
{
    // Each kind its own line; kinds 10 and 24 with a header, so the sub-id 5
    // measurement's substituted item type shows as a header of its own.
    // A filtered lookup finds a line of version 1 only when it lists the
    // application among its items.
    useFormat(version1("Kinds", "$1210000\"H10\"\n$1224000\"H24\"\n$1110000\"K10\";0010300089\n"
                                "$1124000\"K24\";00103\n$11BH000\"K153\";00089\n$1133000\"K33\";00103\n"
                                "$1134000\"K34\";00103\n"));
    FSMeasurementC plain, sub5, traverse, traverseSub6, backsight, foresight, traverseBacksight;
    measurement(plain, "P");
    measurement(sub5, "S5", 103, 5);
    measurement(traverse, "T", 89, 0);
    measurement(traverseSub6, "T6", 89, 6);
    measurement(backsight, "B", 103, 0, 1);
    measurement(foresight, "F", 103, 0, 2);
    measurement(traverseBacksight, "TB", 89, 0, 1);
    const RunT run = exportJob();
    // In stored order: P gives H10 and K10, S5 gives H24 and K24, T gives K153, T6 gives K10
    // again, B gives K33 for purpose 1, F gives K34 for purpose 2. TB also has purpose 1, but
    // under application 89 it stays K153.
    EXPECT_EQ(run.lines, (std::vector<std::string>{"H10", "K10", "H24", "K24", "K153", "K10", "K33", "K34",
                                                    "K153"}));
}

TEST_F(JobExportTest, PrintedLineFeedAtTheEndIsDroppedForTheChannelsLineEnd)
{
    // \x12 is the printed line feed. The literal is split before the B because B is a hex digit
    // and would otherwise become part of the escape.
    useFormat("@frt_orig\n%N Feed\n$M \"M %s\x12\"011\n$S \"A\x12" "B\"\n");
    FSMeasurementC m;
    measurement(m, "P1");
    FSStationC station;
    stored(station);
    const RunT run = exportJob();
    EXPECT_EQ(run.bytes, "M P1\r\nA\r\nB\r\n");
}

// The XML round comes first, so the second one also shows that the mode does not carry over to the
// next job. The job is not emptied in between: the second export prints X1 and N1.
TEST_F(JobExportTest, XmlFileHeaderTurnsTagBalancingOnForTheJob)
{
    for (bool xml : {true, false})
    {
        useFormat(std::string("@frt_orig\n%N Xml\n@BA\"") + (xml ? "<?xml version=\x13" "1.0\x13?><job>" : "<job>") +
                  "\"\n$M \"<p>%s\"011\n@BE\"</job>\"\n");
        FSMeasurementC m;
        measurement(m, xml ? "X1" : "N1");
        toFile(u"\\Internal Memory\\export.txt");
        JobMeasC exporter(JOB, false, true, true);
        ASSERT_EQ(exporter.startJob(), 1);
        // The first step writes the file header, and the mode is known from then on.
        EXPECT_EQ(exporter.step(), 12);
        EXPECT_EQ(isXmlMode(), xml);
        while (exporter.step() != 13)
        {
        }
        EXPECT_EQ(isXmlMode(), xml) << "for the rest of the job";
        // Cleaned up before reading, so that the collected lines are in the file.
        GsiPrintfOutputHelperC::CleanUp();
        const std::string bytes = fileBytes("Internal Memory/export.txt");
        // The template opens <p> and does not close it, so a "</p>" in the file can only come from
        // the balancing.
        if (xml)
            EXPECT_NE(bytes.find("</p>"), std::string::npos) << "the open tag closed: " << bytes;
        else
            EXPECT_EQ(bytes.find("</p>"), std::string::npos) << bytes;
    }
}

// The format has no line for a station. With the first argument true that record still sends one
// byte, 0x16, as a line of its own; with false it leaves no trace.
TEST_F(JobExportTest, SendSynGivesARecordWithoutLineTheSynByte)
{
    useFormat("@frt_orig\n%N Syn\n$M \"M %s\"011\n");
    FSStationC station;
    station.setPointId("ST");
    stored(station);
    FSMeasurementC m;
    measurement(m, "P1");
    EXPECT_EQ(exportJob(true).lines, (std::vector<std::string>{"\x16", "M P1"}));
    EXPECT_EQ(exportJob(false).lines, (std::vector<std::string>{"M P1"}));
}

TEST_F(JobExportTest, GsiCounterClockwiseHzGoesClockwiseAndStatus171ComesBack)
{
    // The stored Hz is the clockwise reading: a measurement displayed
    // counter-clockwise gives the word of the same reading displayed
    // clockwise, 30 degrees = 33.33333 gon, not its counter-clockwise form.
    FSMeasurementC ccw, cw;
    measurement(ccw, "P1");
    // measurement() stored 0.5, so the new Hz and direction need update() to reach the job.
    ccw.setHz(JOBEXPORT_PI / 6.0);
    ccw.setHzRight(false);
    ASSERT_TRUE(ccw.update());
    measurement(cw, "P2");
    cw.setHz(JOBEXPORT_PI / 6.0);
    cw.setHzRight(true);
    ASSERT_TRUE(cw.update());
    ASSERT_EQ(devSetStatus(40, 0), 0);
    // Run from both values, since an export that merely left a fixed value behind would pass with
    // one of them.
    for (short before : {0, 1})
    {
        ASSERT_EQ(devSetStatus(171, before), 0);
        const RunT run = exportJob();
        ASSERT_EQ(run.lines.size(), 2u) << run.bytes;
        EXPECT_EQ(status(171), before) << "as before the export";
        std::string hz[2];
        for (int i = 0; i < 2; ++i)
        {
            std::istringstream words(run.lines[static_cast<std::size_t>(i)]);
            std::string word;
            // The Hz word is the one that begins with 21.
            while (words >> word)
                if (word.compare(0, 2, "21") == 0)
                    hz[i] = word;
        }
        // The last nine characters are the sign and eight digits with five decimals: 30 * 400 /
        // 360 = 33.33333. The counter-clockwise form would be 400 - 33.33333 = 366.66667. The
        // length check keeps substr() within a short or missing word, which then fails the
        // comparison.
        EXPECT_EQ(hz[0].substr(hz[0].size() < 9 ? 0 : hz[0].size() - 9), "+03333333") << hz[0];
        EXPECT_EQ(hz[0], hz[1]);
    }
}

// The mask is read once a line for its mark and template: a change
// between two steps shows in the next line.
TEST_F(JobExportTest, AGsiMaskChangedBetweenTwoLinesShowsInTheNextLine)
{
    FSMeasurementC first, second;
    measurement(first, "P1");
    measurement(second, "P2");
    std::vector<std::string> byMask[3];
    for (short mask : {0, 1, 2})
    {
        ASSERT_EQ(devSetStatus(135, mask), 0);
        byMask[mask] = exportJob().lines;
        ASSERT_EQ(byMask[mask].size(), 2u) << mask;
    }
    // The second lines have to differ between masks, or the comparison below would hold even if
    // the change went unnoticed.
    ASSERT_NE(byMask[0][1], byMask[1][1]);
    ASSERT_NE(byMask[1][1], byMask[2][1]);
    const short orders[][2] = {{0, 1}, {2, 0}, {1, 2}};
    for (const auto& order : orders)
    {
        ASSERT_EQ(devSetStatus(135, order[0]), 0);
        std::error_code ec;
        fs::remove(m_root.host("Internal Memory/export.txt"), ec);
        toFile(u"\\Internal Memory\\export.txt");
        {
            JobMeasC exporter(JOB, false, true, true);
            ASSERT_EQ(exporter.startJob(), 1);
            int lines = 0;
            for (int i = 0; i < 50 && lines < 2; ++i)
            {
                const short r = exporter.step();
                ASSERT_NE(r, JobMeasC::STEP_ERROR);
                // The mask changes once, right after the first line; the loop ends with the
                // second, before the job is done.
                if (r == JobMeasC::STEP_LINE && ++lines == 1)
                    ASSERT_EQ(devSetStatus(135, order[1]), 0);
            }
        }
        GsiPrintfOutputHelperC::CleanUp();
        const std::string bytes = fileBytes("Internal Memory/export.txt");
        // The first line is that of the old mask and the second that of the new, each taken from a
        // whole export with one mask.
        EXPECT_EQ(bytes, byMask[order[0]][0] + "\r\n" + byMask[order[1]][1] + "\r\n") << order[0] << order[1];
    }
}

TEST_F(JobExportTest, AFileThatCannotBeWrittenEndsTheStepWith15)
{
    FSMeasurementC m;
    measurement(m, "P1");
    // Running as the superuser ignores a read-only mode: a folder in the
    // file's place refuses the write as a read-only file would.
    fs::create_directories(m_root.host("Internal Memory/export.txt"));
    // A file inside keeps the folder from being deleted by exportJob(), which removes export.txt
    // before each run.
    std::ofstream(m_root.host("Internal Memory/export.txt/keep"));
    for (short format : {0, 5})
    {
        if (format == 5)
            useFormat("@frt_orig\n%N Any\n$M \"M %s\"011\n");
        ASSERT_EQ(devSetStatus(136, format), 0);
        // A failed write leaves its output status set until it is reset, so without this the
        // second round would start with the failure of the first.
        setOutputStatus(0);
        const RunT run = exportJob();
        ASSERT_FALSE(run.results.empty());
        EXPECT_EQ(run.results.back(), 15) << format;
        // The very first step fails and nothing is stepped after it.
        EXPECT_EQ(run.results.size(), 1u) << format;
    }
}

// One line and what it must leave in the pool. A null id or a coordinate of -1.0 means that item
// was not written at all, so -1.0 cannot serve as an expected coordinate; INVALID_DOUBLE means it
// was written as having no value.
struct PointLineCaseT
{
    const char* line;
    short result;
    const char* id;
    double northing;
    double easting;
    double height;
};

TEST_F(JobExportTest, CadPointLinesIntoThePool)
{
    // The fields are point id, northing, easting and height. A number may have a leading blank or
    // sign, but "12." and "12 " are refused, and so is an empty northing; by then the id is
    // already written. A lone "-" reads as 0. An empty or unreadable height is no error and gives
    // INVALID_DOUBLE. "007" becomes "7", while an id of 18 characters is refused before anything
    // is written. A line not beginning with G answers 1 and changes nothing.
    const PointLineCaseT cases[] = {
        {"G,P1,1000.5,2000.25,12.0,", 1, "P1", 1000.5, 2000.25, 12.0},
        // The commas are checked before anything is written.
        {"G,P1,1000.5,2000.25,12.0", 0, nullptr, -1.0, -1.0, -1.0},
        {"G,P2,1.5,2.5,,", 1, "P2", 1.5, 2.5, INVALID_DOUBLE},
        {"G,P3,12.,2.5,1,", 0, "P3", -1.0, -1.0, -1.0},
        {"G,P4,12 ,2.5,1,", 0, "P4", -1.0, -1.0, -1.0},
        {"G,007, -3,+4,x,rest ignored", 1, "7", -3.0, 4.0, INVALID_DOUBLE},
        {"G,P5,-,.5,1,", 1, "P5", 0.0, 0.5, 1.0},
        {"G,P6,,2.5,1,", 0, "P6", -1.0, -1.0, -1.0},
        {"G,ABCDEFGHIJKLMNOPQR,1,2,3,", 0, nullptr, -1.0, -1.0, -1.0},
        {"X,P9,1,2,3,", 1, nullptr, -1.0, -1.0, -1.0},
    };
    for (const PointLineCaseT& c : cases)
    {
        // Marked anew for each line, so that untouched() can tell an item left alone from one
        // written by the line before.
        mark({11, 81, 82, 83});
        EXPECT_EQ(ApaC::readPointLine(c.line), c.result) << c.line;
        if (c.id == nullptr)
            EXPECT_TRUE(untouched(11)) << c.line;
        else
            EXPECT_EQ(entry(11).text, c.id) << c.line;
        // Northing goes to item 82 and easting to 81, so the order in the line is not the order of
        // the item numbers.
        const std::pair<unsigned short, double> values[] = {{82, c.northing}, {81, c.easting}, {83, c.height}};
        for (const auto& [id, want] : values)
        {
            if (want == -1.0)
                EXPECT_TRUE(untouched(id)) << c.line << " " << id;
            else if (want == INVALID_DOUBLE)
                EXPECT_EQ(entry(id).value, INVALID_DOUBLE) << c.line << " " << id;
            else
                EXPECT_DOUBLE_EQ(entry(id).value, want) << c.line << " " << id;
        }
    }
}

// The lines are told apart by their texts. STA prints a number from item 0433, MEA the point id
// and a number from item 0312; all but the two job lines are limited to application 103.
const char* const APA_CAD_LINES = "$1213000\"JOB HEADER\"\n$1113000\"JOB\"\n$1118000\"COR\";00103\n"
                                  "$1111000\"STA %.0f\"00800000433;00103\n$1112000\"COD\";00103\n"
                                  "$1110000\"MEA %s %.0f\"0110000001100800000312;00103\n";

TEST_F(JobExportTest, ApaCadWritesTheStationSequenceBeforeTheFirstMeasurement)
{
    useFormat(version1("Apa CAD test", APA_CAD_LINES), "Apa CAD test");
    FSCorrectionsC corrections;
    stored(corrections);
    FSStationC station;
    station.setPointId("ST");
    stored(station);
    FSMeasurementC m1, m2, m3;
    measurement(m1, "P1");
    measurement(m2, "P2");
    measurement(m3, "P3");
    const RunT run = exportJob();
    // COD comes out although no code record is stored: it belongs to the fixed sequence before the
    // first measurement. STA prints 3 with three measurements in the job, and MEA numbers them
    // from 1.
    EXPECT_EQ(run.lines, (std::vector<std::string>{"JOB HEADER", "JOB", "COR", "STA 3", "COD", "MEA P1 1",
                                                    "MEA P2 2", "MEA P3 3"}));
    EXPECT_EQ(run.results.back(), 13);
}

TEST_F(JobExportTest, ApaCadExporterSetsTheAcknowledgedHandshakeForItsLife)
{
    for (bool apa : {true, false})
    {
        // The name inside the file is "Any" both times, so it is the file's name, beginning with
        // "Apa CAD", that makes the difference.
        useFormat(version1("Any", APA_CAD_LINES), apa ? "Apa CAD x" : "Plain");
        {
            // Constructing is enough: the handshake is set without startJob(), and the end of the
            // block puts the plain one back.
            JobMeasC exporter(JOB, false, true, true);
            EXPECT_EQ(exporter.isAcknowledgedMode(), apa);
            const SerialHandshakeStateT& state = serialHandshakeState();
            EXPECT_EQ(state.mode, apa ? SERIAL_HANDSHAKE_CAD : SERIAL_HANDSHAKE_PLAIN);
            EXPECT_EQ(state.countdown, apa ? 60 : 0);
            EXPECT_EQ(state.reload, apa ? 60 : 0);
            EXPECT_EQ(state.lineFormat, apa ? SERIAL_LINE_SUM6 : SERIAL_LINE_PLAIN);
        }
        const SerialHandshakeStateT& after = serialHandshakeState();
        EXPECT_EQ(after.mode, SERIAL_HANDSHAKE_PLAIN);
        EXPECT_EQ(after.countdown, 0);
        EXPECT_EQ(after.lineFormat, SERIAL_LINE_PLAIN);
    }
}
} // namespace jobexporttest
