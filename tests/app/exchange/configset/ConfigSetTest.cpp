// Configuration sets on the real status pool of a fresh root: a set written
// through the output object into a file of the root, read back line by line
// as data transfer reads it, the header check, and the value lines with
// their items, failures and the statuses a set may write.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LandXmlFixture.h"
#include "app/exchange/configset/ConfigSetFile.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"

namespace configsettest
{
class ConfigSetTest : public landxmltest::LandXmlFixture
{
protected:
    std::vector<std::string> writeSet()
    {
        GsiPrintfOutputHelperC* output = openConfigSetOutput(u"\\Internal Memory\\TPS.CFG");
        EXPECT_NE(output, nullptr);
        EXPECT_EQ(exportConfigSetHeader(output), 0);
        EXPECT_EQ(exportConfigSetValues(output), 0);
        closeConfigSetOutput();
        std::vector<std::string> lines;
        std::istringstream in(fileBytes("Internal Memory/TPS.CFG"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(ConfigSetTest, ASetWrittenHoldsItsLinesInOrderAndReadsBack)
{
    ASSERT_EQ(devSetStatus(161, 3), 0);
    ASSERT_EQ(devSetStatus(308, -2), 0);
    const std::vector<std::string> lines = writeSet();
    ASSERT_EQ(lines.size(), 29u);
    EXPECT_EQ(lines[0], "@t:CONFIG\r");
    EXPECT_EQ(lines[1].substr(0, 3), "@i:");
    EXPECT_EQ(lines[2].size(), 14u) << lines[2];
    EXPECT_EQ(lines[3], "//" + std::string(45, '-') + "\r");
    EXPECT_EQ(lines[4], "0:SET/161/3\r");
    EXPECT_EQ(lines[8], "0:SET/308/-2\r");
    // An outside reader of the file's description: 29 lines in CR LF, the
    // order of the statuses, the values.
    std::string output;
    {
        const std::string command = "/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                    "/tests/app/exchange/python/check_configset.py '" +
                                    m_root.host("Internal Memory/TPS.CFG") + "' 161=3 308=-2 2>&1";
        FILE* check = ::popen(command.c_str(), "r");
        ASSERT_NE(check, nullptr);
        char buf[512];
        while (std::fgets(buf, sizeof buf, check) != nullptr)
            output += buf;
        EXPECT_EQ(::pclose(check), 0) << output;
    }

    // Read back as data transfer reads it: the header up to the separator,
    // then every line cut at its line feed.
    std::string header;
    for (int i = 0; i < 3; ++i)
        header += lines[i] + "\n";
    std::uint16_t count = 99;
    EXPECT_EQ(checkConfigSetHeader(header.c_str(), count), 0);
    EXPECT_EQ(count, 3);
    // Applied to a pool whose set statuses all differ where they can.
    std::vector<short> written;
    for (unsigned short id : g_configSetStatuses)
    {
        written.push_back(status(id));
        devSetStatus(id, static_cast<short>(written.back() == 0 ? 1 : 0));
    }
    for (std::size_t i = 4; i < lines.size(); ++i)
        EXPECT_EQ(parseConfigSetLine(lines[i].c_str()), 0) << lines[i];
    EXPECT_EQ(status(161), 3);
    EXPECT_EQ(status(308), -2);
    for (std::size_t i = 0; i < CONFIG_SET_COUNT; ++i)
        EXPECT_EQ(status(g_configSetStatuses[i]), written[i]) << g_configSetStatuses[i];
}

TEST_F(ConfigSetTest, TheTypeLineFallsBackAndTheHeaderIsChecked)
{
    // The model text (read-only in the pool) given, then empty.
    m_values->model = "TS-07";
    std::vector<std::string> lines = writeSet();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "@i:TS-07\r");
    m_values->model = "";
    lines = writeSet();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "@i:TPS\r");
    struct CaseT
    {
        const char* text;
        short result;
        std::uint16_t count;
    } const cases[] = {
        {"@t:CONFIG\r\n@i:X\r\n@d:01.02.2026\r\n", 0, 3},
        {"@t:config\n", 0, 1},
        {"@t:CONFI", 1, 0},
        {"@t: CONFIG\n", 1, 0},
        {"@i:CONFIG\n", 1, 0},
        {"", 1, 0},
    };
    for (const CaseT& c : cases)
    {
        std::uint16_t count = 77;
        EXPECT_EQ(checkConfigSetHeader(c.text, count), c.result) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
}

TEST_F(ConfigSetTest, ValueLines)
{
    struct CaseT
    {
        const char* line;
        short result;
        std::vector<std::pair<unsigned short, short>> after;  // statuses after the line
    } const cases[] = {
        {"0:SET/161/4", 0, {{161, 4}}},
        {"X:ANY/161/5\r", 0, {{161, 5}}},
        {"0:SET/161", 1, {{161, 0}}},
        {"0:SET/161/1;0:SET/30/2", 0, {{161, 1}, {30, 2}}},
        // The item on the right first: its failure keeps the left one out.
        {"0:SET/161/1;0:SET/30/9", 1, {{161, 0}, {30, 1}}},
        {"0:SET/30/2;0:SET/161/99", 0, {{30, 2}, {161, 0}}},
        {"0:SET/74/5", 0, {{74, 0}}},
        {"0:SET/30/9", 1, {{30, 1}}},
        {"0:SET/999/1", 1, {}},
        {"0:SET/10/1", 1, {{10, status(10)}}},
        {"0:SET/0161/1", 1, {{161, 0}}},
        {"0:SET/161/0000001", 1, {{161, 0}}},
        {"0:SET/308/-32768", 0, {{308, -32768}}},
        {"0:SET/308/40000", 1, {{308, 0}}},
        {"0:SET/161/", 1, {{161, 0}}},
        {"0:SET/1a1/1", 1, {{161, 0}}},
    };
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(devSetStatus(161, 0), 0);
        ASSERT_EQ(devSetStatus(30, 1), 0);
        ASSERT_EQ(devSetStatus(74, 0), 0);
        ASSERT_EQ(devSetStatus(308, 0), 0);
        EXPECT_EQ(parseConfigSetLine(c.line), c.result) << c.line;
        for (const auto& [id, value] : c.after)
            EXPECT_EQ(status(id), value) << c.line << " status " << id;
    }
}

TEST_F(ConfigSetTest, OnlyTheSetsStatusesAndFourSwitchesAreWritten)
{
    for (unsigned id = 0; id < 1000; ++id)
    {
        short before = 0;
        const bool readable = devGetStatus(static_cast<unsigned short>(id), before) == 0;
        bool allowed = id == 35 || id == 36 || id == 74 || id == 127;
        for (unsigned short s : g_configSetStatuses)
            allowed = allowed || s == id;
        const short written = applyConfigSetValue(static_cast<unsigned short>(id), 1);
        if (!allowed)
        {
            EXPECT_EQ(written, 0) << id;
            if (readable)
                EXPECT_EQ(status(static_cast<unsigned short>(id)), before) << id;
        }
    }
}
} // namespace configsettest
