// The parser's side of the independent check: every *.idx file of the folder
// named by ORLA_IDEX_CHECK_DIR (written by python/check_idex.py with the
// values it meant) is parsed, and its point and code records are written
// beside it as *.out for the script to compare. Skipped without the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <filesystem>

#include "IdexFixture.h"

using namespace idextest;

namespace
{
// Fields are parted by tabs, but the date is one field of seven numbers parted by blanks. The
// script reads this layout, so a change here needs the same change there.
std::string pointLine(const IdexPointRecordT& p)
{
    char line[512];
    const IdexDateTimeT& d = p.date;
    // %.17g prints enough digits for a double to be read back unchanged, so the comparison does
    // not suffer from rounding in the text.
    std::snprintf(line, sizeof(line), "P\t%" PRIu32 "\t%s\t%u\t%" PRIu32 "\t%.17g\t%.17g\t%.17g\t%s\t%d %d %d %d %d %d %d\t%u",
                  p.pointNo, p.pointId, unsigned{p.sys}, p.classId, p.east, p.north, p.elevation, p.code, d.year,
                  d.month, d.day, d.hour, d.minute, d.second, d.fraction, unsigned{p.flags});
    return line;
}

std::string codeLine(const IdexCodeRecordT& c)
{
    char line[256];
    std::snprintf(line, sizeof(line), "C\t%s\t%s\t%" PRIu32 "\t%d\t%d\t%u", c.code, c.name, c.objType, c.layerNo,
                  c.shortcut, unsigned{c.flags});
    return line;
}

class IdexIndependentCheck : public IdexFixture
{
};
}

TEST_F(IdexIndependentCheck, ParsesTheFolder)
{
    const char* dir = std::getenv("ORLA_IDEX_CHECK_DIR");
    if (dir == nullptr)
        GTEST_SKIP() << "ORLA_IDEX_CHECK_DIR names no folder";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".idx")
            files.push_back(entry.path());
    // A directory is listed in no fixed order; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    // A folder that is named but holds no input fails, so a wrong path cannot pass unnoticed.
    ASSERT_FALSE(files.empty());
    for (const auto& path : files)
    {
        // The recorder is global and would otherwise carry the records of the previous file into
        // this one's output.
        g_recorder.records.clear();
        std::FILE* f = std::fopen(path.c_str(), "r");
        ASSERT_NE(f, nullptr) << path;
        idexResetLineSource(f, true);
        uint16_t errors = 0;
        uint16_t warnings = 0;
        const short result = idexParse(recordingCallback, errors, warnings);
        std::fclose(f);
        // Detaches the line source from the file just closed.
        idexResetLineSource(nullptr, false);
        std::filesystem::path out = path;
        out.replace_extension(".out");
        std::FILE* o = std::fopen(out.c_str(), "w");
        ASSERT_NE(o, nullptr) << out;
        // The R line comes first and is written even when the parse failed, so the script can
        // compare the result and the counts too.
        std::fprintf(o, "R\t%d\t%u\t%u\n", result, unsigned{errors}, unsigned{warnings});
        for (const RecordedT& r : g_recorder.records)
        {
            if (r.type == IDEX_REC_POINT)
                std::fprintf(o, "%s\n", pointLine(r.as<IdexPointRecordT>()).c_str());
            else if (r.type == IDEX_REC_CODE)
                std::fprintf(o, "%s\n", codeLine(r.as<IdexCodeRecordT>()).c_str());
        }
        std::fclose(o);
    }
}
