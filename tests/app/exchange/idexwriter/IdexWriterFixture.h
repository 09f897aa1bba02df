#pragma once
// The IDEX writer's fixture: the exchange formats' fixture with the job
// "SITE" and the record helpers of the LandXML writer's tests, "SITE" the
// current job, and the lines an export or a block writer leaves in a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "LandXmlFixture.h"
#include "app/exchange/idex/IdexFileExportC.h"
#include "app/exchange/idex/IdexOutput.h"
#include "app/exchange/idex/IdexWriterC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSCodingSchemeC.h"
#include "app/storage/FSStakeoutGivenPointC.h"

namespace idexwritertest
{
using namespace landxmltest;

class IdexWriterFixture : public LandXmlFixture
{
protected:
    void SetUp() override
    {
        LandXmlFixture::SetUp();
        ASSERT_EQ(devSetSysAscii(913, JOB), 0);
        ASSERT_EQ(devSetSysValue(427, 0.0, false), 0);
    }

    static std::vector<std::string> splitLines(const std::string& bytes)
    {
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at < bytes.size())
        {
            const std::size_t end = bytes.find("\r\n", at);
            if (end == std::string::npos)
            {
                out.push_back(bytes.substr(at));
                break;
            }
            out.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return out;
    }
    // The lines a whole export through the file entry point writes; the
    // step results in results.
    std::vector<std::string> exportLines(std::int32_t kind, const char16_t* job = nullptr)
    {
        results.clear();
        {
            IdexFileExportC exporter(u"\\Internal Memory\\out.idx", job, kind);
            short r = 0;
            for (int i = 0; i < 100000 && r == 0; ++i)
            {
                r = exporter.outputStep();
                results.push_back(r);
            }
            written = exporter.getWrittenCount();
        }
        return splitLines(fileBytes("Internal Memory/out.idx"));
    }
    // The lines the calls write to a file, which the end-of-file character
    // then closes.
    std::vector<std::string> blockLines(const std::function<void()>& calls)
    {
        toFile(u"\\Internal Memory\\block.idx");
        calls();
        setOutputStatus(0);
        setLine("\x1A");
        writeOutputLineWithStatus();
        GsiPrintfOutputHelperC::CleanUp();
        return splitLines(fileBytes("Internal Memory/block.idx"));
    }
    // A table row's values: the tabs before it, the ';' after it and the
    // separators taken away.
    static std::vector<std::string> values(const std::string& row)
    {
        std::string body = row.substr(row.find_first_not_of('\t'));
        if (!body.empty() && body.back() == ';')
            body.pop_back();
        std::vector<std::string> out;
        std::size_t at = 0;
        for (;;)
        {
            const std::size_t sep = body.find(",\t", at);
            out.push_back(body.substr(at, sep == std::string::npos ? std::string::npos : sep - at));
            if (sep == std::string::npos)
                break;
            at = sep + 2;
        }
        return out;
    }
    // The rows of the table that starts with the line.
    static std::vector<std::string> rowsOf(const std::vector<std::string>& lines, const std::string& start)
    {
        std::vector<std::string> out;
        bool in = false;
        for (const std::string& line : lines)
        {
            if (line.find(start) == line.find_first_not_of('\t') && line.find(start) != std::string::npos)
            {
                in = true;
                continue;
            }
            // A nested table's start or an end line ends the rows.
            if (in && (line.empty() || line.back() != ';'))
                break;
            if (in)
                out.push_back(line);
        }
        return out;
    }
    // The lines with every table row replaced by "<row>".
    static std::vector<std::string> shape(const std::vector<std::string>& lines)
    {
        std::vector<std::string> out;
        for (const std::string& line : lines)
        {
            const std::size_t first = line.find_first_not_of('\t');
            const bool row = first != std::string::npos && first >= 2 && !line.empty() && line.back() == ';' &&
                             (line[first] == '"' || line[first] == '-' || (line[first] >= '0' && line[first] <= '9'));
            out.push_back(row ? "<row>" : line);
        }
        return out;
    }
    static void code(const char* text, const char* description, std::int16_t number, std::uint8_t objectType,
                     const std::vector<std::tuple<const char*, std::int32_t, const char*, std::int32_t>>& attributes)
    {
        FSCodelistC c;
        c.setCode(text);
        c.setDescription(description);
        c.setCodeNo(number);
        c.setObjectType(objectType);
        for (std::size_t i = 0; i < attributes.size(); ++i)
        {
            const auto& [name, type, value, flag] = attributes[i];
            c.setAttributeName(static_cast<int>(i), name);
            c.setAttributeType(static_cast<int>(i), type);
            c.setAttributeValue(static_cast<int>(i), value);
            c.setAttributeFlag(static_cast<int>(i), flag);
        }
        ASSERT_TRUE(c.store()) << text;
    }
    // A measurement as the survey stores it: clockwise Hz, compensator on.
    static FSRecordRefT observation(const char* id, double hz, double v, double distance, bool flagged = false,
                                    bool hzRight = true)
    {
        FSMeasurementC m;
        m.setPointId(id);
        m.setHz(hz);
        m.setV(v);
        m.setHasDistance(distance > 0.0);
        m.setSlopeDistance(distance > 0.0 ? distance : 0.0);
        m.setTargetHeight(1.5);
        m.setHzRight(hzRight);
        m.setCompensatorOn(true);
        m.setStatus178Flag(true);
        m.setFlag(flagged);
        return store(m);
    }
    static FSRecordRefT codedStation(const char* id, const char* code)
    {
        FSStationC s;
        s.setPointId(id);
        s.setCode(code);
        s.setEasting(100.0);
        s.setNorthing(200.0);
        s.setHeight(10.0);
        s.setInstrumentHeight(1.5);
        return store(s);
    }

    std::vector<short> results;
    std::int32_t written = 0;
};
} // namespace idexwritertest
