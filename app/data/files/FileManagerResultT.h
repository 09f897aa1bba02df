#pragma once
#include <cstdint>

// The file manager's modes (what a caller starts it for, in the shared file
// list's target code) and results (what it leaves in the list's transfer
// page for the caller when it ends).
namespace fmg
{
enum FileManagerModeT : std::int32_t
{
    MODE_EXPLORE = 0,
    MODE_IMPORT = 1, // starts in the last import folder
    MODE_IMPORT_JOBS = 2,
    MODE_IMPORT_FORMATS = 3,
    MODE_IMPORT_CODES = 4,
    MODE_IMPORT_CONFIG = 5,
    MODE_BACKUP = 6,
    MODE_FIRST_TARGET = 7, // 7 to 14: export targets
    MODE_TARGET_ROADS = 10,
    MODE_TARGET_FORMATS = 12,
    MODE_LAST_TARGET = 14,
    MODE_FIRMWARE = 15,
};

enum FileManagerResultT : std::int32_t
{
    RESULT_EXPLORE_BACK = 0,
    RESULT_IMPORT_BACK = 1,
    RESULT_IMPORT_FILE = 2,
    RESULT_TARGET_BACK = 3,
    RESULT_TARGET = 4,
    RESULT_CONFIG = 5,
    RESULT_BACKUP = 6,
    RESULT_UPLOAD_FIRMWARE = 7, // preset by the upload
    RESULT_UPLOAD_LANGUAGES = 8,
    RESULT_NOTHING = 9,
    RESULT_FIRMWARE = 10,
    RESULT_ROADS = 11,
    RESULT_FORMATS = 12,
};
} // namespace fmg
