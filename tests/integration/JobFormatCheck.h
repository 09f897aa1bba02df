#pragma once
// The records a headless run left in the default job, through the record
// formatters (run_job_records format): each formats with 0 or is skipped as
// the master table says, and each measurement's pool values 11, 21, 22 and 31
// are the record's own (run_job_records orientation reads them back).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace jobformat
{
// Whether the master table skips the record (result 10, not printed).
inline bool skippedByMasterTable(int type, int app, int sub, int flag)
{
    if (flag != 0)
        return true;
    if (type == 6)
        return app == 100 || (!(app == 83 && sub == 5) && (app == 89 || sub == 5));
    if (type == 10)
        return app == 100 || app == 119;
    return type == 18 || type == 19 || type == 20 || type == 56 || (type >= 59 && type <= 67) ||
           (type >= 75 && type <= 80) || type == 92 || type == 93 || type == 95 || type == 96 ||
           (type >= 99 && type <= 111);
}

// Both outputs of run_job_records on the run's root; the number of
// measurements checked.
inline int expectFormattedJob(const std::string& formatted, const std::string& orientation)
{
    std::vector<std::string> measurements;
    {
        std::istringstream in(orientation);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("10 ", 0) == 0)
            {
                // "10 APP SUB ID FACE HZ V SLOPE": keep "ID HZ V SLOPE".
                std::istringstream words(line);
                std::string type, app, sub, id, face, hz, v, slope;
                words >> type >> app >> sub >> id >> face >> hz >> v >> slope;
                measurements.push_back(id + " " + hz + " " + v + " " + slope);
            }
    }
    std::istringstream in(formatted);
    std::string line;
    std::size_t measured = 0;
    int records = 0;
    while (std::getline(in, line))
    {
        // The device services' notes share the output.
        if (line.empty() || line[0] < '0' || line[0] > '9')
            continue;
        ++records;
        std::istringstream words(line);
        int type = 0, app = 0, sub = 0, flag = 0, result = -1, printed = 0, kind = 0;
        words >> type >> app >> sub >> flag >> result >> printed >> kind;
        const bool skipped = skippedByMasterTable(type, app, sub, flag);
        EXPECT_EQ(result, skipped ? 10 : 0) << line;
        if (skipped)
            EXPECT_EQ(printed, 0) << line;
        if (type != 10)
            continue;
        std::string rest;
        std::getline(words, rest);
        if (!rest.empty() && rest[0] == ' ')
            rest.erase(0, 1);
        if (!skipped && measured < measurements.size())
            EXPECT_EQ(rest, measurements[measured]) << line;
        ++measured;
    }
    EXPECT_GT(records, 0) << "no record formatted";
    EXPECT_EQ(measured, measurements.size());
    return static_cast<int>(measured);
}

// The result records' pool values (format) against their own (results
// read), in record order: "TYPE v..." lines; the number compared.
inline int expectFormattedResults(const std::string& formatted, const std::string& results)
{
    std::vector<std::string> own;
    {
        std::istringstream in(results);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && line[0] >= '0' && line[0] <= '9')
                own.push_back(line);
    }
    std::istringstream in(formatted);
    std::string line;
    std::size_t compared = 0;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        int type = 0, app = 0, sub = 0, flag = 0, result = -1, printed = 0, kind = 0;
        if (!(words >> type >> app >> sub >> flag >> result >> printed >> kind) ||
            (type != 15 && type != 16 && type != 21))
            continue;
        EXPECT_EQ(result, 0) << line;
        EXPECT_EQ(printed, 1) << line;
        std::string rest;
        std::getline(words, rest);
        if (compared < own.size())
            EXPECT_EQ(std::to_string(type) + rest, own[compared]) << line;
        ++compared;
    }
    EXPECT_EQ(compared, own.size());
    return static_cast<int>(compared);
}
} // namespace jobformat
