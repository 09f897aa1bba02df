#pragma once
#include <cstdint>

// A job as the station-setup programs handle it: the program's own copy
// (AppJobAdapterC) or the instrument's current job (ZebJobAdapterC).
class JobIC
{
public:
    virtual const char* getName() const = 0;
    virtual std::int32_t getKind() const = 0;
    virtual short setName(const char* text) = 0;
    virtual void assign(const JobIC& other);
    virtual bool equals(const JobIC& other) const;
    virtual bool isValid() const;
    virtual bool hasValidNames() const;
    virtual ~JobIC() = default;

protected:
    JobIC() = default;
    JobIC(const JobIC&) = default;
    JobIC& operator=(const JobIC&) = default;
};
