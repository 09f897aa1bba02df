#pragma once

#include "app/storage/FSR3dItemIteratorC.h"

// Reads an alignment job back record by record: the head record, the
// elements in path order and the end record.
class FSR3dAlignmentSegmentIteratorC : public FSR3dItemIteratorC
{
public:
    FSR3dAlignmentSegmentIteratorC() = default;
    ~FSR3dAlignmentSegmentIteratorC() override = default;

    // All alignment jobs, every item type.
    bool start(bool last) override;
    // One alignment job: the head, element and end records, from the first.
    bool open(const char* name);
};
