#pragma once
#include "app/storage/FSItemIteratorC.h"

// Walks the records of measurement jobs (content type 1).
class FSFieldbookItemIteratorC : public FSItemIteratorC
{
public:
    FSFieldbookItemIteratorC() = default;
    ~FSFieldbookItemIteratorC() override = default;

    // Every record of every measurement job.
    bool start(bool last) override;
    // Every record of one measurement job.
    bool open(const char* jobName, bool last);
};
