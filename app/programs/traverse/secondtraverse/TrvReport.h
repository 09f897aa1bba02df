#pragma once
#include <string>
#include <vector>

// The adjustment report of the second traverse: the traverse records of a
// job (info, result, adjusted points) in record order, one block each.

enum TrvReportResultT : int
{
    // Written with a result or an adjusted point.
    TRV_REPORT_WRITTEN = 0,
    // Written, but the job holds no result and no adjusted point.
    TRV_REPORT_EMPTY = 1,
    // Not written (open, write or move failed): an older report stays.
    TRV_REPORT_FAILED = 2,
};

// The report's lines without their line ends; anyResult tells whether a
// result or an adjusted point was among them.
std::vector<std::string> trvReportLines(const char* jobName, bool& anyResult);
// The report's name in its folder: the job name made a plain file name
// (at most 56 characters of it) with "_Adjustment.txt".
std::u16string trvReportFileName(const char* jobName);
// Writes the report into the folder (instrument path) through the stick's
// "data.tmp", which replaces the file only when complete; lines end CR LF.
TrvReportResultT writeTrvReport(const char* jobName, const std::u16string& folder);
// An angle in radians printed as DDD.MMSSsss with five decimals; "--" for
// an angle without value.
std::string trvReportAngle(double radians);
