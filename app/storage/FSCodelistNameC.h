#pragma once
#include "app/storage/FSFieldListC.h"
#include "app/storage/FSItemC.h"

// The job that holds the one code list of the instrument.
constexpr const char* FS_CODELIST_JOB = "CodeListBlock";

// The name of the loaded code list (item type 19), in the code-list job.
class FSCodelistNameC : public FSItemC
{
public:
    FSCodelistNameC();
    ~FSCodelistNameC() override = default;

    bool store() override;
    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getName() const { return m_name; }
    void setName(const char* name);

private:
    char m_name[FS_TEXT_CAPACITY] = {};
};
