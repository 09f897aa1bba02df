#pragma once
// Doubles of the pools the conversions and the GSI codec read and write.
#include <map>
#include <set>
#include <vector>

#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SPLMgr/StatusPoolIC.h"

// Status values by id; an id not set reads 0, an id in m_failing fails.
class UnitsStatusD : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override
    {
        if (m_failing.count(id) != 0)
            return 5;
        auto it = m_values.find(id);
        value = it != m_values.end() ? it->second : 0;
        return 0;
    }
    short setStatus(unsigned short id, short value) override
    {
        m_values[id] = value;
        return 0;
    }
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 0; }

    std::map<unsigned short, short> m_values;
    std::set<unsigned short> m_failing;
};

// System values by id, with a record of every numeric write.
class UnitsSysValuesD : public SPLMgrIC
{
public:
    struct WriteT
    {
        unsigned short id;
        double value;
        bool convert;
        int callerKind;
        VALUE_RELATION relation;
    };

    short getSysValue(unsigned short id, double& display, double& system, int, VALUE_RELATION) override
    {
        auto it = m_values.find(id);
        if (it == m_values.end())
            return 5;
        display = system = it->second;
        return 0;
    }
    short setSysValue(unsigned short id, double value, bool convert, int callerKind,
                      VALUE_RELATION relation) override
    {
        m_writes.push_back({id, value, convert, callerKind, relation});
        m_values[id] = value;
        return 0;
    }
    short setHzAngle(double, bool) override { return 0; }
    short getSysInfo(unsigned short, SPL_UNIT&, bool&, bool&, bool&, char&, int) override { return 0; }
    short getSysAscii(unsigned short, char*, int) override { return 0; }
    short setSysAscii(unsigned short, const char*, int) override { return 0; }

    std::map<unsigned short, double> m_values;
    std::vector<WriteT> m_writes;
};
