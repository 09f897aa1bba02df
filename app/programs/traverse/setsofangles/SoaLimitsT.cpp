/*
 * Fills and looks up the names of the limits, which stand in one order while the values stand in
 * another. Two tables indexed by the same place join them, so an entry moved in one must move in
 * the other too.
 */
#include "app/programs/traverse/setsofangles/SoaLimitsT.h"

#include <cstring>

#include "platform/CoreTypes.h"

namespace
{
const char* const SOALIMITS_NAMES[SoaLimitsT::COUNT] = {"HzDiff", "Hz2CDif", "HzDifC", "MisCl", "VDif",
                                                        "VXDif",  "VDifC",   "SdDif",  "SdDifC"};
const SoaLimitsT::RoleT SOALIMITS_ROLES[SoaLimitsT::COUNT] = {
    SoaLimitsT::HZ_DIFF, SoaLimitsT::HZ_2C_DIF, SoaLimitsT::HZ_DIF_C, SoaLimitsT::MIS_CL,  SoaLimitsT::V_DIF,
    SoaLimitsT::VX_DIF,  SoaLimitsT::V_DIF_C,   SoaLimitsT::SD_DIF,   SoaLimitsT::SD_DIF_C};
} // namespace

SoaLimitsT::SoaLimitsT()
{
    clear();
}

void SoaLimitsT::clear()
{
    std::memset(title, 0, sizeof title);
    std::memset(names, 0, sizeof names);
    for (double& value : values)
        value = INVALID_DOUBLE;
}

void SoaLimitsT::writeNames()
{
    std::memset(title, 0, sizeof title);
    for (int k = 0; k < COUNT; ++k)
        setName(k, SOALIMITS_NAMES[k]);
}

void SoaLimitsT::setName(int k, const char* name)
{
    if (k < 0 || k >= COUNT)
        return;
    // Zeroed first, because strncpy adds no terminator to a name that fills its count; the last
    // character stays zero, and a null name leaves the text empty.
    std::memset(names[k], 0, sizeof names[k]);
    if (name != nullptr)
        std::strncpy(names[k], name, TEXT_SIZE - 1);
}

const char* SoaLimitsT::getName(int k) const
{
    return k >= 0 && k < COUNT ? names[k] : "";
}

const char* SoaLimitsT::nameInCodeOrder(int k)
{
    return k >= 0 && k < COUNT ? SOALIMITS_NAMES[k] : "";
}

SoaLimitsT::RoleT SoaLimitsT::roleInCodeOrder(int k)
{
    // An index out of range gives V_DIF, which is also a real role, so the result does not tell a
    // caller that k was wrong.
    return k >= 0 && k < COUNT ? SOALIMITS_ROLES[k] : V_DIF;
}
