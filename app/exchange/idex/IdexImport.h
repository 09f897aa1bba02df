#pragma once
#include <cstdint>
#include <cstdio>

#include "app/exchange/idex/IdexParser.h"

class FSCodelistC;

// The IDEX import: fixed points and code lists from a file (step by step,
// driven by the import dialog) or from the serial line (whole), stored by
// one record callback; the code table that the IDEX and the GSI code-list
// receive fill. One import at a time, application thread only.
//
// A PROJECT block only marks the fixed-point job named like the current job
// (system text 913) to be emptied: its points are deleted inside the
// DATABASE transaction, together with the new points, so a transfer that
// fails leaves the job as it was. A job the import had to create is deleted
// again when the import fails.

// Import mask bits.
inline constexpr std::uint16_t IDEX_IMPORT_PROJECT = 1;
inline constexpr std::uint16_t IDEX_IMPORT_POINTS = 2;
inline constexpr std::uint16_t IDEX_IMPORT_CODELIST = 4;
inline constexpr std::uint16_t IDEX_IMPORT_CODES = 8;
inline constexpr std::uint16_t IDEX_IMPORT_ATTRIBUTES = 16;
inline constexpr std::uint16_t IDEX_MASK_COORDINATES = 3;
inline constexpr std::uint16_t IDEX_MASK_CODE_LIST = 28;

// The first error of an import.
enum IdexImportErrorT : std::int16_t
{
    IDEX_IMPORT_OK = 0,
    IDEX_IMPORT_JOB_FAILED = 1,
    IDEX_IMPORT_TABLE_FULL = 2,
    IDEX_IMPORT_CODE_LIST_FAILED = 3,
    IDEX_IMPORT_NO_SUCH_CODE = 5,
    IDEX_IMPORT_POINT_FAILED = 6,
};

inline constexpr int IDEX_CODE_TABLE_SIZE = 200;
// The code table's answers.
inline constexpr short IDEX_TABLE_OK = 0;
inline constexpr short IDEX_TABLE_FULL = 8;
inline constexpr short IDEX_TABLE_END = 29;

// One file import. Made by the import dialog for the file it opened (and
// closes): resets the line source and the first error, and holds status 188
// at 1 until the first step; destroying it restores 188 and deletes a job
// that an unfinished import created.
class IdexReaderC
{
public:
    IdexReaderC(std::FILE* file, bool isFile);
    ~IdexReaderC();
    IdexReaderC(const IdexReaderC&) = delete;
    IdexReaderC& operator=(const IdexReaderC&) = delete;

    IdexStepStateT& stepState() { return m_step; }
    std::int16_t savedActive() const { return m_savedActive; }

private:
    IdexStepStateT m_step;
    std::int16_t m_savedActive = 0;
};

// One step of the file import: 0 more to come, 2575 end of the input, 2574
// aborted (a stored code-list name of the current code-list object is then
// removed).
std::uint16_t idexImportStep(IdexReaderC& reader, std::uint16_t mask);
// A whole input on the serial line, begun by firstLine: 0, 2566 (syntax
// errors; what was recognised is stored) or 2574 (aborted).
std::uint16_t idexImportAll(const char* firstLine, std::uint16_t mask);
std::int16_t idexGetFirstError();

// The parser's record callback: 0 go on, 2574 refused.
short idexRecordCallback(short recordType, const void* record);

// The code table.
void idexResetCodeTable();
short idexAddCode(const FSCodelistC& code);
short idexAddAttribute(const IdexAttributeRecordT& row);
std::uint16_t idexGetCodeCount();
// Entry i (below the count), for readers of the table; null otherwise.
const FSCodelistC* idexGetCode(std::uint16_t i);
// Stores entry i as it is (no duplicate check, no transaction): 0, 8, 29.
short idexStoreCode(std::uint16_t i);
// Replaces the stored code list by the table (a code text stored once) in
// one transaction, or inside the caller's: 0, or 8 with the old list kept.
short idexStoreCodeTable();

// Deletes the stored codes after the first n (the first n with fromStart),
// in record-id order; false when one of them could not be loaded.
bool idexTrimCodeList(std::int32_t n, bool fromStart);
