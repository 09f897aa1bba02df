/*
 * Keeps a job's data in memory behind the JobIC interface, which itself exposes the kind and the
 * first name. The second and third names and the time stamp are reachable only through this class,
 * but hasValidNames covers the extra names as well.
 */
#pragma once
#include <cstdint>

#include "app/framework/TimeStampT.h"
#include "app/programs/station/JobIC.h"
#include "app/programs/station/StationTexts.h"

// A job the program holds itself: kind, three names and a time stamp.
class AppJobAdapterC : public JobIC
{
public:
    AppJobAdapterC() = default;
    AppJobAdapterC(const AppJobAdapterC&) = default;
    AppJobAdapterC& operator=(const AppJobAdapterC&) = default;
    ~AppJobAdapterC() override = default;

    // Like the other two name getters, this returns the internal buffer, which the matching setter
    // overwrites.
    const char* getName() const override { return m_name; }
    std::int32_t getKind() const override { return m_kind; }
    short setName(const char* text) override;
    bool hasValidNames() const override;

    void setKind(std::int32_t kind) { m_kind = kind; }
    const char* getSecondName() const { return m_secondName; }
    const char* getThirdName() const { return m_thirdName; }
    const TimeStampT& getTimeStamp() const { return m_timeStamp; }
    void setSecondName(const char* text);
    void setThirdName(const char* text);
    void setTimeStamp(const TimeStampT& stamp) { m_timeStamp = stamp; }

private:
    std::int32_t m_kind = 0;
    char m_name[stationtext::STATION_TEXT_SIZE] = {};
    char m_secondName[stationtext::STATION_TEXT_SIZE] = {};
    char m_thirdName[stationtext::STATION_TEXT_SIZE] = {};
    TimeStampT m_timeStamp;
};
