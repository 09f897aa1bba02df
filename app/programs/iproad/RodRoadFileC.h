#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

class FixStringT;

// The road files of the program on the stick, apart from their dialog: one
// file per download ("H-M-S.<kind>"), the fixed names "Road.HLN" and
// "Road.FPT" read back in. Lines of comma-separated fields, values with
// three decimals, a missing value as an empty field. A download is written
// under a hidden name beside its file and renamed when complete; an upload
// runs in one storage transaction with the deletion of the old records, so
// a damaged file or a refused store leaves the job as it was.
class RodRoadFileC
{
public:
    enum KindT : std::int32_t
    {
        ROD_FILE_FIXED_POINTS = 0,
        ROD_FILE_STAKE_RESULTS = 1,
        ROD_FILE_CROSS_SECTIONS = 2,
        ROD_FILE_PRINCIPAL_POINTS = 3,
    };
    enum ResultT : std::int32_t
    {
        ROD_FILE_OK = 0,
        // The upload file is not in the folder.
        ROD_FILE_MISSING = 1,
        // Over-long words or fields, bytes that are no text, a number that
        // does not fit.
        ROD_FILE_DAMAGED = 2,
        // A record would not store or delete (the memory box has been shown).
        ROD_FILE_REFUSED = 3,
        // The download file could not be created, written, closed or renamed.
        ROD_FILE_UNWRITABLE = 4,
        // A record of the job would not load.
        ROD_FILE_UNREADABLE = 5,
    };
    // The reading's bounds: longer words or fields damage the file.
    static constexpr std::size_t ROD_WORD_MAX = 127;
    static constexpr std::size_t ROD_FIELD_MAX = 56;
    static constexpr std::size_t ROD_NUMERIC_MAX = 31;

    // "<removable memory>\Road".
    static std::u16string folderPath();
    // "H-M-S.FPT" (.STR, .CSS, .HLN) without leading zeros.
    static std::u16string downloadName(KindT kind, int hour, int minute, int second);
    // "Road.FPT" or "Road.HLN"; empty for the kinds not read back.
    static std::u16string uploadName(KindT kind);

    // Writes every record of the kind of the job to the path; lines counts
    // the lines written.
    static ResultT download(KindT kind, const std::u16string& path, const FixStringT& job, int& lines);
    // Reads the file into the job: first every record of the kind deleted
    // when replace is set, all in one transaction. stored counts the
    // records stored (0 after a failure, which rolls everything back).
    static ResultT upload(KindT kind, const std::u16string& path, const FixStringT& job, bool replace, int& stored);
    // The same from an open stream (the file's check of existence is the
    // caller's). The transaction is its own: called inside one the caller
    // holds, a failure is the caller's to roll back.
    static ResultT uploadStream(KindT kind, std::FILE* in, const FixStringT& job, bool replace, int& stored);
    // Deletes every record of the kind of the job (in the caller's
    // transaction when one is open); false when a deletion fails.
    static bool deleteAll(KindT kind, const FixStringT& job);
    // Whether the job holds any record of the kind; how many.
    static bool hasRecords(KindT kind, const FixStringT& job) { return countRecords(kind, job) > 0; }
    static int countRecords(KindT kind, const FixStringT& job);

    // At most 31 characters: an optional sign, then digits and points with
    // at least one digit (12.5, -0.25, 1.2.3; not 1e5, " 1", "-").
    static bool isNumericText(const char* text);
    // The longest decimal number at the start of the text (0 without one);
    // false when it does not fit a double.
    static bool readNumberPrefix(const char* text, double& value);
    // The longest decimal integer at the start (0 without one); false when
    // it does not fit 32 bits.
    static bool readIntegerPrefix(const char* text, std::int32_t& value);
    // A value with three decimals; empty for a missing or non-finite one.
    static void appendValue(std::string& line, double value);
};
