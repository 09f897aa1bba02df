#pragma once

#include "app/storage/FSItemIteratorC.h"

// Walks the records of the alignment jobs.
class FSR3dItemIteratorC : public FSItemIteratorC
{
public:
    FSR3dItemIteratorC() = default;
    ~FSR3dItemIteratorC() override = default;

    // All alignment jobs, every item type.
    bool start(bool last) override;
};
