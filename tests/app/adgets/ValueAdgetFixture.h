/*
 * Each test gets doubles for the status pool and the system utility through the global install
 * points, and they are taken out again afterwards. The real unit conversion is active at the
 * start; passThrough() swaps in the other one until tear-down. Both doubles are built on one call
 * log, which beeps() searches by name. A derived SetUp must run this one before calling
 * passThrough(), or the real conversion replaces it again.
 */
#pragma once
// The device services the value fields read: a status pool, the beeps and,
// where a test wants display values to equal system values, a conversion
// that hands the number through and keeps the last one it got.
#include <gtest/gtest.h>

#include <string>

#include "app/framework/FixStringT.h"
#include "devices/SystemUtility/UnitConversionIC.h"
#include "devices/Units/UnitConversionC.h"
#include "devices/interface/DunvDoubles.h"

namespace vtest
{
// The text's units as Windows-1252 bytes ("?" for a unit above 255).
inline std::string bytes(const FixStringT& text)
{
    std::string out;
    // One char comes out per unit, so lengths match: 0xB0 stays "\xB0", while 0x20AC becomes "?".
    for (std::uint32_t i = 0; i < text.length(); ++i)
        out.push_back(text.data()[i] < 256 ? static_cast<char>(text.data()[i]) : '?');
    return out;
}

inline FixStringT narrowText(const char* text)
{
    FixStringT out;
    out.assignNarrow(text);
    return out;
}

class PassThroughC : public UnitConversionIC
{
public:
    short convertMmiToSystem(unsigned short, double value, SPL_UNIT, double& out) override
    {
        m_lastIn = value;
        ++m_toSystem;
        // The value is written even when m_result reports a failure, so a caller has to look at
        // the result to notice it.
        out = value;
        return m_result;
    }
    short convertSystemToMmi(unsigned short, double value, SPL_UNIT, double& out, bool) override
    {
        out = value;
        return m_result;
    }
    short convertSystemToUnit(unsigned short, double value, SPL_UNIT, short, double& out) override
    {
        out = value;
        return m_result;
    }
    short convertUnitToSystem(double value, SPL_UNIT, short, double& out) override
    {
        out = value;
        return m_result;
    }
    // From here on the methods report 0 and leave their output untouched.
    short convertHgt2Press(double, double&) override { return 0; }
    short convertPress2Hgt(double, double&) override { return 0; }
    short atmCorr(bool, double, double, double, double&) override { return 0; }
    short geomReduction(bool, double, double, double&) override { return 0; }
    short geomProjection(bool, double, double, double, double&) override { return 0; }
    double m_lastIn = 0.0;
    int m_toSystem = 0;
    // Shared by the four value conversions; a nonzero value such as 5 plays a failed one.
    short m_result = 0;
};

class ValueAdgetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StatusPoolIC::install(&m_pool);
        SystemUtilityIC::install(&m_utility);
        m_real = UnitConversionC::getInstance();
        UnitConversionIC::install(m_real);
    }
    void TearDown() override
    {
        UnitConversionIC::install(m_real);
        SystemUtilityIC::install(nullptr);
        StatusPoolIC::install(nullptr);
    }
    void passThrough() { UnitConversionIC::install(&m_pass); }
    void status(unsigned short id, short value) { m_pool.put(id, value); }
    int beeps(const std::string& name)
    {
        int n = 0;
        for (const std::string& call : m_log.calls())
            n += call == name ? 1 : 0;
        return n;
    }

    // Must stay declared ahead of m_pool and m_utility, which take it during their construction.
    doubles::CallLogC m_log;
    doubles::StatusPoolD m_pool{m_log};
    doubles::SystemUtilityD m_utility{m_log};
    PassThroughC m_pass;
    UnitConversionIC* m_real = nullptr;
};
} // namespace vtest
