#pragma once
#include <cstdint>

// The nine limits of the sets-of-angles checks: a title, the nine names in
// the order the code list stores them, and the nine values by their role in
// the checks (angles in arc seconds, distances in metres). The name at a
// place does not label the value at the same place: the roles below pair
// them. A value never set holds INVALID_DOUBLE.
struct SoaLimitsT
{
    static constexpr int COUNT = 9;
    static constexpr int TEXT_SIZE = 17;

    // Places of the values, by role.
    enum RoleT : int
    {
        V_DIF = 0,
        VX_DIF = 1,
        V_DIF_C = 2,
        MIS_CL = 3,
        HZ_DIFF = 4,
        HZ_2C_DIF = 5,
        HZ_DIF_C = 6,
        SD_DIF = 7,
        SD_DIF_C = 8,
    };

    char title[TEXT_SIZE];
    char names[COUNT][TEXT_SIZE];
    double values[COUNT];

    SoaLimitsT();
    // Empty title and names, every value unset.
    void clear();
    // The nine names in the code list's order and an empty title.
    void writeNames();
    // The name at place k (0 to 8) copied with at most 16 characters.
    void setName(int k, const char* name);
    const char* getName(int k) const;

    // The code list's order: HzDiff, Hz2CDif, HzDifC, MisCl, VDif, VXDif,
    // VDifC, SdDif, SdDifC; the role of the value each name stands for.
    static const char* nameInCodeOrder(int k);
    static RoleT roleInCodeOrder(int k);
};
