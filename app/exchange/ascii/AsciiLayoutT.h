#pragma once
#include <cstdint>
#include <vector>

namespace ACI
{
// Column ids of the layouts.
enum AsciiColumnT : int
{
    COLUMN_NONE = 0,
    COLUMN_POINT_ID = 1,
    COLUMN_EASTING = 2,
    COLUMN_NORTHING = 3,
    COLUMN_HEIGHT = 4,
    COLUMN_CODE = 5,
    COLUMN_ATTRIBUTES = 6,
    COLUMN_SECOND_HEIGHT = 7,
    COLUMN_REMARK = 8,
};

// Status values of the layouts the ASCII layout dialogs keep.
inline constexpr unsigned short STATUS_FIRST_LINE = 326;
inline constexpr unsigned short STATUS_DELIMITER = 327;
inline constexpr unsigned short STATUS_FIRST_COLUMN = 328;
inline constexpr unsigned short STATUS_HEADER = 336;
inline constexpr unsigned short STATUS_EXPORT_CHARACTER = 337;
inline constexpr unsigned short STATUS_IMPORT_CHARACTER = 338;
inline constexpr int EXPORT_COLUMNS = 8;
inline constexpr int IMPORT_COLUMNS = 4;
inline constexpr int SOURCE_FILE = 1;
inline constexpr int SOURCE_SERIAL = 2;

// The delimiter of a status code: 0 ',', 1 blank, 2 TAB, 3 ';', 4 the
// operator's character.
char16_t delimiterOf(short code, short character);

struct AsciiExportDefT
{
    char jobName[18] = {};
    bool header = false;
    char16_t delimiter = u',';
    int source = SOURCE_FILE;
    std::vector<int> columns;
    // -1 past the last column.
    int column(std::size_t index) const { return index < columns.size() ? columns[index] : -1; }
};

struct AsciiImportDefT
{
    char jobName[18] = {};
    std::uint16_t firstLine = 0;
    char16_t delimiter = u',';
    int source = SOURCE_FILE;
    std::vector<int> columns;
    // 0 past the last column.
    int column(std::size_t index) const { return index < columns.size() ? columns[index] : 0; }
    // From the status values; the job name is the dialog's.
    void loadFromStatus(const char* job);
};
} // namespace ACI
