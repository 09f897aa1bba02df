#pragma once
#include <cstdint>
#include <string>

// The four text files of the sets of angles: every record of the kind in
// the current job, one comma-separated line each, lines ending CR LF.
// Angles in DDD.MMSSss with 4 decimals (one arc second) or 5 (a tenth).
enum SoaFileKindT : int
{
    SOA_FILE_STATIONS = 504,
    SOA_FILE_TARGETS = 505,
    SOA_FILE_MEASUREMENTS = 506,
    SOA_FILE_RESULTS = 507,
};

enum SoaFileResultT : int
{
    SOA_FILE_WRITTEN = 0,
    // The job holds no record of the kind, or a record did not load.
    SOA_FILE_NOTHING = 1,
    // The file could not be opened, written or put in place (a full stick).
    SOA_FILE_FAILED = 2,
};

// The file's name in its folder: the job name made a plain file name, with
// the kind's ending (".Stn", ".Tgt", ".Meas", ".AvgRes").
std::u16string soaFileName(SoaFileKindT kind, const char* jobName);
// Writes the kind's file of the job into the folder (instrument path): the
// lines go to "data.tmp" of the removable memory first, which replaces the
// file only when complete; on any failure the older file stays and no
// scratch file is left. lines counts the lines written.
SoaFileResultT writeSoaFile(SoaFileKindT kind, bool tenthSeconds, const char* jobName, const std::u16string& folder,
                            int& lines);
// One line of each kind, without its line end (the writers' own format).
std::string soaAngleText(double radians, bool tenthSeconds);
