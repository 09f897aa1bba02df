#pragma once
#include "app/programs/station/JobIC.h"

// The instrument's current job: text 913 (name) and 914 (second job name);
// its kind is always 1. Holds nothing.
class ZebJobAdapterC : public JobIC
{
public:
    ZebJobAdapterC();
    ~ZebJobAdapterC() override = default;

    const char* getName() const override;
    std::int32_t getKind() const override { return 1; }
    short setName(const char* text) override;
    bool hasValidNames() const override;
    const char* getSecondJobName() const;
    short setSecondJobName(const char* text);
};
