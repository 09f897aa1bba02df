#pragma once
#include <cstdint>

// Kinds of job: a job is the pair (job name, content type), one database
// file each.
enum FS_CONTENT_TYPE : int
{
    FS_CONTENT_NONE = 0,
    FS_CONTENT_MEASUREMENT = 1,
    FS_CONTENT_FIXPOINT = 2,
    FS_CONTENT_CODELIST = 3,
    FS_CONTENT_ALIGNMENT = 4,
    FS_CONTENT_TOLERANCE = 5,
};

// The one-byte code of each record class: column fs_itemtype and the first
// byte of the record's blob. Valid are 1 to 115 without 59 to 67.
enum FS_ITEM_TYPE : uint8_t
{
    FS_ITEM_NONE = 0,
    FS_ITEM_JOB = 1,
    FS_ITEM_STATION = 2,
    FS_ITEM_FREE_STATION_TARGET = 3,
    FS_ITEM_STATION_RESULT = 4,
    FS_ITEM_STATION_RESIDUAL = 5,
    FS_ITEM_ORIENTATION_TARGET = 6,
    FS_ITEM_ORIENTATION_RESULT = 7,
    FS_ITEM_ORIENTATION_RESIDUAL = 8,
    FS_ITEM_CORRECTIONS = 9,
    FS_ITEM_MEASUREMENT = 10,
    FS_ITEM_CODING_SCHEME = 11,
    FS_ITEM_FREE_CODING = 12,
    FS_ITEM_THEMATIC_CODING = 13,
    FS_ITEM_STAKEOUT_GIVEN_POINT = 14,
    FS_ITEM_STAKEOUT_RESULT = 15,
    FS_ITEM_AREA_RESULT = 16,
    FS_ITEM_REMOTE_HEIGHT_RESULT = 17,
    FS_ITEM_FIXED_POINT = 18,
    FS_ITEM_CODELIST_NAME = 19,
    FS_ITEM_CODELIST = 20,
    FS_ITEM_TIE_DISTANCE_RESULT = 21,
    FS_ITEM_3D_OFFSET = 22,
    FS_ITEM_UGT_FIXED_POINT = 56,
    FS_ITEM_FIRST_UNASSIGNED = 59,
    FS_ITEM_LAST_UNASSIGNED = 67,
    FS_ITEM_HEIGHT_TRANSFER_TARGET = 68,
    FS_ITEM_HEIGHT_TRANSFER_RESULT = 69,
    FS_ITEM_HEIGHT_TRANSFER_RESIDUAL = 70,
    FS_ITEM_STAKEOUT_HEIGHT = 110,
    FS_ITEM_STAKEOUT_HEIGHT_RESULT = 111,
    FS_ITEM_LAST = 115,
};

inline bool isValidItemType(int type)
{
    return type >= 1 && type <= FS_ITEM_LAST && (type < FS_ITEM_FIRST_UNASSIGNED || type > FS_ITEM_LAST_UNASSIGNED);
}

// Record texts: 16 characters and the terminator.
constexpr int FS_TEXT_CAPACITY = 17;
constexpr int FS_TEXT_MAX = 16;
