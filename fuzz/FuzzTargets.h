#pragma once
// The fuzz targets compiled into the replay program, by name (the table is
// written by fuzz/CMakeLists.txt), ended by a row of nulls.
#include <cstddef>
#include <cstdint>

struct FuzzTargetT
{
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

extern const FuzzTargetT FUZZ_TARGETS[];
