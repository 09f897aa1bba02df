#pragma once
// Device pools standing in for the instrument behind the facade, for the
// station-setup tests that need chosen values and result codes.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/framework/CommonServicesIC.h"
#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SPLMgr/TPLMgrIC.h"
#include "devices/TMCMgr/TMCMgrIC.h"

namespace stationtest
{

// System values by id and relation (22 current, 23 of the last distance
// measurement), texts by id; a code set for an id (and relation) is answered
// with the value it holds, 0 for the others.
class ValuePoolD : public SPLMgrIC
{
public:
    short getSysValue(unsigned short id, double& display, double& system, int, VALUE_RELATION rel) override
    {
        reads.emplace_back(id, static_cast<int>(rel));
        const auto key = std::make_pair(id, static_cast<int>(rel));
        short rc = 0;
        if (auto it = codes.find(key); it != codes.end())
            rc = it->second;
        auto found = values.find(key);
        if (found == values.end() && rel == VALUE_LAST_MEASUREMENT)
            found = values.find(std::make_pair(id, static_cast<int>(VALUE_CURRENT)));
        if (found == values.end())
            return rc != 0 ? rc : short(5);
        display = system = found->second;
        return rc;
    }
    short setSysValue(unsigned short id, double value, bool, int, VALUE_RELATION) override
    {
        writes.emplace_back(id, value);
        if (auto it = writeCodes.find(id); it != writeCodes.end())
            return it->second;
        values[std::make_pair(id, static_cast<int>(VALUE_CURRENT))] = value;
        return 0;
    }
    short setHzAngle(double value, bool convert) override { return setSysValue(21, value, convert, 0, VALUE_CURRENT); }
    short getSysInfo(unsigned short, SPL_UNIT&, bool&, bool&, bool&, char&, int) override { return 0; }
    short getSysAscii(unsigned short id, char* text, int) override
    {
        if (auto it = textCodes.find(id); it != textCodes.end())
        {
            std::snprintf(text, 18, "%s", "stale");
            return it->second;
        }
        std::snprintf(text, 18, "%s", texts[id].c_str());
        return 0;
    }
    short setSysAscii(unsigned short id, const char* text, int) override
    {
        textWrites.emplace_back(id, text);
        texts[id] = text;
        return 0;
    }

    void put(unsigned short id, double value, VALUE_RELATION rel = VALUE_CURRENT)
    {
        values[std::make_pair(id, static_cast<int>(rel))] = value;
    }
    void fail(unsigned short id, short code, VALUE_RELATION rel = VALUE_CURRENT)
    {
        codes[std::make_pair(id, static_cast<int>(rel))] = code;
    }
    double current(unsigned short id) const
    {
        auto it = values.find(std::make_pair(id, static_cast<int>(VALUE_CURRENT)));
        return it != values.end() ? it->second : -1.0;
    }
    bool written(unsigned short id) const
    {
        for (const auto& w : writes)
        {
            if (w.first == id)
                return true;
        }
        return false;
    }

    std::map<std::pair<unsigned short, int>, double> values;
    std::map<std::pair<unsigned short, int>, short> codes;
    std::map<unsigned short, short> writeCodes;
    std::map<unsigned short, std::string> texts;
    std::map<unsigned short, short> textCodes;
    std::vector<std::pair<unsigned short, int>> reads;
    std::vector<std::pair<unsigned short, double>> writes;
    std::vector<std::pair<unsigned short, std::string>> textWrites;
};

// Statuses (0 when never set); an id listed in unreadable answers 5 and
// leaves the preset.
class StatusesD : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override
    {
        if (unreadable.count(id) != 0)
            return 5;
        auto it = values.find(id);
        value = it != values.end() ? it->second : short(0);
        return 0;
    }
    short setStatus(unsigned short id, short value) override
    {
        values[id] = value;
        return 0;
    }
    short getStatusInfo(unsigned short, unsigned short& maximum, bool&, bool&, bool&) override
    {
        maximum = 99;
        return 0;
    }
    std::map<unsigned short, short> values;
    std::map<unsigned short, int> unreadable;
};

class TempEntriesD : public TPLMgrIC
{
public:
    short getData(unsigned short id, char*& text, double& display, double& system, SPL_UNIT&, char&) override
    {
        auto it = values.find(id);
        if (it == values.end())
            return 5;
        text = nullptr;
        display = system = it->second;
        return 0;
    }
    short setData(unsigned short id, const char*, double value, SPL_UNIT, char, bool) override
    {
        values[id] = value;
        return 0;
    }
    short clean() override
    {
        values.clear();
        return 0;
    }
    std::map<unsigned short, double> values;
};

// The measuring programs of the sensors: records what was asked, answers
// the code set for a program (0 otherwise).
class SensorsD : public TMCMgrIC
{
public:
    short measDist(TMC_MEASURE_PRG program, bool wait) override
    {
        programs.emplace_back(static_cast<int>(program), wait);
        auto it = codes.find(static_cast<int>(program));
        return it != codes.end() ? it->second : short(0);
    }
    short waitOnDist(long) override { return 0; }
    short measAngle() override { return 0; }
    short measIncl(double&, double&) override { return 0; }
    short offsetDist(bool, double, double, double) override { return 0; }
    void requestEdmVersion() override {}
    void setElectricBubbleMode(bool) override {}
    std::map<int, short> codes;
    std::vector<std::pair<int, bool>> programs;
};

// The common services' distance measurement as the measuring programs see
// it; answers what it is told to.
class CommonServicesD : public CommonServicesIC
{
public:
    bool checkCompensatorInRange(bool) override { return true; }
    void clearReflectorHeightInRl(bool) override {}
    void matchPrismTypeToEdmMode() override {}
    void setUserPrismConstant(double, std::int32_t) override {}
    void syncPrismConstant() override {}
    void restorePointIdFromJob() override {}
    void reportPoolChangeToRemote(std::uint16_t) override {}
    bool isSharedTokenHeld() override { return false; }
    void readTiltState() override {}
    void destroyCodeListManager() override {}
    bool runDistanceMeasurement(std::uint8_t programCode) override
    {
        measuredFor.push_back(programCode);
        return measures;
    }
    void findNextFreePointId(char (&buffer)[18], std::int32_t mode, std::int32_t) override
    {
        std::snprintf(buffer, sizeof buffer, "%s", mode == 0 ? nextFreeId.c_str() : "");
    }
    bool measures = true;
    std::string nextFreeId = "A1";
    std::vector<std::uint8_t> measuredFor;
};

// Installs the doubles for one test and takes them out again.
struct InstalledPoolsT
{
    InstalledPoolsT()
    {
        SPLMgrIC::install(&values);
        StatusPoolIC::install(&statuses);
        TPLMgrIC::install(&temp);
        TMCMgrIC::install(&sensors);
        CommonServicesIC::install(&services);
    }
    ~InstalledPoolsT()
    {
        CommonServicesIC::install(nullptr);
        TMCMgrIC::install(nullptr);
        TPLMgrIC::install(nullptr);
        StatusPoolIC::install(nullptr);
        SPLMgrIC::install(nullptr);
    }
    InstalledPoolsT(const InstalledPoolsT&) = delete;
    InstalledPoolsT& operator=(const InstalledPoolsT&) = delete;
    ValuePoolD values;
    StatusesD statuses;
    TempEntriesD temp;
    SensorsD sensors;
    CommonServicesD services;
};

}  // namespace stationtest
