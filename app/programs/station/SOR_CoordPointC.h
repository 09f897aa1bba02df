#pragma once
#include <cstdint>

#include "app/framework/TimeStampT.h"
#include "app/storage/FSRecordRefT.h"

// A point of the set orientation (the station or a backsight): id and code
// as 8-bit texts of at most 17 characters, coordinates (INVALID_DOUBLE when
// missing), the time stamp of the job record it was read from and the
// reference of the job record stored for it.
class SOR_CoordPointC
{
public:
    static constexpr std::uint32_t TEXT_SIZE = 18;

    SOR_CoordPointC();
    virtual ~SOR_CoordPointC();
    SOR_CoordPointC(const SOR_CoordPointC& other);
    SOR_CoordPointC& operator=(const SOR_CoordPointC& other);

    void assign(const SOR_CoordPointC& other);
    // Copies at most 17 characters; null clears.
    void setPointId(const char* text);
    void setCode(const char* text);
    bool hasPlanPosition() const;

    char pointId[TEXT_SIZE];
    char code[TEXT_SIZE];
    double easting;
    double northing;
    double height;
    TimeStampT timeStamp;
    FSRecordRefT recordRef;
};
